/*
 * Picks a row writer from the file name, then draws the overview one band of rows at a time into a
 * single reused buffer and passes each band, after the optional filter, to the writer inside
 * ReplaceFile. The writer's begin, writeBand and finish run in that order, and a writer that
 * stores rows bottom-up gets the bands last first. A false return from the writer or from the
 * progress callback ends the write, and a stop asked for by progress is reported as its own
 * failure.
 */
#include "render/overview_export.h"

#include "core/map/file_io.h"
#include "render/bmp_row_writer.h"
#include "render/overview_renderer.h"
#include "render/png_row_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace mapedit {
namespace {

// Aimed size of one band buffer: 4 MiB.
constexpr int64_t kBandBytes = int64_t(4) << 20;

bool endsWithPng(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}

} // namespace

std::unique_ptr<PictureRowWriter> PictureRowWriterFor(const std::string& path) {
    if (endsWithPng(path)) return std::make_unique<PngRowWriter>();
    return std::make_unique<BmpRowWriter>();
}

int OverviewBandRows(int64_t width, int64_t height, int requested) {
    // Without a request, as many rows as fit the budget: a 2048-pixel-wide picture gives 4194304 /
    // 8192 = 512 rows. The result is then kept within 1..height.
    int64_t rows = requested > 0 ? requested : kBandBytes / std::max<int64_t>(1, width * 4);
    return int(std::clamp<int64_t>(rows, 1, std::max<int64_t>(1, height)));
}

FileResult ExportOverview(CellSource& cells, LibrarySet& libraries, const std::string& path, int bandRows,
                          const ExportProgress& progress, const BandFilter& filter) {
    OverviewRenderer renderer(cells, libraries);
    const int64_t width = renderer.pictureWidth(), height = renderer.pictureHeight();
    if (width <= 0 || height <= 0) return FileResult::failure(path + ": the map has no cells");
    std::unique_ptr<PictureRowWriter> writer = PictureRowWriterFor(path);
    if (std::string problem = writer->sizeProblem(width, height); !problem.empty())
        return FileResult::failure(path + ": " + problem);

    renderer.prepare();
    const int rows = OverviewBandRows(width, height, bandRows);
    std::vector<uint32_t> band(size_t(width) * size_t(rows));
    // Rounds up, so the last band may be shorter; n below trims it to the rows that remain.
    const int64_t bands = (height + rows - 1) / rows;
    bool stopped = false;
    FileResult written = ReplaceFile(path, [&](int fd) {
        if (!writer->begin(fd, width, height)) return false;
        for (int64_t i = 0; i < bands; ++i) {
            const int64_t b = writer->bottomUp() ? bands - 1 - i : i;
            const int y0 = int(b * rows);
            const int n = int(std::min<int64_t>(rows, height - y0));
            renderer.renderBand(y0, n, band.data());
            if (filter) filter(y0, n, width, band.data());
            if (!writer->writeBand(band.data(), n)) return false;
            if (progress && !progress(std::min<int64_t>(height, (i + 1) * rows), height)) {
                stopped = true;
                return false;
            }
        }
        return writer->finish();
    });
    if (stopped) return FileResult::failure(path + ": the export was stopped");
    return written;
}

} // namespace mapedit
