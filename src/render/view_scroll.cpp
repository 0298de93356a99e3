/*
 * Scrolls a rendered view picture in place. ScrollViewPicture shifts the kept pixels with
 * ShiftPixels, then gathers the uncovered strip and the screen reach of cells entering or leaving
 * the renderer's visible window. It repaints only that region and always leaves the renderer at
 * the target geometry.
 */
#include "render/view_scroll.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace mapedit {
namespace {

// Only the sizes are compared; two frames that can share pixels may differ in scroll position
// only.
bool sameFrame(const ViewGeometry& a, const ViewGeometry& b) {
    return a.windowWidth == b.windowWidth && a.windowHeight == b.windowHeight &&
           a.paintWidth == b.paintWidth && a.paintHeight == b.paintHeight;
}

// The cells in one window and not the other, as (at most four) bands:
// columns that enter or leave on either side over all rows of both windows,
// and rows likewise over all columns.
struct CellBand {
    int x0, y0, x1, y1;
};

// Each differing edge adds one band spanning both windows in the other direction, so bands may
// overlap. With a.sx 5 and b.sx 7, the left band covers columns 4 to 5.
std::vector<CellBand> changedBands(const VisibleWindow& a, const VisibleWindow& b) {
    const int left = std::min(a.sx, b.sx) - 1, right = std::max(a.ex, b.ex);
    const int top = std::min(a.sy, b.sy) - 1, bottom = std::max(a.ey, b.ey);
    std::vector<CellBand> bands;
    if (a.sx != b.sx) bands.push_back({left, top, std::max(a.sx, b.sx) - 2, bottom});
    if (a.ex != b.ex) bands.push_back({std::min(a.ex, b.ex) + 1, top, right, bottom});
    if (a.sy != b.sy) bands.push_back({left, top, right, std::max(a.sy, b.sy) - 2});
    if (a.ey != b.ey) bands.push_back({left, std::min(a.ey, b.ey) + 1, right, bottom});
    return bands;
}

} // namespace

void ShiftPixels(QImage& image, int dx, int dy) {
    const int w = image.width(), h = image.height();
    // A shift as large as the image leaves no pixel to keep, so nothing is moved.
    if (std::abs(dx) >= w || std::abs(dy) >= h) return;
    const qsizetype stride = image.bytesPerLine();
    const int bpp = image.depth() / 8;
    uchar* bits = image.bits();
    // Each row copies only the part that stays inside the image; memmove allows that span's source
    // and destination to overlap.
    const size_t rowBytes = size_t(w - std::abs(dx)) * size_t(bpp);
    const int srcX = dx < 0 ? -dx : 0, dstX = dx > 0 ? dx : 0;
    auto moveRow = [&](int y) {
        std::memmove(bits + (y + dy) * stride + dstX * bpp, bits + y * stride + srcX * bpp, rowBytes);
    };
    // Rows are walked away from the side they move to, so none is overwritten
    // before it has moved.
    if (dy > 0)
        for (int y = h - 1 - dy; y >= 0; --y) moveRow(y);
    else
        for (int y = -dy; y < h; ++y) moveRow(y);
}

QRegion ScrollViewPicture(QImage& canvas, MapRenderer& renderer, const ViewGeometry& to,
                          const ViewAreaPainter& paint) {
    const ViewGeometry from = renderer.geometry();
    const QRect whole = canvas.rect();
    const int dx = to.scrollX - from.scrollX, dy = to.scrollY - from.scrollY;
    QRegion dirty;
    if (!sameFrame(from, to) || std::abs(dx) >= whole.width() || std::abs(dy) >= whole.height()) {
        dirty = whole;
    } else {
        const VisibleWindow before = renderer.visibleWindow();
        // Content moves opposite to the scroll. Scrolling right by 10 on an 800-wide canvas moves
        // pixels 10 left and uncovers columns 790 to 799.
        ShiftPixels(canvas, -dx, -dy);
        dirty = QRegion(whole).subtracted(whole.translated(-dx, -dy));
        // The geometry is set before asking for the new visible window. The bands' reach is in map
        // pixels and is moved into canvas pixels by the new scroll.
        renderer.setGeometry(to);
        for (const CellBand& band : changedBands(before, renderer.visibleWindow()))
            dirty += renderer.cellsReach(band.x0, band.y0, band.x1, band.y1).translated(-to.scrollX, -to.scrollY);
        dirty &= whole;
    }
    renderer.setGeometry(to);
    if (dirty.isEmpty()) return dirty;
    if (paint) {
        for (const QRect& rect : dirty) paint(canvas, rect);
        return dirty;
    }
    QPainter painter(&canvas);
    for (const QRect& rect : dirty) {
        painter.fillRect(rect, Qt::white);
        // The canvas rectangle is turned back into map pixels for the renderer.
        renderer.paintArea(painter, rect.translated(to.scrollX, to.scrollY));
    }
    return dirty;
}

} // namespace mapedit
