/*
 * Three-way merge of single map or segment files, or of whole segment projects given as folders or
 * .mp files. RunMerge picks the mode by how many inputs are projects: all three or none.
 * mergeFiles reads the three sides whole and writes the result and its conflicts file;
 * mergeFolders merges folder entry by entry after checking the output name and the segment holds.
 * Each refusal passes through refuse and exits 2; a finished merge exits 0 when clean and 1 with
 * conflicts.
 */
#include "merge_command.h"

#include "cli_args.h"

#include "core/map/file_io.h"
#include "core/merge/conflicts_file.h"
#include "core/merge/folder_merge.h"
#include "core/merge/project_folders.h"
#include "core/segments/segment_holds.h"

#include <filesystem>
#include <iostream>

namespace mapedit::cli {
namespace {

namespace fs = std::filesystem;

constexpr char kUsage[] =
    "usage: mapedit-cli merge BASE OURS THEIRS -o OUT [--name NAME]\n"
    "       mapedit-cli merge BASE_DIR OURS_DIR THEIRS_DIR -o OUT_DIR [--force]\n"
    "       mapedit-cli merge BASE.mp OURS.mp THEIRS.mp -o OUT.mp [--force]\n";

// Conflicts come first, each with its kind's name, then near warnings, all on standard output
// after the given prefix.
void listOutcome(const MergeOutcome& outcome, const std::string& prefix) {
    for (const MergeConflict& c : outcome.conflicts)
        std::cout << prefix << ConflictKindName(c.kind) << " " << ConflictLine(c) << "\n";
    for (const MergeConflict& c : outcome.near) std::cout << prefix << "near " << ConflictLine(c) << "\n";
}

// Each count is singular or plural by its value, and the cut part appears only when nonzero: (2,
// 0, 1) gives "2 conflicts, 1 near warning".
std::string counts(size_t conflicts, size_t cut, size_t near) {
    std::string text = std::to_string(conflicts) + (conflicts == 1 ? " conflict, " : " conflicts, ") +
                       std::to_string(near) + (near == 1 ? " near warning" : " near warnings");
    if (cut > 0) text += ", " + std::to_string(cut) + (cut == 1 ? " cut cell" : " cut cells");
    return text;
}

void warnCut(size_t cut, const std::string& where) {
    if (cut == 0) return;
    std::cerr << "merge: " << cut << " changed cells and layers of " << where
              << " lie outside the merged size; they are listed as cut and the merge stops: keep them by taking "
                 "the larger size back (Resolve Conflicts… in the editor) or let them go\n";
}

// When an output name is given, SettleOldConflictsFile runs for it and any message it returns is
// printed; the exit status is 2 either way.
int refuse(const std::string& reason, const std::string& out = {}) {
    std::cerr << "merge: " << reason << "\n";
    if (!out.empty())
        if (const std::string settled = SettleOldConflictsFile(out); !settled.empty())
            std::cerr << "merge: " << settled << "\n";
    return 2;
}

bool readInput(const std::string& path, CellFileKind kind, FileCells& cells, std::string& reason) {
    FileResult read = ReadFileCells(path, kind, cells);
    // A read with missingBytes above zero passes ReadFileCells but is turned into a failure here,
    // so a short side never enters the merge.
    if (read && cells.missingBytes > 0)
        read = FileResult::failure(ShortFileWarning(path, cells) + "; a damaged file is not merged");
    reason = read.reason;
    return bool(read);
}

int mergeFiles(const std::vector<std::string>& in, const std::string& out, const ParsedArgs& args) {
    // With --name the given path decides the kind and the conflicts file's path; without it the
    // output path does.
    const std::string name = args.value("--name", out);
    const CellFileKind kind = CellFileKindOf(name);
    // Only base and theirs are checked against the output, so the output may be the ours file.
    if (FileResult distinct = CheckOutputIsNoInput(out, {in[0], in[2]}); !distinct) return refuse(distinct.reason);
    FileCells sides[3];
    std::string reason;
    for (int i = 0; i < 3; ++i)
        if (!readInput(in[size_t(i)], kind, sides[i], reason)) return refuse(reason, name);
    const MergeOutcome outcome = MergeCells(sides[0], sides[1], sides[2]);
    // This refuses a failure of MergeCells itself; conflicts alone do not stop it.
    if (!outcome.result) return refuse(outcome.result.reason, name);
    // Under git's driver the inputs are temporary files: the list names the
    // path git gave instead.
    const std::string inputs[3] = {args.has("--name") ? name + " (base)" : in[0],
                                   args.has("--name") ? name + " (ours)" : in[1],
                                   args.has("--name") ? name + " (theirs)" : in[2]};
    if (FileResult written = WriteMergeResult(out, ConflictsPathFor(name), outcome, name, inputs); !written)
        return refuse(written.reason);
    listOutcome(outcome, "");
    warnCut(outcome.cutCount(), name);
    // Cut cells are counted among outcome.conflicts, so they are subtracted to count the rest: 5
    // conflicts with 2 cut print "3 conflicts, …, 2 cut cells".
    const size_t cut = outcome.cutCount();
    std::cout << name << ": " << counts(outcome.conflicts.size() - cut, cut, outcome.near.size()) << "\n";
    // Exit 1 whenever the outcome is not clean, even though the result has been written.
    return outcome.clean() ? 0 : 1;
}

// With project files given, `-o X.mp` names the merged project file: its
// folder receives the segments, and X.mp must be the project file the merge
// writes there.
FileResult checkProjectOutput(const FolderMerge& merge, const std::string& out) {
    // An output without a project file name needs no check; only a .mp output must match the
    // merged project's file.
    if (!IsProjectFileName(out)) return FileResult::success();
    std::error_code ec;
    if (fs::is_directory(out, ec))
        return FileResult::failure(out + " is a folder; give the merged project's file or a folder without .mp");
    const std::string want = fs::path(out).filename().string();
    std::string merged;
    for (const FolderEntry& e : merge.entries)
        if (IsProjectFileName(e.name) && e.take != FolderEntry::Take::Absent) merged = e.name;
    if (merged != want)
        return FileResult::failure(out + " cannot be the merged project file: " +
                                   (merged.empty() ? std::string("the merged project has none")
                                                   : "the merged project's file is " + merged));
    return FileResult::success();
}

int mergeFolders(const std::vector<std::string>& in, const std::string& out, bool force) {
    std::string folders[3];
    for (int i = 0; i < 3; ++i) folders[i] = ProjectFolderOf(in[size_t(i)]);
    // For a .mp output the segments go into that file's folder.
    const std::string outFolder = IsProjectFileName(out) ? ProjectFolderOf(out) : out;
    // As with single files, the ours folder is not checked and may be the output.
    if (FileResult distinct = CheckOutputIsNoInput(outFolder, {folders[0], folders[2]}); !distinct)
        return refuse(distinct.reason);
    const FolderMerge merge = MergeFolders(folders[0], folders[1], folders[2]);
    if (!merge.result) return refuse(merge.result.reason);
    if (FileResult fits = checkProjectOutput(merge, out); !fits) return refuse(fits.reason);
    // Segments an editor holds in the output folder are not written under its hands.
    std::vector<std::string> names;
    for (const FolderEntry& e : merge.entries) names.push_back(e.name);
    // Holds are checked for every entry name, the project file included; --force skips the check.
    if (FileResult free = force ? FileResult::success() : CheckSegmentFilesFree(outFolder, names); !free)
        return refuse(free.reason + " (--force writes them)");
    if (FileResult written = WriteFolderMerge(merge, folders[0], folders[1], folders[2], outFolder); !written)
        return refuse(written.reason);
    for (const FolderEntry& e : merge.entries) {
        listOutcome(e.outcome, e.name + ": ");
        warnCut(e.outcome.cutCount(), e.name);
    }
    // Cut cells are subtracted as in the single-file summary, yet they still count as conflicts
    // for the exit status.
    std::cout << out << ": " << counts(merge.conflicts() - merge.cut(), merge.cut(), merge.near()) << "\n";
    return merge.conflicts() == 0 ? 0 : 1;
}

} // namespace

int RunMerge(const std::vector<std::string>& arguments) {
    const ParsedArgs args = ParseArgs(arguments, {"-o", "--name"}, {"--force"});
    if (!args.ok || args.positional.size() != 3 || !args.has("-o")) {
        std::cerr << kUsage;
        return 2;
    }
    const std::vector<std::string>& in = args.positional;
    const std::string out = args.value("-o");
    int projects = 0;
    // Each IsProjectInput result adds 0 or 1: 3 means a project merge, 0 a file merge, and
    // anything between is refused.
    for (const std::string& path : in) projects += IsProjectInput(path);
    if (projects == 3) {
        if (args.has("--name")) {
            std::cerr << "merge: --name is for single files\n" << kUsage;
            return 2;
        }
        return mergeFolders(in, out, args.flags.count("--force") != 0);
    }
    if (projects != 0) {
        std::cerr << "merge: give three files or three segment projects\n" << kUsage;
        return 2;
    }
    return mergeFiles(in, out, args);
}

} // namespace mapedit::cli
