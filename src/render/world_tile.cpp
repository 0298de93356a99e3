/*
 * Draws one segment's overview tile. It takes the scale's pictures under the library lock and
 * reads every segment within the pictures' reach through the cell cache, fingerprinting the cells
 * each one supplies. If those fingerprints match the previous tile's sources, it stops there.
 * Otherwise it builds the pictures those cells need and paints them onto a white image, and
 * drawAll lays such tiles side by side.
 */
#include "render/world_tile.h"

#include "core/segments/segment_files.h"
#include "render/overview_cells.h"

#include <QPainter>

namespace mapedit {

WorldTileSource::WorldTileSource(ProjectPlace place, const std::string& libraryFolder, size_t cellsKept)
    : files_(std::move(place)), cells_(cellsKept) {
    libraries_.openAll(libraryFolder); // the editor has shown its warnings already
}

// Pictures are made once per divisor and kept. The map of unique_ptr keeps the returned reference
// valid after the lock is released.
OverviewPictures& WorldTileSource::picturesFor(int divisor) {
    std::unique_ptr<OverviewPictures>& pictures = pictures_[divisor];
    if (!pictures) pictures = std::make_unique<OverviewPictures>(libraries_, divisor);
    return *pictures;
}

WorldTile WorldTileSource::draw(int col, int row, int divisor, const WorldFiles::Stamps& stamps,
                                const std::vector<TileSource>* previous) {
    const ProjectPlace& place = files_.place();
    const int n = kSegmentCells;
    const int mapW = place.cols * n, mapH = place.rows * n;
    OverviewPictures* pictures = nullptr;
    {
        std::lock_guard lock(libraryLock_);
        pictures = &picturesFor(divisor);
    }
    const OverviewPictures::Reach& r = pictures->reach();
    const CellReach reach{r.right, r.down, r.up};
    const TileSourceRects sourceCells = TileSourceCells(col, row, place.cols, place.rows, reach);
    const SegmentRange segments = TileSourceSegments(col, row, place.cols, place.rows, reach);

    // The segments drawn from, by their place in the range.
    const int rangeCols = segments.col1 - segments.col0 + 1;
    // The reads are held here so that the cells cellAt returns stay alive while the pictures are
    // made and painted.
    std::vector<std::shared_ptr<const SegmentCellsRead>> reads;
    WorldTile tile;
    for (int sr = segments.row0; sr <= segments.row1; ++sr)
        for (int sc = segments.col0; sc <= segments.col1; ++sc) {
            const int index = files_.indexOf(sc, sr);
            reads.push_back(cells_.get(index, files_.path(index), stamps[size_t(index)]));
            tile.sources.push_back({index, reads.back()->stamp, FingerprintCells(*reads.back(), sc, sr, sourceCells)});
            // Only the tile's own segment decides its stamp and readability.
            if (sc == col && sr == row) {
                tile.stamp = reads.back()->stamp;
                tile.readable = reads.back()->readable;
                tile.reason = reads.back()->reason;
            }
        }
    // Returning here leaves the image null, since the picture shown already comes from the same
    // cells.
    if (previous && SameTileCells(*previous, tile.sources)) return tile;

    const auto cellAt = [&](int x, int y) -> const MapCell* {
        // A cell is found by its segment within the range, row by row; cells outside the segments
        // read give nullptr.
        const int sc = x / n - segments.col0, sr = y / n - segments.row0;
        if (sc < 0 || sr < 0 || sc >= rangeCols || y / n > segments.row1) return nullptr;
        return reads[size_t(sr * rangeCols + sc)]->at(x % n, y % n);
    };
    const CellBlock block{col * n, row * n, col * n + n - 1, row * n + n - 1};
    {
        std::lock_guard lock(libraryLock_);
        // This runs under the same lock as picturesFor, because the picture set and libraries are
        // shared by the drawing threads.
        MakeOverviewPictures(*pictures, block, mapW, mapH, cellAt);
    }
    const QSize size = tileSize(divisor);
    tile.image = QImage(size, QImage::Format_RGB32);
    tile.image.fill(Qt::white);
    // The tile's corner in the whole picture uses 48 x 32 full-size pixels a cell, multiplying
    // before dividing. With divisor 8, column 1 starts at n * 6 pixels.
    const QPoint origin((col * n * 48) / divisor, (row * n * 32) / divisor);
    PaintOverviewCells(tile.image, origin, tile.image.rect(), *pictures, block, mapW, mapH, cellAt);
    return tile;
}

QImage WorldTileSource::drawAll(int divisor, const WorldFiles::Stamps& stamps) {
    const ProjectPlace& place = files_.place();
    const QSize size = tileSize(divisor);
    QImage all(size.width() * place.cols, size.height() * place.rows, QImage::Format_RGB32);
    QPainter painter(&all);
    for (int row = 0; row < place.rows; ++row)
        for (int col = 0; col < place.cols; ++col)
            painter.drawImage(col * size.width(), row * size.height(), draw(col, row, divisor, stamps).image);
    return all;
}

} // namespace mapedit
