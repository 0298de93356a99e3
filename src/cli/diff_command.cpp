/*
 * Runs diff on two maps, two segment files or two segment projects. A pair of maps is compared as
 * two streams. Other files, and maps when --picture is given, are read whole and compared with
 * DiffCells. Projects are compared file by file over the names that ProjectFileNames lists. The
 * result is printed as text or JSON, and the exit status is 0 when equal, 1 when different and 2
 * for wrong usage or a failed read or write.
 */
#include "diff_command.h"

#include "cli_args.h"

#include "core/images/library_set.h"
#include "core/map/file_io.h"
#include "core/merge/file_cells_source.h"
#include "core/merge/map_diff.h"
#include "core/merge/project_folders.h"
#include "render/diff_picture.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <optional>

namespace mapedit::cli {
namespace {

constexpr char kUsage[] =
    "usage: mapedit-cli diff A B [--json] [--picture OUT.png] [-C LIBDIR]\n"
    "  A, B: two .map files, two .sem files, or two segment projects (folders or .mp files)\n";

// Reads one side; a short file is read as the editor reads it, with a warning.
bool readSide(const std::string& path, CellFileKind kind, FileCells& cells) {
    if (FileResult read = ReadFileCells(path, kind, cells); !read) {
        std::cerr << read.reason << "\n";
        return false;
    }
    // A short file is only warned about; its comparison goes on.
    if (cells.missingBytes > 0) std::cerr << "warning: " << ShortFileWarning(path, cells) << "\n";
    return true;
}

int writePicture(const ParsedArgs& args, const FileCells& b, const MapDiff& diff, const std::string& a,
                 const std::string& bPath) {
    const std::string out = args.value("--picture");
    LibrarySet libraries;
    for (const std::string& warning : libraries.openAll(LibraryFolder(args))) std::cerr << warning << "\n";
    std::vector<std::string> inputs{a, bPath};
    for (const std::string& library : libraries.files()) inputs.push_back(library);
    // The picture may not be written over either input or over any library file.
    if (FileResult apart = CheckOutputIsNoInput(out, inputs); !apart) {
        std::cerr << apart.reason << "\n";
        return 2;
    }
    // One flag per cell of B, column by column, at index x * height + y: with height 4, cell (2,1)
    // is index 9. Changes outside B, where A is larger, are left out.
    std::vector<uint8_t> changed(size_t(b.width) * size_t(b.height), 0);
    for (const CellChange& c : diff.changes)
        if (b.contains(c.x, c.y)) changed[size_t(c.x) * size_t(b.height) + size_t(c.y)] = 1;
    FileCellsSource source(b);
    // The picture is drawn from B's cells, with the changed cells marked.
    if (FileResult saved = ExportDiffPicture(source, libraries, changed, out); !saved) {
        std::cerr << saved.reason << "\n";
        return 2;
    }
    return 0;
}

void printDiff(const ParsedArgs& args, const MapDiff& diff) {
    if (args.flags.count("--json"))
        std::cout << DiffJson(diff) << "\n";
    else
        std::cout << DiffText(diff);
}

bool openSide(const std::string& path, MapCellsStream& stream) {
    if (FileResult opened = stream.open(path); !opened) {
        std::cerr << opened.reason << "\n";
        return false;
    }
    if (stream.missingBytes() > 0) std::cerr << "warning: " << ShortFileWarning(path, stream.missingBytes()) << "\n";
    return true;
}

int diffMapStreams(const ParsedArgs& args, const std::string& a, const std::string& b) {
    MapCellsStream streamA, streamB;
    // If A fails to open, B is not opened.
    if (!openSide(a, streamA) || !openSide(b, streamB)) return 2;
    MapDiff diff;
    if (FileResult compared = DiffMapStreams(streamA, streamB, diff); !compared) {
        std::cerr << compared.reason << "\n";
        return 2;
    }
    printDiff(args, diff);
    // Differences give status 1 even though they were printed.
    return diff.equal() ? 0 : 1;
}

int diffFiles(const ParsedArgs& args, const std::string& a, const std::string& b) {
    // Both sides are read as the kind of B (A may be a temporary copy).
    const CellFileKind kind = CellFileKindOf(b);
    // Two maps are compared as they are read, unless the picture needs B whole.
    if (kind == CellFileKind::Map && !args.has("--picture")) return diffMapStreams(args, a, b);
    // Both sides are read whole, as the kind of B.
    FileCells cellsA, cellsB;
    if (!readSide(a, kind, cellsA) || !readSide(b, kind, cellsB)) return 2;
    const MapDiff diff = DiffCells(cellsA, cellsB);
    printDiff(args, diff);
    if (args.has("--picture"))
        if (const int status = writePicture(args, cellsB, diff, a, b); status != 0) return status;
    return diff.equal() ? 0 : 1;
}

// One file of a project pair; false on an error.
bool diffProjectFile(const std::string& folderA, const std::string& folderB, const std::string& name, bool json,
                     bool& differ, std::string& jsonOut) {
    std::optional<std::string> bytesA, bytesB;
    for (auto [folder, bytes] : {std::pair{&folderA, &bytesA}, std::pair{&folderB, &bytesB}})
        if (FileResult read = ReadOptionalFile(*folder, name, *bytes); !read) {
            std::cerr << read.reason << "\n";
            return false;
        }
    // Equal bytes, including a file absent from both sides, count as no difference.
    if (bytesA == bytesB) return true;
    differ = true;
    // "b" means the file is missing from A, "a" that it is missing from B, and nullptr that it is
    // in both.
    const char* only = !bytesA ? "b" : !bytesB ? "a" : nullptr;
    nlohmann::ordered_json head = {{"name", name}};
    if (only) head["onlyIn"] = only;
    // The entry is written compact, with invalid UTF-8 in the name replaced. For example
    // {"name":"x.sem","onlyIn":"b"} loses its "}" so that the diff can be appended.
    std::string entry = head.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    entry.pop_back(); // the closing brace: the diff may follow
    // The project file is only reported as present or differing, never compared cell by cell.
    if (IsProjectFileName(name)) {
        if (!json) std::cout << name << ": " << (only ? std::string("only in ") + (*only == 'a' ? "A" : "B") : "the project file differs") << "\n";
        jsonOut += (jsonOut.empty() ? "" : ",\n") + entry + "}";
        return true;
    }
    FileCells cells[2];
    const std::string* folders[2] = {&folderA, &folderB};
    const std::optional<std::string>* bytes[2] = {&bytesA, &bytesB};
    for (int i = 0; i < 2; ++i) {
        // A missing side is compared as an empty segment, so every cell of the present side can
        // show up as a change.
        if (!*bytes[i]) cells[i] = EmptySegment();
        else if (!readSide(JoinPath(*folders[i], name), CellFileKind::Segment, cells[i])) return false;
    }
    const MapDiff diff = DiffCells(cells[0], cells[1]);
    if (!json) {
        if (only) std::cout << name << ": only in " << (*only == 'a' ? "A" : "B") << "\n";
        std::cout << DiffText(diff, name + ": ");
    }
    // JSON entries are joined with ",\n" and closed here with "}".
    jsonOut += (jsonOut.empty() ? "" : ",\n") + entry + ",\"diff\":" + DiffJson(diff) + "}";
    return true;
}

int diffProjects(const ParsedArgs& args, const std::string& a, const std::string& b) {
    if (args.has("--picture")) {
        std::cerr << "diff: --picture takes two maps or two segment files\n";
        return 2;
    }
    const std::string folderA = ProjectFolderOf(a), folderB = ProjectFolderOf(b);
    std::vector<std::string> names;
    if (FileResult listed = ProjectFileNames({folderA, folderB}, names); !listed) {
        std::cerr << listed.reason << "\n";
        return 2;
    }
    const bool json = args.flags.count("--json") != 0;
    size_t differing = 0;
    std::string jsonOut;
    for (const std::string& name : names) {
        bool differ = false;
        if (!diffProjectFile(folderA, folderB, name, json, differ, jsonOut)) return 2;
        // The bool adds 0 or 1.
        differing += differ;
    }
    if (json)
        std::cout << "{\"files\":[" << (jsonOut.empty() ? "" : "\n") << jsonOut << "]}\n";
    else if (differing > 0)
        std::cout << differing << (differing == 1 ? " file differs" : " files differ") << "\n";
    return differing > 0 ? 1 : 0;
}

} // namespace

int RunDiff(const std::vector<std::string>& arguments) {
    const ParsedArgs args = ParseArgs(arguments, {"--picture", "-C"}, {"--json"});
    // Exactly two positional arguments are required.
    if (!args.ok || args.positional.size() != 2) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string& a = args.positional[0];
    const std::string& b = args.positional[1];
    const bool projectA = IsProjectInput(a), projectB = IsProjectInput(b);
    // A project cannot be compared with a single file.
    if (projectA != projectB) {
        std::cerr << "diff: " << (projectA ? a : b) << " is a segment project and the other is not\n" << kUsage;
        return 2;
    }
    return projectA ? diffProjects(args, a, b) : diffFiles(args, a, b);
}

} // namespace mapedit::cli
