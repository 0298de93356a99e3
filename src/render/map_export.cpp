/*
 * Draws the whole map at one eighth of its full size, 6 x 4 pixels per cell. RenderMapPicture
 * paints a white picture in three passes at zoom 0.125: background tiles, then middle tiles, then
 * objects, each pass drawing over the one before. SaveMapPicture wraps the document's grid as
 * GridCells, hands it to ExportOverview with the path and progress, and returns that result.
 */
#include "render/map_export.h"

#include "core/map/grid_cells.h"
#include "render/draw_zoom.h"
#include "render/overview_export.h"

#include <QPainter>

#include <algorithm>

namespace mapedit {
namespace {

constexpr double kExportZoom = 0.125;

} // namespace

QImage RenderMapPicture(const MapDocument& doc, LibrarySet& libraries) {
    const int mapW = std::clamp(doc.width, 0, 999), mapH = std::clamp(doc.height, 0, 999);
    // A cell is 48 x 32 pixels at full size, so dividing by 8 gives its corner; e.g. a 100 x 60
    // map makes a 600 x 240 picture.
    const int width = (doc.width * 48) / 8, height = (doc.height * 32) / 8;
    if (width <= 0 || height <= 0) return {};
    QImage picture(width, height, QImage::Format_RGB32);
    if (picture.isNull()) return {}; // larger than memory allows
    picture.fill(Qt::white);
    QPainter p(&picture);
    const MapGrid& grid = doc.grid;
    // Background pictures sit only on cells whose column and row are both even.
    for (int y = 0; y < mapH; y += 2)
        for (int x = 0; x < mapW; x += 2) {
            const int i = grid.getBackImage(x, y);
            if (i >= 0) DrawZoom(p, libraries.tiles(), (x * 48) / 8, (y * 32) / 8, i, kExportZoom);
        }
    for (int y = 0; y < mapH; ++y)
        for (int x = 0; x < mapW; ++x) {
            const int i = grid.getMiddleImage(x, y);
            if (i >= 0)
                DrawZoomTransparent(p, libraries.smallTiles(), (x * 48) / 8, (y * 32) / 8, i, kExportZoom, true);
        }
    for (int y = 0; y < mapH; ++y)
        for (int x = 0; x < mapW; ++x) {
            const int n = grid.getObjectNumber(x, y);
            if (n < 0) continue;
            if (ImageLibrary* library = libraries.objectLibrary(n))
                DrawZoomTransparent(p, *library, (x * 48) / 8, ((y + 1) * 32) / 8, n % kObjectMultiplier,
                                    kExportZoom, false);
        }
    return picture;
}

FileResult SaveMapPicture(const MapDocument& doc, LibrarySet& libraries, const std::string& path,
                          const ExportProgress& progress) {
    GridCells cells(doc.grid, doc.width, doc.height);
    return ExportOverview(cells, libraries, path, 0, progress);
}

} // namespace mapedit
