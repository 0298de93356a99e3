#include "render/overview_image.h"

#include "render/picture_reach.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace mapedit {
namespace {

constexpr int kLastLibrary = 255; // the cell's library byte

// Copies `src` with its top-left corner at (x, y) into `dst`, only inside
// `clip`; keyed pictures leave their see-through pixels alone. The pixels are
// those QPainter::drawImage gives for these pictures (alpha only 0 or 255).
void blit(QImage& dst, const QImage& src, int x, int y, const QRect& clip, bool keyed) {
    const QRect r = QRect(x, y, src.width(), src.height()).intersected(clip);
    if (r.isEmpty()) return;
    for (int row = r.top(); row <= r.bottom(); ++row) {
        const auto* s = reinterpret_cast<const uint32_t*>(src.constScanLine(row - y)) + (r.left() - x);
        auto* d = reinterpret_cast<uint32_t*>(dst.scanLine(row)) + r.left();
        if (!keyed) {
            std::memcpy(d, s, size_t(r.width()) * sizeof(uint32_t));
            continue;
        }
        for (int i = 0; i < r.width(); ++i)
            if (s[i] >> 24) d[i] = s[i];
    }
}

} // namespace

OverviewImage::OverviewImage(const MapDocument& doc, LibrarySet& libraries) : doc_(doc), libraries_(libraries) {}

OverviewImage::~OverviewImage() = default;

int OverviewImage::divisorToFit(int mapWidth, int mapHeight, QSize area) {
    for (int d : kSeamlessDivisors)
        if ((mapWidth * 48) / d <= area.width() && (mapHeight * 32) / d <= area.height()) return d;
    return std::end(kSeamlessDivisors)[-1];
}

void OverviewImage::setDivisor(int divisor) {
    divisor_ = std::clamp(divisor, kExportDivisor, kLargestDivisor);
    if (divisor_ != builtDivisor_) rebuildPending_ = true;
}

void OverviewImage::prepareTables() {
    const double zoom = 1.0 / divisor_;
    tiles_ = std::make_unique<ScaledPictureTable>(libraries_.tiles(), zoom, false);
    smallTiles_ = std::make_unique<ScaledPictureTable>(libraries_.smallTiles(), zoom, true);
    objects_.clear();
    objects_.resize(kLastLibrary + 1);
    // Cells a picture can reach beyond its own, rounded up, one more for the
    // integer positions.
    const PictureReach px = ReachAt(libraries_, zoom, false);
    reach_.right = (px.right() * divisor_ + 47) / 48 + 1;
    reach_.down = (std::max(px.bigHeight, px.smallHeight) * divisor_ + 31) / 32 + 1;
    reach_.up = (px.objectHeight * divisor_ + 31) / 32 + 1;
    builtDivisor_ = divisor_;
}

void OverviewImage::takeSnapshot() {
    drawn_.resize(size_t(width_) * size_t(height_));
    for (int x = 0; x < width_; ++x)
        std::memcpy(static_cast<void*>(&drawn_[size_t(x) * size_t(height_)]), doc_.grid.column(x),
                    size_t(height_) * sizeof(MapCell));
}

void OverviewImage::rebuild() {
    if (divisor_ != builtDivisor_ || !tiles_) prepareTables();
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
    const int cx0 = std::max(x0 - reach_.right, 0), cx1 = std::min(x1, width_ - 1);
    const int top = std::max(y0 - reach_.down, 0), bottom = std::min(y1, height_ - 1);
    for (int y = top + (top & 1); y <= bottom; y += 2)
        for (int x = cx0 + (cx0 & 1); x <= cx1; x += 2)
            if (const QImage* p = tiles_->find(grid.getBackImage(x, y)))
                blit(image_, *p, (x * 48) / divisor_, (y * 32) / divisor_, pixels, false);
    for (int y = top; y <= bottom; ++y)
        for (int x = cx0; x <= cx1; ++x)
            if (const QImage* p = smallTiles_->find(grid.getMiddleImage(x, y)))
                blit(image_, *p, (x * 48) / divisor_, (y * 32) / divisor_, pixels, true);
    const int objectBottom = std::min(y1 + reach_.up, height_ - 1);
    for (int y = std::max(y0, 0); y <= objectBottom; ++y)
        for (int x = cx0; x <= cx1; ++x) {
            const int n = grid.getObjectNumber(x, y);
            if (n < 0) continue;
            const int library = objectLibraryIndex(n);
            if (library > kLastLibrary) continue;
            std::unique_ptr<ScaledPictureTable>& table = objects_[size_t(library)];
            if (!table) {
                ImageLibrary* lib = libraries_.objectLibrary(n);
                if (!lib) continue;
                table = std::make_unique<ScaledPictureTable>(*lib, 1.0 / divisor_, true);
            }
            if (const QImage* p = table->find(n % kObjectMultiplier))
                blit(image_, *p, (x * 48) / divisor_, ((y + 1) * 32) / divisor_ - p->height(), pixels, true);
        }
}

void OverviewImage::cellsChanged(int x0, int y0, int x1, int y1) {
    if (rebuildPending_) return; // the rebuild draws everything
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, width_ - 1), y1 = std::min(y1, height_ - 1);
    if (x0 > x1 || y0 > y1) return;
    for (int x = x0; x <= x1; ++x)
        std::memcpy(static_cast<void*>(&drawn_[size_t(x) * size_t(height_) + size_t(y0)]), &doc_.grid.at(x, y0),
                    size_t(y1 - y0 + 1) * sizeof(MapCell));
    // What the old and the new pictures of these cells covered.
    markChunks(x0, y0 - reach_.up, x1 + reach_.right, y1 + reach_.down);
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
    if (doc_.width != width_ || doc_.height != height_ || divisor_ != builtDivisor_) {
        rebuildPending_ = true;
        return;
    }
    const size_t bytes = size_t(height_) * sizeof(MapCell);
    for (int x = 0; x < width_; ++x) {
        const MapCell* now = doc_.grid.column(x);
        const MapCell* was = &drawn_[size_t(x) * size_t(height_)];
        if (std::memcmp(now, was, bytes) == 0) continue;
        int first = 0, last = height_ - 1;
        while (std::memcmp(&now[first], &was[first], sizeof(MapCell)) == 0) ++first;
        while (std::memcmp(&now[last], &was[last], sizeof(MapCell)) == 0) --last;
        cellsChanged(x, first, x, last);
    }
}

QRect OverviewImage::chunkPixels(int cx, int cy) const {
    const int x0 = cx * kChunk, y0 = cy * kChunk;
    const int x1 = std::min(x0 + kChunk, width_), y1 = std::min(y0 + kChunk, height_);
    return QRect(QPoint((x0 * 48) / divisor_, (y0 * 32) / divisor_),
                 QPoint((x1 * 48) / divisor_ - 1, (y1 * 32) / divisor_ - 1))
        .intersected(image_.rect());
}

QRect OverviewImage::flush() {
    if (rebuildPending_ || dirtyCount_ * 2 > chunksX_ * chunksY_) {
        rebuild();
        return image_.rect();
    }
    QRect redrawn;
    if (dirtyCount_ == 0) return redrawn;
    for (int cy = 0; cy < chunksY_; ++cy)
        for (int cx = 0; cx < chunksX_; ++cx) {
            uint8_t& flag = dirty_[size_t(cy) * size_t(chunksX_) + size_t(cx)];
            if (!flag) continue;
            flag = 0;
            const QRect pixels = chunkPixels(cx, cy);
            if (pixels.isEmpty()) continue;
            for (int y = pixels.top(); y <= pixels.bottom(); ++y)
                std::fill_n(reinterpret_cast<uint32_t*>(image_.scanLine(y)) + pixels.left(), pixels.width(),
                            0xFFFFFFFFu);
            paintCells(pixels, cx * kChunk, std::min(cx * kChunk + kChunk, width_) - 1, cy * kChunk,
                       std::min(cy * kChunk + kChunk, height_) - 1);
            redrawn |= pixels;
        }
    dirtyCount_ = 0;
    return redrawn;
}

} // namespace mapedit
