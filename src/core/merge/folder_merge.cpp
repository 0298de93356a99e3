#include "core/merge/folder_merge.h"

#include "core/map/file_io.h"
#include "core/merge/conflicts_file.h"
#include "core/merge/project_folders.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace mapedit {
namespace {

namespace fs = std::filesystem;

using Bytes = std::optional<std::string>;

FileResult segmentCells(const std::string& folder, const std::string& name, const Bytes& bytes, FileCells& cells) {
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

FileResult mergeEntry(const std::string* folders, const Bytes* bytes, FolderEntry& entry) {
    const Bytes& b = bytes[0];
    const Bytes& o = bytes[1];
    const Bytes& t = bytes[2];
    const Bytes* whole = o == t || t == b ? &o : o == b ? &t : nullptr;
    if (whole) {
        entry.take = *whole ? FolderEntry::Take::Whole : FolderEntry::Take::Absent;
        if (*whole) entry.bytes = **whole;
        return FileResult::success();
    }
    if (IsProjectFileName(entry.name))
        return FileResult::failure("Both sides changed the project file " + entry.name +
                                   " differently; make them agree first");
    FileCells cells[3];
    for (int i = 0; i < 3; ++i)
        if (FileResult read = segmentCells(folders[i], entry.name, bytes[i], cells[i]); !read) return read;
    entry.take = FolderEntry::Take::Cells;
    entry.outcome = MergeCells(cells[0], cells[1], cells[2]);
    return entry.outcome.result;
}

FileResult removeIfThere(const std::string& path) {
    if (std::remove(path.c_str()) == 0 || errno == ENOENT) return FileResult::success();
    return FileResult::failure(SystemReason("Cannot remove", path));
}

FileResult writeEntry(const FolderEntry& e, const std::string* folders, const std::string& out) {
    const std::string path = JoinPath(out, e.name);
    const std::string conflicts = ConflictsPathFor(path);
    switch (e.take) {
    case FolderEntry::Take::Absent:
        if (FileResult removed = removeIfThere(path); !removed) return removed;
        return removeIfThere(conflicts);
    case FolderEntry::Take::Whole: {
        std::optional<std::string> now;
        ReadOptionalFile(out, e.name, now);
        if (now != e.bytes)
            if (FileResult written = ReplaceFile(path, e.bytes.data(), e.bytes.size()); !written) return written;
        return IsSegmentFileName(e.name) ? removeIfThere(conflicts) : FileResult::success();
    }
    case FolderEntry::Take::Cells: break;
    }
    if (FileResult written = WriteFileCells(path, e.outcome.merged); !written) return written;
    if (e.outcome.conflicts.empty() && e.outcome.near.empty()) return removeIfThere(conflicts);
    ConflictsFile file{JoinPath(folders[0], e.name), JoinPath(folders[1], e.name), JoinPath(folders[2], e.name),
                       e.outcome.merged.width, e.outcome.merged.height, e.outcome.conflicts, e.outcome.near};
    return WriteConflictsFile(conflicts, file);
}

} // namespace

size_t FolderMerge::conflicts() const {
    size_t n = 0;
    for (const FolderEntry& e : entries) n += e.outcome.conflicts.size();
    return n;
}

FolderMerge MergeFolders(const std::string& base, const std::string& ours, const std::string& theirs) {
    FolderMerge merge;
    const std::string folders[3] = {base, ours, theirs};
    std::vector<std::string> names;
    if (merge.result = ProjectFileNames({base, ours, theirs}, names); !merge.result) return merge;
    for (const std::string& name : names) {
        Bytes bytes[3];
        for (int i = 0; i < 3; ++i)
            if (merge.result = ReadOptionalFile(folders[i], name, bytes[i]); !merge.result) return merge;
        FolderEntry entry;
        entry.name = name;
        if (merge.result = mergeEntry(folders, bytes, entry); !merge.result) {
            merge.result.reason = name + ": " + merge.result.reason;
            return merge;
        }
        merge.entries.push_back(std::move(entry));
    }
    return merge;
}

FileResult WriteFolderMerge(const FolderMerge& merge, const std::string& base, const std::string& ours,
                            const std::string& theirs, const std::string& out) {
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) return FileResult::failure("Cannot make the folder " + out + ": " + ec.message());
    const std::string folders[3] = {base, ours, theirs};
    for (const FolderEntry& e : merge.entries)
        if (FileResult written = writeEntry(e, folders, out); !written) return written;
    return FileResult::success();
}

} // namespace mapedit
