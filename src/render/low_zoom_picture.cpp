#include "render/low_zoom_picture.h"

#include "core/util/zoom_math.h"
#include "render/picture_reach.h"

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <optional>

namespace mapedit {
namespace {

constexpr int kLastCell = kMapLimit - 1; // the renderer reads nothing beyond
// A window this large makes the renderer's window of cells the whole map.
constexpr int kWholeWindow = 1 << 24;

// The layer switches and the zoom that the drawing depends on.
ViewSettings drawingOf(const ViewSettings& view) {
    ViewSettings v = view;
    v.showRegionOverlay = true; // drawn over the canvas, not on it
    return v;
}

// The last column and row the renderer draws for a paint box: as many as
// the box holds and a few beyond (objects hang from further rows).
int lastDrawnColumn(int paintWidth, double zoom) {
    return std::min<int>(kLastCell, int(TruncToInt(static_cast<long double>(paintWidth / 48) / zoom)) + 2);
}
int lastDrawnRow(int paintHeight, double zoom) {
    return std::min<int>(kLastCell, int(TruncToInt(static_cast<long double>(paintHeight / 32) / zoom)) + 10);
}

} // namespace

LowZoomPicture::LowZoomPicture(const MapDocument& doc, const ViewSettings& view, LibrarySet& libraries)
    : doc_(doc), view_(view), libraries_(libraries), renderer_(doc, view, libraries) {}

bool LowZoomPicture::kept() const {
    if (view_.zoomRate > kLargestZoom + 1e-9) return false;
    const QSize box = PaintBoxSize(doc_.width, doc_.height, view_.zoomRate);
    return qint64(box.width()) * box.height() * 4 <= kBudgetBytes;
}

ViewGeometry LowZoomPicture::wholeMap() const {
    return {0, 0, kWholeWindow, kWholeWindow, image_.width(), image_.height()};
}

void LowZoomPicture::follow() {
    if (started_ && drawnView_ == drawingOf(view_) && width_ == doc_.width && height_ == doc_.height) return;
    reset();
}

void LowZoomPicture::reset() {
    started_ = true;
    drawnView_ = drawingOf(view_);
    width_ = doc_.width;
    height_ = doc_.height;
    // Nothing is held at the zooms where no picture is kept.
    image_ = QImage();
    seen_ = {};
    fresh_ = {};
    tilesX_ = tilesY_ = 0;
    tilesDrawn_ = 0;
    if (!kept()) return;
    const QSize box = PaintBoxSize(doc_.width, doc_.height, view_.zoomRate);
    // Pages are taken as tiles are drawn: a view that never leaves one
    // corner of the map costs that corner.
    image_ = QImage(box, QImage::Format_RGB32);
    if (image_.isNull()) return; // no memory for it: drawn cell by cell
    renderer_.setGeometry(wholeMap());
    tilesX_ = (box.width() + kTile - 1) / kTile;
    tilesY_ = (box.height() + kTile - 1) / kTile;
    fresh_.assign(size_t(tilesX_) * size_t(tilesY_), 0);
    seen_.resize(size_t(kMapLimit) * kMapLimit);
    for (int x = 0; x < kMapLimit; ++x)
        std::memcpy(&seen_[size_t(x) * kMapLimit], doc_.grid.column(x), kMapLimit * sizeof(MapCell));
}

void LowZoomPicture::cellsChanged(int x0, int y0, int x1, int y1) {
    follow();
    if (image_.isNull()) return;
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, kLastCell), y1 = std::min(y1, kLastCell);
    if (x0 > x1 || y0 > y1) return;
    for (int x = x0; x <= x1; ++x)
        std::memcpy(&seen_[size_t(x) * kMapLimit + size_t(y0)], &doc_.grid.column(x)[y0],
                    size_t(y1 - y0 + 1) * sizeof(MapCell));
    markCells(x0, y0, x1, y1);
}

void LowZoomPicture::mapChanged() {
    follow();
    if (image_.isNull()) return;
    const int lastX = lastDrawnColumn(image_.width(), view_.zoomRate);
    const int rows = lastDrawnRow(image_.height(), view_.zoomRate) + 1;
    // Neighbouring changed columns are marked as one block, so that an undo
    // of a stroke repaints the stroke once and not once per column.
    std::optional<QRect> block;
    for (int x = 0; x <= lastX; ++x) {
        const MapCell* now = doc_.grid.column(x);
        MapCell* was = &seen_[size_t(x) * kMapLimit];
        if (std::memcmp(now, was, size_t(rows) * sizeof(MapCell)) == 0) continue;
        int first = 0, last = rows - 1;
        while (std::memcmp(&now[first], &was[first], sizeof(MapCell)) == 0) ++first;
        while (std::memcmp(&now[last], &was[last], sizeof(MapCell)) == 0) --last;
        std::memcpy(&was[first], &now[first], size_t(last - first + 1) * sizeof(MapCell));
        const QRect cells(QPoint(x, first), QPoint(x, last));
        if (block && block->right() >= x - 2) {
            block = block->united(cells);
            continue;
        }
        if (block) markCells(block->left(), block->top(), block->right(), block->bottom());
        block = cells;
    }
    if (block) markCells(block->left(), block->top(), block->right(), block->bottom());
}

// A small change is drawn into the picture at once, over drawn and undrawn
// tiles alike (an undrawn one is drawn whole when it is first shown); a
// large one leaves its tiles to be drawn again when they are shown.
void LowZoomPicture::markCells(int x0, int y0, int x1, int y1) {
    const QRect reach = renderer_.cellsReach(x0, y0, x1, y1).intersected(image_.rect());
    if (reach.isEmpty()) return;
    if (qint64(reach.width()) * reach.height() <= qint64(kTile) * kTile) {
        renderer_.setGeometry(wholeMap());
        QPainter painter(&image_);
        painter.fillRect(reach, Qt::white);
        renderer_.paintArea(painter, reach);
        return;
    }
    for (int ty = reach.top() / kTile; ty <= reach.bottom() / kTile; ++ty)
        for (int tx = reach.left() / kTile; tx <= reach.right() / kTile; ++tx)
            fresh_[size_t(ty) * size_t(tilesX_) + size_t(tx)] = 0;
}

// Tiles tx0..tx1 of tile row ty, drawn together: one pass over their cells
// instead of one per tile, each walking the cells that reach over its edges.
void LowZoomPicture::drawTiles(int tx0, int tx1, int ty) {
    const QRect tiles =
        QRect(QPoint(tx0 * kTile, ty * kTile), QPoint((tx1 + 1) * kTile - 1, (ty + 1) * kTile - 1)).intersected(image_.rect());
    QPainter painter(&image_);
    painter.fillRect(tiles, Qt::white);
    renderer_.paintArea(painter, tiles);
    std::fill_n(fresh_.begin() + ptrdiff_t(size_t(ty) * size_t(tilesX_) + size_t(tx0)), tx1 - tx0 + 1, uint8_t(1));
    tilesDrawn_ += tx1 - tx0 + 1;
}

void LowZoomPicture::ensureTiles(const QRect& pixels) {
    const QRect area = pixels.intersected(image_.rect());
    if (area.isEmpty()) return;
    renderer_.setGeometry(wholeMap());
    const int last = area.right() / kTile;
    for (int ty = area.top() / kTile; ty <= area.bottom() / kTile; ++ty) {
        const uint8_t* row = &fresh_[size_t(ty) * size_t(tilesX_)];
        for (int tx = area.left() / kTile; tx <= last; ++tx) {
            if (row[tx]) continue;
            int end = tx;
            while (end < last && !row[end + 1]) ++end;
            drawTiles(tx, end, ty);
            tx = end;
        }
    }
}

const QImage& LowZoomPicture::wholePicture() {
    follow();
    if (!image_.isNull()) ensureTiles(image_.rect());
    return image_;
}

// The view's full repaint draws the cells of a window that follows the
// scroll position; the picture draws them all. They differ only where a
// cell outside the view's window draws: the passes and the order of cells
// within them are the same. A cell's pictures start at its corner and reach
// right and down by at most the largest scaled picture (labels: the widest
// label); an object hangs up from the cell's bottom edge.
QRegion LowZoomPicture::differingPart(const ViewGeometry& g, const QRect& pixels) const {
    if (pixels.isEmpty()) return {};
    MapRenderer view(doc_, view_, libraries_);
    view.setGeometry(g);
    const VisibleWindow win = view.visibleWindow();
    // Cell corners from the picture's own renderer: its tables are made.
    const bool labels = view_.showAttribMarks || (view_.showDoors && view_.zoomRate >= 0.8);
    const PictureReach reach = ReachAt(libraries_, view_.zoomRate, labels);
    const int left = std::max(win.sx - 1, 0), top = std::max(win.sy - 1, 0);
    QRegion part;
    auto add = [&part, &pixels](const QRect& band) { part += band.intersected(pixels); };
    if (left > 0) add(QRect(QPoint(pixels.left(), pixels.top()),
                            QPoint(renderer_.cellLeft(left - 1) + reach.right() - 1, pixels.bottom())));
    if (top > 0)
        add(QRect(QPoint(pixels.left(), pixels.top()),
                  QPoint(pixels.right(), std::max(renderer_.cellTop(top - 1) + reach.down(), renderer_.cellTop(top)) - 1)));
    if (win.ex < lastDrawnColumn(g.paintWidth, view_.zoomRate))
        add(QRect(QPoint(renderer_.cellLeft(win.ex + 1), pixels.top()), pixels.bottomRight()));
    if (win.ey < lastDrawnRow(g.paintHeight, view_.zoomRate))
        add(QRect(QPoint(pixels.left(), std::min(renderer_.cellTop(win.ey + 1), renderer_.cellTop(win.ey + 2) - reach.objectHeight)),
                  pixels.bottomRight()));
    return part;
}

bool LowZoomPicture::paintView(QImage& canvas, const ViewGeometry& g, const QRect& area) {
    follow();
    if (image_.isNull() || g.paintWidth != image_.width() || g.paintHeight != image_.height()) return false;
    const QRect onCanvas = area.intersected(canvas.rect());
    const QRect pixels = onCanvas.translated(g.scrollX, g.scrollY).intersected(image_.rect());
    QPainter painter(&canvas);
    // Beside the paint box the full repaint leaves the canvas white.
    if (pixels.size() != onCanvas.size()) painter.fillRect(onCanvas, Qt::white);
    if (pixels.isEmpty()) return true;
    const QRegion differing = differingPart(g, pixels);
    for (const QRect& rect : QRegion(pixels).subtracted(differing)) {
        ensureTiles(rect);
        const size_t rowBytes = size_t(rect.width()) * 4;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            std::memcpy(canvas.scanLine(y - g.scrollY) + size_t(rect.left() - g.scrollX) * 4,
                        image_.constScanLine(y) + size_t(rect.left()) * 4, rowBytes);
    }
    if (differing.isEmpty()) return true;
    // Along the window's edges: the view's own drawing, cell by cell.
    MapRenderer view(doc_, view_, libraries_);
    view.setGeometry(g);
    for (const QRect& rect : differing) {
        painter.fillRect(rect.translated(-g.scrollX, -g.scrollY), Qt::white);
        view.paintArea(painter, rect);
    }
    return true;
}

} // namespace mapedit
