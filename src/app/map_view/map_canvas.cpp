#include "app/map_view/map_canvas.h"

#include "render/low_zoom_picture.h"
#include "render/map_renderer.h"
#include "render/view_scroll.h"

#include <QPainter>

#include <algorithm>

namespace mapedit {

MapCanvas::MapCanvas(EditorSession& session)
    : session_(session),
      renderer_(std::make_unique<MapRenderer>(session.doc(), session.view(), session.libraries())),
      lowZoom_(std::make_unique<LowZoomPicture>(session.doc(), session.view(), session.libraries())) {}

MapCanvas::~MapCanvas() = default;

void MapCanvas::setSize(QSize size) {
    size = size.expandedTo(QSize(1, 1));
    if (image_.size() == size) return;
    image_ = QImage(size, QImage::Format_RGB32);
    image_.fill(Qt::white);
}

void MapCanvas::setOrigin(int x, int y) {
    originX_ = x;
    originY_ = y;
}

ViewGeometry MapCanvas::geometryAt(int x, int y) const {
    return {x, y, windowSize_.width(), windowSize_.height(), session_.paintBoxWidth(), session_.paintBoxHeight()};
}

void MapCanvas::prepare() { renderer_->setGeometry(geometryAt(originX_, originY_)); }

void MapCanvas::repaintAll() {
    prepare();
    // A full repaint follows open, undo and shift, which say nothing of the
    // cells they changed.
    lowZoom_->mapChanged();
    if (!lowZoom_->paintView(image_, renderer_->geometry(), image_.rect())) {
        image_.fill(Qt::white);
        QPainter painter(&image_);
        renderer_->mapPaintPaint(painter);
    }
    session_.mapRepainted();
}

void MapCanvas::cellsChanged(int x0, int y0, int x1, int y1) { lowZoom_->cellsChanged(x0, y0, x1, y1); }

void MapCanvas::redrawCells(int x0, int y0, int w, int h) {
    prepare();
    QPainter painter(&image_);
    renderer_->redrawCells(painter, x0, y0, w, h);
}

void MapCanvas::redrawObject(int x, int y) {
    prepare();
    QPainter painter(&image_);
    renderer_->redrawObject(painter, x, y);
}

QRect MapCanvas::cellsReach(int x0, int y0, int x1, int y1) {
    prepare();
    return renderer_->cellsReach(x0, y0, x1, y1);
}

void MapCanvas::repaintArea(const QRect& area) {
    const QRect onCanvas = area.translated(-originX_, -originY_).intersected(image_.rect());
    if (onCanvas.isEmpty()) return;
    prepare();
    if (lowZoom_->paintView(image_, renderer_->geometry(), onCanvas)) return;
    QPainter painter(&image_);
    painter.fillRect(onCanvas, Qt::white);
    renderer_->paintArea(painter, onCanvas.translated(originX_, originY_));
}

QRegion MapCanvas::scrollTo(int x, int y) {
    // From the geometry the picture was last drawn with; a window or paint box
    // of another size since then means drawing it all. What the move
    // uncovers comes from the low-zoom picture where one is kept.
    const ViewGeometry to = geometryAt(x, y);
    setOrigin(x, y);
    if (!lowZoom_->kept()) return ScrollViewPicture(image_, *renderer_, to);
    return ScrollViewPicture(image_, *renderer_, to, [this, &to](QImage& canvas, const QRect& area) {
        if (lowZoom_->paintView(canvas, to, area)) return;
        QPainter painter(&canvas);
        painter.fillRect(area, Qt::white);
        renderer_->paintArea(painter, area.translated(to.scrollX, to.scrollY));
    });
}

void MapCanvas::invertPixel(int x, int y) {
    // Every other pixel, fixed to the paint box so that scrolling keeps the dots.
    if (((x + y) & 1) != 0) return;
    const int cx = x - originX_, cy = y - originY_;
    if (cx < 0 || cy < 0 || cx >= image_.width() || cy >= image_.height()) return;
    auto* line = reinterpret_cast<QRgb*>(image_.scanLine(cy));
    line[cx] ^= 0x00FFFFFFu;
}

QRect MapCanvas::invertOutline(const PixelRect& r) {
    if (r.right <= r.left || r.bottom <= r.top) return {};
    const QRect visible = QRect(r.left - originX_, r.top - originY_, r.right - r.left,
                                r.bottom - r.top)
                              .intersected(image_.rect());
    if (visible.isEmpty()) return {};
    // Each pixel of the outline is inverted exactly once, also for outlines
    // one pixel wide or high; only the visible stretch of each edge is walked.
    const int x0 = visible.left() + originX_, x1 = visible.right() + originX_;
    const int y0 = visible.top() + originY_, y1 = visible.bottom() + originY_;
    for (int x = x0; x <= x1; ++x) {
        invertPixel(x, r.top);
        if (r.bottom - 1 != r.top) invertPixel(x, r.bottom - 1);
    }
    for (int y = std::max(y0, r.top + 1); y <= std::min(y1, r.bottom - 2); ++y) {
        invertPixel(r.left, y);
        if (r.right - 1 != r.left) invertPixel(r.right - 1, y);
    }
    return visible;
}

} // namespace mapedit
