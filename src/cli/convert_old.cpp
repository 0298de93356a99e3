/*
 * Converts maps of the older variant in place: each file is loaded, passed through
 * ConvertOldCells, and saved back to the same path. One heap-allocated grid is reused for every
 * file.
 */
#include "convert_old.h"

#include "progress_line.h"

#include "core/map/map_file.h"

#include <memory>
#include <ostream>

namespace mapedit::cli {

int RunConvertOld(const std::vector<std::string>& paths, std::ostream& out, std::ostream& err,
                  bool progress) {
    auto grid = std::make_unique<MapGrid>();
    int status = 0;
    ProgressLine line("convert-old", "files", int64_t(paths.size()), progress, err);
    int64_t done = 0;
    for (const std::string& path : paths) {
        line.update(done++);
        int width = 0, height = 0;
        FileResult result = LoadMapFile(path, *grid, width, height);
        // A file is saved only if it loaded. result then holds the save's outcome, so the reason
        // names whichever step failed.
        if (result) {
            ConvertOldCells(*grid, width, height);
            result = SaveMapFile(path, *grid, width, height);
        }
        // The progress line is wiped before the file's own line is written.
        line.wipe();
        if (result) {
            out << path << ": converted\n";
        } else {
            err << path << ": not converted: " << result.reason << "\n";
            // A failure sets status 1, but the remaining files are still tried.
            status = 1;
        }
    }
    return status;
}

} // namespace mapedit::cli
