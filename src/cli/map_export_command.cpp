/*
 * Writes the overview picture of a map file or a .mp segment project, by default to map.bmp. The
 * input is loaded as a CellSource and the image libraries opened. The output is then checked
 * against every file read: the input, each segment file and each library. ExportOverview draws the
 * picture while a progress line counts rows.
 */
#include "map_export_command.h"

#include "cli_args.h"
#include "progress_line.h"

#include "core/images/library_set.h"
#include "core/map/file_io.h"
#include "core/map/map_file_cells.h"
#include "core/segments/segment_world.h"
#include "render/overview_export.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace mapedit::cli {
namespace {

constexpr char kUsage[] =
    "usage: mapedit-cli export FILE.map|PROJECT.mp [-o OUT.bmp|OUT.png] [-C LIBDIR] [--quiet]\n";

// Only the exact endings .mp and .MP count; a name ending in .Mp is taken for a map file.
bool isProject(const std::string& path) {
    return path.size() >= 3 && (path.compare(path.size() - 3, 3, ".mp") == 0 ||
                                path.compare(path.size() - 3, 3, ".MP") == 0);
}

} // namespace

int RunExport(const std::vector<std::string>& arguments) {
    const ParsedArgs args = ParseArgs(arguments, {"-o", "-C"}, {"--quiet"});
    if (!args.ok || args.positional.size() != 1) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string input = args.positional[0];
    const std::string output = args.value("-o", "map.bmp");
    // The overview is drawn straight from the file's cells (or, for a
    // project, from its segment files a band at a time), never through the
    // editor's grids.
    std::unique_ptr<CellSource> cells;
    FileResult loaded;
    std::vector<std::string> inputs{input};
    if (isProject(input)) {
        auto world = std::make_unique<SegmentWorld>();
        loaded = world->open(input);
        // The loaded test stops the loop at once when the project failed to open, before its row
        // and column counts are used.
        for (int row = 0; loaded && row < world->segmentRows(); ++row)
            for (int col = 0; col < world->segmentCols(); ++col) inputs.push_back(world->segmentPath(col, row));
        cells = std::move(world);
    } else {
        auto map = std::make_unique<MapFileCells>();
        loaded = map->load(input);
        cells = std::move(map);
    }
    if (!loaded) {
        std::cerr << loaded.reason << "\n";
        return 1;
    }
    LibrarySet libraries;
    for (const std::string& warning : libraries.openAll(LibraryFolder(args))) std::cerr << warning << "\n";
    for (const std::string& library : libraries.files()) inputs.push_back(library);
    if (FileResult apart = CheckOutputIsNoInput(output, inputs); !apart) {
        std::cerr << apart.reason << "\n";
        return 1;
    }
    ProgressLine line("export", "rows", 0, ShowProgress(args.flags.count("--quiet") != 0), std::cerr);
    // The callback sets the total on every call, since the row count comes from the export itself,
    // and it returns true each time.
    FileResult saved = ExportOverview(*cells, libraries, output, 0, [&line](int64_t done, int64_t rows) {
        line.setTotal(rows);
        line.update(done);
        return true;
    });
    // Wiped before any error message, so the message does not land on the progress line.
    line.wipe();
    if (!saved) {
        std::cerr << saved.reason << "\n";
        return 1;
    }
    return 0;
}

} // namespace mapedit::cli
