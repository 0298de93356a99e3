/*
 * A scroll area that shows the session's paint box through a MapCanvas holding only the visible
 * part as pixels. The scroll bar values are the canvas origin. syncCanvas copies the viewport
 * size, origin and window size into the canvas before each draw. Scrolling and resizing mark a
 * full re-render that the next paintEvent performs. Partial redraws and the focus cursor draw into
 * the canvas and then schedule viewport updates. Mouse positions get the scroll offsets added, so
 * the session receives paint-box coordinates.
 */
#include "app/map_view.h"

#include "app/mouse_input.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace mapedit {

MapView::MapView(EditorSession& session, QWidget* parent)
    : QAbstractScrollArea(parent), session_(session), canvas_(session) {
    viewport()->setMouseTracking(true);
    // paintEvent fills every pixel itself with the dark background and the canvas, so Qt does not
    // need to erase first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
}

int MapView::scrollX() const { return horizontalScrollBar()->value(); }
int MapView::scrollY() const { return verticalScrollBar()->value(); }

QRect MapView::paintBoxOnViewport() const {
    // The box starts at (-scrollX, -scrollY) on the viewport. For example, a 500x400 box
    // unscrolled in an 800x600 viewport gives (0,0,500,400), and the rest stays dark.
    return QRect(-scrollX(), -scrollY(), session_.paintBoxWidth(), session_.paintBoxHeight())
        .intersected(viewport()->rect());
}

void MapView::paintBoxResized() {
    updateScrollBars();
    requestFullRepaint();
}

void MapView::setScrollSteps(int dx, int dy) {
    horizontalScrollBar()->setSingleStep(dx);
    verticalScrollBar()->setSingleStep(dy);
}

void MapView::updateScrollBars() {
    const QSize view = viewport()->size();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    h->setPageStep(view.width());
    v->setPageStep(view.height());
    // The range is the box size minus the view size, clamped at 0. A 2000-wide box in an 800-wide
    // viewport scrolls 0..1200; a narrower box gets 0..0.
    h->setRange(0, std::max(0, session_.paintBoxWidth() - view.width()));
    v->setRange(0, std::max(0, session_.paintBoxHeight() - view.height()));
}

void MapView::syncCanvas() {
    canvas_.setSize(viewport()->size());
    canvas_.setOrigin(scrollX(), scrollY());
    canvas_.setWindowSize(window()->frameGeometry().size());
}

void MapView::requestFullRepaint() {
    // The render waits for the next paintEvent, so several scrolls or resizes before it render
    // only once.
    fullRepaintPending_ = true;
    viewport()->update();
}

void MapView::renderAll() {
    syncCanvas();
    canvas_.repaintAll();
    fullRepaintPending_ = false;
}

void MapView::repaintMap() {
    renderAll();
    // Unlike requestFullRepaint, this renders immediately, and the update only shows the result.
    viewport()->update();
}

void MapView::redrawCells(int x0, int y0, int w, int h) {
    syncCanvas();
    canvas_.redrawCells(x0, y0, w, h);
    // Tall objects and door labels reach beyond their cells; showing the
    // whole canvas again is cheap next to drawing it.
    viewport()->update();
}

void MapView::redrawObject(int x, int y) {
    syncCanvas();
    canvas_.redrawObject(x, y);
    viewport()->update();
}

void MapView::drawFocus(int col, int row) {
    syncCanvas();
    for (const PixelRect& rect : session_.focusRects(col, row)) {
        // invertOutline returns the viewport area it changed; an empty result means nothing
        // visible changed, so no update is requested.
        const QRect touched = canvas_.invertOutline(rect);
        if (!touched.isEmpty()) viewport()->update(touched);
    }
}

void MapView::paintEvent(QPaintEvent* event) {
    // Drawn into the canvas that this paint event shows; asking for another
    // update from here would paint everything twice.
    if (fullRepaintPending_) renderAll();
    QPainter painter(viewport());
    const QRect area = event->rect();
    painter.fillRect(area, palette().brush(QPalette::Dark));
    const QRect box = paintBoxOnViewport().intersected(area);
    // The source rectangle equals the target, because canvas pixels sit at viewport coordinates.
    if (!box.isEmpty()) painter.drawImage(box.topLeft(), canvas_.image(), box);
}

void MapView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    requestFullRepaint();
}

// The canvas is re-rendered at the new origin rather than moving viewport pixels, so dx and dy are
// not needed.
void MapView::scrollContentsBy(int, int) { requestFullRepaint(); }

void MapView::mousePressEvent(QMouseEvent* event) {
    const std::optional<MouseButton> button = ButtonFrom(event->button());
    const QPoint pos = event->position().toPoint();
    // Buttons that ButtonFrom does not map, and clicks on the dark area outside the paint box, are
    // ignored.
    if (!button || !paintBoxOnViewport().contains(pos)) return;
    dragging_ = true;
    // Viewport coordinates plus scroll offsets give paint-box coordinates: a click at (10,10)
    // scrolled to (300,0) arrives as (310,10).
    session_.mapPaintMouseDown(*button, ShiftFrom(event->modifiers(), event->buttons()),
                               pos.x() + scrollX(), pos.y() + scrollY());
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // A release can go elsewhere (a modal dialog opened by the click).
    if (event->buttons() == Qt::NoButton) dragging_ = false;
    // Over the paint box, or dragging from it (then beyond its edges too,
    // which can give negative coordinates).
    if (!dragging_ && !paintBoxOnViewport().contains(pos)) return;
    session_.mapPaintMouseMove(ShiftFrom(event->modifiers(), event->buttons()),
                               pos.x() + scrollX(), pos.y() + scrollY());
}

void MapView::mouseReleaseEvent(QMouseEvent* event) {
    // Cleared only when no button remains held, so releasing one of two held buttons keeps the
    // drag going.
    if (event->buttons() == Qt::NoButton) dragging_ = false;
}

} // namespace mapedit
