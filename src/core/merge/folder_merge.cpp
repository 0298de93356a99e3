/*
 * Merges three versions of a segment project folder in memory and writes the result as a separate
 * step. MergeFolders reads each file name's three versions and lets mergeEntry take the file
 * whole, take it as absent or merge it cell by cell. It keeps each segment some side changed as a
 * ChangedSegment with its three cell grids. ProjectPass then finds near warnings across segment
 * seams within each project, and appends cut cells for changed segments the merged project no
 * longer covers. WriteFolderMerge writes each entry and, beside each segment, its conflicts file.
 */
#include "core/merge/folder_merge.h"

#include "core/map/file_io.h"
#include "core/merge/conflicts_file.h"
#include "core/merge/layer_fields.h"
#include "core/merge/near_changes.h"
#include "core/merge/project_folders.h"
#include "core/segments/project_file.h"
#include "core/segments/segment_files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace mapedit {
namespace {

namespace fs = std::filesystem;

using Bytes = std::optional<std::string>;
using Sides = std::array<Bytes, 3>;

// A segment some side changed, with its three versions' cells and its place
// in its project (by its name: identifier, then 100 + row, 100 + col).
struct ChangedSegment {
    // The segment's position in FolderMerge::entries, where ProjectPass stores its near warnings
    // and cut cells.
    size_t entry = 0;
    Sides bytes;
    std::array<FileCells, 3> cells;
    std::string ident;
    int col = 0, row = 0;
};

// "ident103117.sem" is row 3, column 17 of "ident"; a name of another form is
// a project of its own.
void placeOf(const std::string& name, ChangedSegment& s) {
    const std::string stem = fs::path(name).stem().string();
    const bool numbered = stem.size() >= 6 && std::all_of(stem.end() - 6, stem.end(), [](unsigned char c) {
        return std::isdigit(c) != 0;
    });
    // No project file lists such an identifier, so findCut skips the segment and findNear puts it
    // in a group of its own.
    if (!numbered) {
        s.ident = "\x01" + name; // never an identifier of a project file
        return;
    }
    s.ident = stem.substr(0, stem.size() - 6);
    // The last six digits split into a three-digit row and a three-digit column, each offset by
    // 100. "103117" gives row 103 - 100 = 3 and column 117 - 100 = 17.
    s.row = std::stoi(stem.substr(stem.size() - 6, 3)) - 100;
    s.col = std::stoi(stem.substr(stem.size() - 3)) - 100;
}

FileResult segmentCells(const std::string& folder, const std::string& name, const Bytes& bytes, FileCells& cells) {
    // A version without the file counts as an empty segment, so an added or removed segment merges
    // against empty cells.
    if (!bytes) {
        cells = EmptySegment();
        return FileResult::success();
    }
    const std::string path = JoinPath(folder, name);
    if (FileResult read = ReadFileCells(path, CellFileKind::Segment, cells); !read) return read;
    if (cells.missingBytes > 0)
        return FileResult::failure(ShortFileWarning(path, cells) + "; a damaged file is not merged");
    return FileResult::success();
}

FileResult mergeEntry(const std::string* folders, ChangedSegment& seg, FolderEntry& entry) {
    const Bytes& b = seg.bytes[0];
    const Bytes& o = seg.bytes[1];
    const Bytes& t = seg.bytes[2];
    // Cells are loaded for every segment some side changed, even one then taken whole, because
    // ProjectPass reads them.
    if (IsSegmentFileName(entry.name) && (o != b || t != b))
        for (int i = 0; i < 3; ++i)
            if (FileResult read = segmentCells(folders[i], entry.name, seg.bytes[size_t(i)], seg.cells[size_t(i)]); !read)
                return read;
    // Ours is taken when both sides agree or theirs equals base, and theirs when ours equals base.
    // For example, base A, ours B and theirs A takes B. Otherwise both sides changed the file
    // differently, and nullptr leads to the cell merge.
    const Bytes* whole = o == t || t == b ? &o : o == b ? &t : nullptr;
    if (whole) {
        // A side that deleted the file gives an empty optional, so the entry is Absent.
        entry.take = *whole ? FolderEntry::Take::Whole : FolderEntry::Take::Absent;
        if (*whole) entry.bytes = **whole;
        return FileResult::success();
    }
    if (IsProjectFileName(entry.name))
        return FileResult::failure("Both sides changed the project file " + entry.name +
                                   " differently; make them agree first");
    entry.take = FolderEntry::Take::Cells;
    entry.outcome = MergeCells(seg.cells[0], seg.cells[1], seg.cells[2]);
    return entry.outcome.result;
}

// The segment grid (columns, rows) of each project identifier, in one version.
using Grids = std::map<std::string, std::pair<int, int>>;

// The grid is keyed by the trimmed identifier. A later project file with the same identifier
// overwrites an earlier one.
void addGrid(Grids& grids, const Bytes& bytes) {
    if (!bytes) return;
    const ProjectFileFields f = ParseProjectFile(*bytes);
    grids[TrimBlanks(f.ident)] = {ClampSegmentCount(f.cols), ClampSegmentCount(f.rows)};
}

bool inGrid(const Grids& grids, const ChangedSegment& s) {
    const auto it = grids.find(s.ident);
    return it != grids.end() && s.col >= 0 && s.row >= 0 && s.col < it->second.first && s.row < it->second.second;
}

class ProjectPass {
public:
    // merged_ comes from project files taken whole. After mergeEntry a project file is Whole,
    // Absent or has refused the merge, so merged_ holds the merged project's grids.
    ProjectPass(FolderMerge& merge, std::vector<ChangedSegment>& segments, const std::vector<Sides>& projectFiles)
        : merge_(merge), segments_(segments) {
        for (const Sides& sides : projectFiles)
            for (size_t i = 0; i < 3; ++i) addGrid(grids_[i], sides[i]);
        for (const FolderEntry& e : merge.entries)
            if (IsProjectFileName(e.name) && e.take == FolderEntry::Take::Whole) addGrid(merged_, e.bytes);
    }

    void run() {
        // Near warnings are found before findCut appends cut cells, so SeamTile sees only the cell
        // merge's conflicts.
        findNear();
        for (ChangedSegment& s : segments_) findCut(s);
    }

private:
    void findNear() {
        std::map<std::string, std::vector<size_t>> byProject;
        // Grouping by identifier matches seams only within one project. Each tile gets its column
        // and row so it can be placed beside its neighbours.
        for (size_t i = 0; i < segments_.size(); ++i) byProject[segments_[i].ident].push_back(i);
        for (const auto& [ident, members] : byProject) {
            std::vector<NearTile> tiles;
            for (size_t i : members) {
                ChangedSegment& s = segments_[i];
                tiles.push_back(SeamTile(s.cells[0], s.cells[1], s.cells[2], kSegmentCells, kSegmentCells,
                                         merge_.entries[s.entry].outcome.conflicts));
                tiles.back().col = s.col;
                tiles.back().row = s.row;
            }
            FindNear(tiles, kSegmentCells, kSegmentCells);
            for (size_t k = 0; k < members.size(); ++k)
                merge_.entries[segments_[members[k]].entry].outcome.near = std::move(tiles[k].near);
        }
    }

    // A side's change to a segment its own project holds but the merged
    // project leaves out.
    void findCut(ChangedSegment& s) {
        // Only a segment whose project the merged version still has, but whose place lies outside
        // that project's grid, yields cut cells.
        if (!merged_.count(s.ident) || inGrid(merged_, s)) return;
        MergeOutcome& outcome = merge_.entries[s.entry].outcome;
        std::set<std::tuple<int, int, int>> conflicting;
        // Each conflict is keyed by cell and layer, and the `listed` test reports to AppendCutCell
        // whether that cell and layer already hold a conflict.
        for (const MergeConflict& c : outcome.conflicts) conflicting.insert({c.x, c.y, int(c.layer)});
        for (const MergeSide side : {MergeSide::Ours, MergeSide::Theirs}) {
            const size_t i = size_t(side);
            // A side adds cut cells only if it changed this segment's bytes and its own project
            // grid holds the segment. Both sides can add them.
            if (s.bytes[i] == s.bytes[0] || !inGrid(grids_[i], s)) continue;
            for (int x = 0; x < kSegmentCells; ++x)
                for (int y = 0; y < kSegmentCells; ++y) {
                    const auto listed = [&](RegionLayer l) { return conflicting.count({x, y, int(l)}) != 0; };
                    AppendCutCell(x, y, side, s.cells[0].at(x, y), s.cells[1].at(x, y), s.cells[2].at(x, y), listed,
                                  outcome.conflicts);
                }
        }
    }

    FolderMerge& merge_;
    std::vector<ChangedSegment>& segments_;
    Grids grids_[3];
    Grids merged_;
};

FileResult writeEntry(const FolderEntry& e, const std::string* folders, const std::string& out) {
    const std::string path = JoinPath(out, e.name);
    const std::string conflicts = ConflictsPathFor(path);
    switch (e.take) {
    case FolderEntry::Take::Absent: {
        // ENOENT means the file is already gone, as Absent asks. The empty list then removes any
        // conflicts file beside it.
        if (std::remove(path.c_str()) != 0 && errno != ENOENT)
            return FileResult::failure(SystemReason("Cannot remove", path));
        return StoreConflictsFile(conflicts, {});
    }
    case FolderEntry::Take::Whole: {
        std::optional<std::string> now;
        // If the file cannot be read, `now` stays empty and never equals the bytes, so the file is
        // written.
        ReadOptionalFile(out, e.name, now);
        if (now != e.bytes)
            if (FileResult written = ReplaceFile(path, e.bytes.data(), e.bytes.size()); !written) return written;
        break;
    }
    case FolderEntry::Take::Cells:
        if (FileResult written = WriteFileCells(path, e.outcome.merged); !written) return written;
        break;
    }
    if (!IsSegmentFileName(e.name)) return FileResult::success();
    const std::string inputs[3] = {JoinPath(folders[0], e.name), JoinPath(folders[1], e.name),
                                   JoinPath(folders[2], e.name)};
    ConflictsFile file = ConflictsFileFor(e.outcome, path, inputs);
    // mergeEntry fills outcome.merged only for Take::Cells, so the merged size and all three input
    // sizes are set to one segment here.
    file.width = file.height = kSegmentCells; // also for a segment taken whole
    for (CellsSize& size : file.sizes) size = {kSegmentCells, kSegmentCells};
    // A segment with nothing listed gets no fingerprint, and StoreConflictsFile removes its old
    // conflicts file.
    if (!file.empty()) file.fingerprint = FileFingerprint(path);
    return StoreConflictsFile(conflicts, file);
}

} // namespace

size_t FolderMerge::conflicts() const {
    size_t n = 0;
    // outcome.conflicts also holds the cut cells findCut appended, so they are counted here too.
    for (const FolderEntry& e : entries) n += e.outcome.conflicts.size();
    return n;
}

size_t FolderMerge::cut() const {
    size_t n = 0;
    for (const FolderEntry& e : entries) n += e.outcome.cutCount();
    return n;
}

size_t FolderMerge::near() const {
    size_t n = 0;
    for (const FolderEntry& e : entries) n += e.outcome.near.size();
    return n;
}

FolderMerge MergeFolders(const std::string& base, const std::string& ours, const std::string& theirs) {
    FolderMerge merge;
    const std::string folders[3] = {base, ours, theirs};
    std::vector<std::string> names;
    if (merge.result = ProjectFileNames({base, ours, theirs}, names); !merge.result) return merge;
    std::vector<ChangedSegment> segments;
    std::vector<Sides> projectFiles;
    for (const std::string& name : names) {
        ChangedSegment seg;
        for (size_t i = 0; i < 3; ++i)
            if (merge.result = ReadOptionalFile(folders[i], name, seg.bytes[i]); !merge.result) return merge;
        FolderEntry entry;
        entry.name = name;
        // The reason is prefixed with the file's name, and the merge stops there.
        if (merge.result = mergeEntry(folders, seg, entry); !merge.result) {
            merge.result.reason = name + ": " + merge.result.reason;
            return merge;
        }
        if (IsProjectFileName(name)) projectFiles.push_back(seg.bytes);
        // The index is taken before push_back, so it is this entry's position.
        seg.entry = merge.entries.size();
        merge.entries.push_back(std::move(entry));
        // Only segments some side changed go to ProjectPass, with the cells mergeEntry loaded.
        if (IsSegmentFileName(name) && (seg.bytes[1] != seg.bytes[0] || seg.bytes[2] != seg.bytes[0])) {
            placeOf(name, seg);
            segments.push_back(std::move(seg));
        }
    }
    // This runs once every entry is merged, because merged_ is built from the project files'
    // entries and near warnings span segments.
    ProjectPass(merge, segments, projectFiles).run();
    return merge;
}

FileResult WriteFolderMerge(const FolderMerge& merge, const std::string& base, const std::string& ours,
                            const std::string& theirs, const std::string& out) {
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) return FileResult::failure("Cannot make the folder " + out + ": " + ec.message());
    const std::string folders[3] = {base, ours, theirs};
    // Entries are written in order, and the first failure stops the loop and is returned.
    for (const FolderEntry& e : merge.entries)
        if (FileResult written = writeEntry(e, folders, out); !written) return written;
    return FileResult::success();
}

} // namespace mapedit
