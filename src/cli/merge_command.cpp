#include "merge_command.h"

#include "cli_args.h"

#include "core/merge/conflicts_file.h"
#include "core/merge/folder_merge.h"
#include "core/merge/project_folders.h"
#include "core/segments/segment_holds.h"

#include <cerrno>
#include <cstdio>
#include <iostream>

namespace mapedit::cli {
namespace {

constexpr char kUsage[] =
    "usage: mapedit-cli merge BASE OURS THEIRS -o OUT [--name NAME]\n"
    "       mapedit-cli merge BASE_DIR OURS_DIR THEIRS_DIR -o OUT_DIR [--force]\n";

void listOutcome(const MergeOutcome& outcome, const std::string& prefix) {
    for (const MergeConflict& c : outcome.conflicts) std::cout << prefix << "conflict " << ConflictLine(c) << "\n";
    for (const MergeConflict& c : outcome.near) std::cout << prefix << "near " << ConflictLine(c) << "\n";
    if (outcome.droppedCells > 0)
        std::cerr << prefix << "warning: " << outcome.droppedCells << " changed cells lie outside the merged size "
                  << outcome.merged.width << " x " << outcome.merged.height << " and are left out\n";
}

std::string counts(size_t conflicts, size_t near) {
    return std::to_string(conflicts) + (conflicts == 1 ? " conflict, " : " conflicts, ") + std::to_string(near) +
           (near == 1 ? " near warning" : " near warnings");
}

bool readInput(const std::string& path, CellFileKind kind, FileCells& cells) {
    FileResult read = ReadFileCells(path, kind, cells);
    if (read && cells.missingBytes > 0)
        read = FileResult::failure(ShortFileWarning(path, cells) + "; a damaged file is not merged");
    if (!read) std::cerr << "merge: " << read.reason << "\n";
    return bool(read);
}

int mergeFiles(const std::vector<std::string>& in, const std::string& out, const std::string& name) {
    const CellFileKind kind = CellFileKindOf(name);
    FileCells base, ours, theirs;
    if (!readInput(in[0], kind, base) || !readInput(in[1], kind, ours) || !readInput(in[2], kind, theirs)) return 2;
    const MergeOutcome outcome = MergeCells(base, ours, theirs);
    if (!outcome.result) {
        std::cerr << "merge: " << outcome.result.reason << "\n";
        return 2;
    }
    if (FileResult written = WriteFileCells(out, outcome.merged); !written) {
        std::cerr << "merge: " << written.reason << "\n";
        return 2;
    }
    const std::string conflictsPath = ConflictsPathFor(name);
    if (outcome.conflicts.empty() && outcome.near.empty()) {
        if (std::remove(conflictsPath.c_str()) != 0 && errno != ENOENT)
            std::cerr << "merge: cannot remove the old " << conflictsPath << "\n";
    } else {
        const ConflictsFile file{in[0], in[1], in[2], outcome.merged.width, outcome.merged.height,
                                 outcome.conflicts, outcome.near};
        if (FileResult written = WriteConflictsFile(conflictsPath, file); !written) {
            std::cerr << "merge: " << written.reason << "\n";
            return 2;
        }
    }
    listOutcome(outcome, "");
    std::cout << name << ": " << counts(outcome.conflicts.size(), outcome.near.size()) << "\n";
    return outcome.conflicts.empty() ? 0 : 1;
}

int mergeFolders(const std::vector<std::string>& in, const std::string& out, bool force) {
    std::string folders[3];
    for (int i = 0; i < 3; ++i) folders[i] = ProjectFolderOf(in[size_t(i)]);
    const FolderMerge merge = MergeFolders(folders[0], folders[1], folders[2]);
    if (!merge.result) {
        std::cerr << "merge: " << merge.result.reason << "\n";
        return 2;
    }
    // Segments an editor holds in the output folder are not written under its hands.
    std::vector<std::string> names;
    for (const FolderEntry& e : merge.entries) names.push_back(e.name);
    if (FileResult free = force ? FileResult::success() : CheckSegmentFilesFree(out, names); !free) {
        std::cerr << "merge: " << free.reason << " (--force writes them)\n";
        return 2;
    }
    if (FileResult written = WriteFolderMerge(merge, folders[0], folders[1], folders[2], out); !written) {
        std::cerr << "merge: " << written.reason << "\n";
        return 2;
    }
    size_t near = 0;
    for (const FolderEntry& e : merge.entries) {
        listOutcome(e.outcome, e.name + ": ");
        near += e.outcome.near.size();
    }
    std::cout << out << ": " << counts(merge.conflicts(), near) << "\n";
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
    return mergeFiles(in, out, args.value("--name", out));
}

} // namespace mapedit::cli
