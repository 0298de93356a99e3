/*
 * Implements `export-tmx`. It loads the map's cells, opens the image libraries from the chosen
 * folder (printing warnings without stopping), and checks that the output path is none of the
 * input files. It then writes the Tiled map. Usage errors return 2; load, overlap and write
 * failures return 1.
 */
#include "tmx_export_command.h"

#include "cli_args.h"

#include "core/images/library_set.h"
#include "core/map/file_io.h"
#include "core/map/map_file_cells.h"
#include "render/tmx_export.h"

#include <iostream>

namespace mapedit::cli {

int RunExportTmx(const std::vector<std::string>& arguments) {
    const ParsedArgs args = ParseArgs(arguments, {"-o", "-C"});
    // Exactly one map file and an -o value are required; -C is optional.
    if (!args.ok || args.positional.size() != 1 || !args.has("-o")) {
        std::cerr << "usage: mapedit-cli export-tmx FILE.map -o OUT.tmx [-C LIBDIR]\n";
        return 2;
    }
    MapFileCells cells;
    if (FileResult loaded = cells.load(args.positional[0]); !loaded) {
        std::cerr << loaded.reason << "\n";
        return 1;
    }
    LibrarySet libraries;
    // Library warnings are only printed; the export goes on with whatever libraries opened.
    for (const std::string& warning : libraries.openAll(LibraryFolder(args))) std::cerr << warning << "\n";
    std::vector<std::string> inputs = libraries.files();
    inputs.push_back(args.positional[0]);
    // The inputs are every library file plus the map itself, so -o can overwrite none of them.
    if (FileResult apart = CheckOutputIsNoInput(args.value("-o"), inputs); !apart) {
        std::cerr << apart.reason << "\n";
        return 1;
    }
    if (FileResult written = ExportTmx(cells, libraries, args.value("-o")); !written) {
        std::cerr << written.reason << "\n";
        return 1;
    }
    return 0;
}

} // namespace mapedit::cli
