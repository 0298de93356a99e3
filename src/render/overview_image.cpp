/*
 * Keeps an RGB32 overview picture of the document in step with edits without redrawing all of it
 * each time. rebuild draws every cell and takes a column-major copy of the grid. cellsChanged and
 * mapChanged refresh or compare that copy and flag square chunks of cells whose pixels may have
 * changed. flush then whitens and repaints only the flagged chunks, or rebuilds when a rebuild is
 * pending or more than half the chunks are flagged; a change of size or divisor only marks a
 * rebuild for the next flush.
 */
#include "render/overview_image.h"

#include "render/overview_cells.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace mapedit {

OverviewImage::OverviewImage(const MapDocument& doc, LibrarySet& libraries) : doc_(doc), libraries_(libraries) {}

OverviewImage::~OverviewImage() = default;

// Tries the divisors in their listed order and takes the first whose picture fits the area; if
// none fits, it takes the last one.
int OverviewImage::divisorToFit(int mapWidth, int mapHeight, QSize area) {
    for (int d : kSeamlessDivisors)
        if ((mapWidth * 48) / d <= area.width() && (mapHeight * 32) / d <= area.height()) return d;
    return std::end(kSeamlessDivisors)[-1];
}

void OverviewImage::setDivisor(int divisor) {
    // Only a divisor that differs from the one the picture tables were made for forces a rebuild.
    divisor_ = std::clamp(divisor, kExportDivisor, kLargestDivisor);
    if (divisor_ != builtDivisor_) rebuildPending_ = true;
}

void OverviewImage::prepareTables() {
    pictures_ = std::make_unique<OverviewPictures>(libraries_, divisor_);
    builtDivisor_ = divisor_;
}

void OverviewImage::takeSnapshot() {
    // Column x is stored at x x height_, matching grid.column(x), so a whole column compares with
    // one memcmp.
    drawn_.resize(size_t(width_) * size_t(height_));
    for (int x = 0; x < width_; ++x)
        std::memcpy(static_cast<void*>(&drawn_[size_t(x) * size_t(height_)]), doc_.grid.column(x),
                    size_t(height_) * sizeof(MapCell));
}

void OverviewImage::rebuild() {
    if (divisor_ != builtDivisor_ || !pictures_) prepareTables();
    width_ = std::clamp(doc_.width, 0, kMapLimit);
    height_ = std::clamp(doc_.height, 0, kMapLimit);
    const int w = (doc_.width * 48) / divisor_, h = (doc_.height * 32) / divisor_;
    if (w > 0 && h > 0) {
        if (image_.size() != QSize(w, h)) image_ = QImage(w, h, QImage::Format_RGB32);
        image_.fill(Qt::white);
        paintCells(image_.rect(), 0, width_ - 1, 0, height_ - 1);
    } else {
        image_ = QImage();
    }
    takeSnapshot();
    chunksX_ = (width_ + kChunk - 1) / kChunk;
    chunksY_ = (height_ + kChunk - 1) / kChunk;
    dirty_.assign(size_t(chunksX_) * size_t(chunksY_), 0);
    dirtyCount_ = 0;
    rebuildPending_ = false;
}

void OverviewImage::paintCells(const QRect& pixels, int x0, int x1, int y0, int y1) {
    const MapGrid& grid = doc_.grid;
    PaintOverviewCells(image_, QPoint(0, 0), pixels, *pictures_, CellBlock{x0, y0, x1, y1}, width_, height_,
                       [&grid](int x, int y) { return &grid.at(x, y); });
}

void OverviewImage::cellsChanged(int x0, int y0, int x1, int y1) {
    if (rebuildPending_) return; // the rebuild draws everything
    // The corners may come in either order and may lie outside the map; they are sorted and
    // clamped, and a range wholly outside does nothing.
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, width_ - 1), y1 = std::min(y1, height_ - 1);
    if (x0 > x1 || y0 > y1) return;
    // The snapshot takes the new cells now, so a later mapChanged does not report them again.
    for (int x = x0; x <= x1; ++x)
        std::memcpy(static_cast<void*>(&drawn_[size_t(x) * size_t(height_) + size_t(y0)]), &doc_.grid.at(x, y0),
                    size_t(y1 - y0 + 1) * sizeof(MapCell));
    // What the old and the new pictures of these cells covered.
    markChunks(x0, y0 - pictures_->reach().up, x1 + pictures_->reach().right, y1 + pictures_->reach().down);
}

void OverviewImage::markChunks(int x0, int y0, int x1, int y1) {
    const int cx0 = std::max(x0, 0) / kChunk, cx1 = std::min(x1, width_ - 1) / kChunk;
    const int cy0 = std::max(y0, 0) / kChunk, cy1 = std::min(y1, height_ - 1) / kChunk;
    for (int cy = cy0; cy <= cy1; ++cy)
        for (int cx = cx0; cx <= cx1; ++cx) {
            uint8_t& flag = dirty_[size_t(cy) * size_t(chunksX_) + size_t(cx)];
            if (!flag) ++dirtyCount_;
            flag = 1;
        }
}

void OverviewImage::mapChanged() {
    // After a size or divisor change the snapshot no longer lines up with the grid, so only a
    // rebuild is noted.
    if (doc_.width != width_ || doc_.height != height_ || divisor_ != builtDivisor_) {
        rebuildPending_ = true;
        return;
    }
    const size_t bytes = size_t(height_) * sizeof(MapCell);
    for (int x = 0; x < width_; ++x) {
        const MapCell* now = doc_.grid.column(x);
        const MapCell* was = &drawn_[size_t(x) * size_t(height_)];
        if (std::memcmp(now, was, bytes) == 0) continue;
        // The column differs somewhere, so both scans stop inside it. For example, changes at rows
        // 3 and 9 give the run 3..9.
        int first = 0, last = height_ - 1;
        while (std::memcmp(&now[first], &was[first], sizeof(MapCell)) == 0) ++first;
        while (std::memcmp(&now[last], &was[last], sizeof(MapCell)) == 0) --last;
        cellsChanged(x, first, x, last);
    }
}

QRect OverviewImage::chunkPixels(int cx, int cy) const {
    const int x0 = cx * kChunk, y0 = cy * kChunk;
    // The last chunk in each direction may hold fewer cells. Pixel edges use the same (cells x 48)
    // / divisor rounding as the painter, so neighbouring chunks meet without a gap or an overlap.
    const int x1 = std::min(x0 + kChunk, width_), y1 = std::min(y0 + kChunk, height_);
    return QRect(QPoint((x0 * 48) / divisor_, (y0 * 32) / divisor_),
                 QPoint((x1 * 48) / divisor_ - 1, (y1 * 32) / divisor_ - 1))
        .intersected(image_.rect());
}

QRect OverviewImage::flush() {
    // Past half the chunks, a single full rebuild replaces many chunk redraws.
    if (rebuildPending_ || dirtyCount_ * 2 > chunksX_ * chunksY_) {
        rebuild();
        return image_.rect();
    }
    // Union of the repainted chunk pixels; it stays empty when no chunk was flagged.
    QRect redrawn;
    if (dirtyCount_ == 0) return redrawn;
    for (int cy = 0; cy < chunksY_; ++cy)
        for (int cx = 0; cx < chunksX_; ++cx) {
            uint8_t& flag = dirty_[size_t(cy) * size_t(chunksX_) + size_t(cx)];
            if (!flag) continue;
            flag = 0;
            const QRect pixels = chunkPixels(cx, cy);
            if (pixels.isEmpty()) continue;
            // The chunk is whitened first because keyed middle tiles and objects leave their
            // see-through pixels as they were.
            for (int y = pixels.top(); y <= pixels.bottom(); ++y)
                std::fill_n(reinterpret_cast<uint32_t*>(image_.scanLine(y)) + pixels.left(), pixels.width(),
                            0xFFFFFFFFu);
            // Drawing is clipped to the chunk's pixels, but the cell walk reaches beyond the
            // chunk's own cells, so pictures of neighbouring cells that overlap the chunk are
            // drawn again too.
            paintCells(pixels, cx * kChunk, std::min(cx * kChunk + kChunk, width_) - 1, cy * kChunk,
                       std::min(cy * kChunk + kChunk, height_) - 1);
            redrawn |= pixels;
        }
    dirtyCount_ = 0;
    return redrawn;
}

} // namespace mapedit
