/*
 * Imports a Tiled map into a map file: the image libraries are opened, the TMX read, the output
 * refused if it would replace any file read, the grid built and then saved. Library and build
 * warnings go to standard error; read, build or save failures exit 1, usage errors 2.
 */
#include "import_tmx_command.h"

#include "cli_args.h"

#include "core/images/library_set.h"
#include "core/map/file_io.h"
#include "core/map/map_file.h"
#include "render/tmx_import.h"
#include "render/tmx_reader.h"

#include <iostream>
#include <memory>

namespace mapedit::cli {
namespace {

constexpr char kUsage[] = "usage: mapedit-cli import-tmx IN.tmx -o OUT.map [-C LIBDIR] [--strict]\n";

// Everything the import reads, which the output must not replace.
std::vector<std::string> inputsOf(const std::string& tmx, const TmxDocument& doc, const LibrarySet& libraries) {
    // The list holds the library files, the TMX itself and each tileset the document names by
    // file; a tileset with an empty file name adds nothing.
    std::vector<std::string> inputs = libraries.files();
    inputs.push_back(tmx);
    for (const TmxTileset& t : doc.tilesets)
        if (!t.file.empty()) inputs.push_back(t.file);
    return inputs;
}

} // namespace

int RunImportTmx(const std::vector<std::string>& arguments) {
    const ParsedArgs args = ParseArgs(arguments, {"-o", "-C"}, {"--strict"});
    if (!args.ok || args.positional.size() != 1 || !args.has("-o")) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string& in = args.positional[0];
    LibrarySet libraries;
    for (const std::string& warning : libraries.openAll(LibraryFolder(args))) std::cerr << warning << "\n";
    TmxDocument doc;
    if (FileResult read = ReadTmxFile(in, doc); !read) {
        std::cerr << read.reason << "\n";
        return 1;
    }
    // This check comes after the read, since the tileset files are known only once the document
    // has been parsed.
    if (FileResult apart = CheckOutputIsNoInput(args.value("-o"), inputsOf(in, doc, libraries)); !apart) {
        std::cerr << apart.reason << "\n";
        return 1;
    }
    auto grid = std::make_unique<MapGrid>();
    int width = 0, height = 0;
    std::vector<std::string> warnings;
    const TmxImportOptions options{in, &libraries, args.flags.count("--strict") != 0};
    const FileResult built = BuildMapFromTmx(doc, options, *grid, width, height, warnings);
    if (!built) {
        std::cerr << built.reason << "\n";
        return 1;
    }
    // Build warnings are printed only after a successful build; on failure only the reason is
    // shown.
    for (const std::string& warning : warnings) std::cerr << warning << "\n";
    if (FileResult saved = SaveMapFile(args.value("-o"), *grid, width, height); !saved) {
        std::cerr << saved.reason << "\n";
        return 1;
    }
    return 0;
}

} // namespace mapedit::cli
