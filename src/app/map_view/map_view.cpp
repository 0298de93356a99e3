#include "app/map_view/map_view.h"

#include "app/map_view/grid_lines.h"
#include "app/widgets/mouse_input.h"
#include "core/util/zoom_math.h"

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QScrollBar>

namespace mapedit {

MapView::MapView(EditorSession& session, QWidget* parent)
    : QAbstractScrollArea(parent), session_(session), canvas_(session), overlay_(session) {
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    // Until the first zoom sets them: four cells, as every zoom does.
    const long double zoom = session_.view().zoomRate;
    setScrollSteps(int(RoundHalfEven(192 * zoom)), int(RoundHalfEven(128 * zoom)));
}

int MapView::scrollX() const { return horizontalScrollBar()->value(); }
int MapView::scrollY() const { return verticalScrollBar()->value(); }

QRect MapView::paintBoxOnViewport() const {
    return QRect(-scrollX(), -scrollY(), session_.paintBoxWidth(), session_.paintBoxHeight())
        .intersected(viewport()->rect());
}

void MapView::centerOn(QPointF point) {
    horizontalScrollBar()->setValue(qRound(point.x() - viewport()->width() / 2.0));
    verticalScrollBar()->setValue(qRound(point.y() - viewport()->height() / 2.0));
}

void MapView::showCell(int col, int row) {
    const double zoom = session_.view().zoomRate;
    centerOn(QPointF((col + 0.5) * 48 * zoom, (row + 0.5) * 32 * zoom));
    shownCell_ = QPoint(col, row);
    viewport()->update();
}

void MapView::paintBoxResized() {
    // Before the new ranges move the scroll bars: nothing of the old picture
    // is worth keeping.
    requestFullRepaint();
    overlay_.viewChanged();
    updateScrollBars();
    keepAnchorUnderMouse();
    emit viewMoved();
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
    h->setRange(0, std::max(0, session_.paintBoxWidth() - view.width()));
    v->setRange(0, std::max(0, session_.paintBoxHeight() - view.height()));
}

void MapView::syncCanvas() {
    canvas_.setSize(viewport()->size());
    canvas_.setOrigin(scrollX(), scrollY());
    canvas_.setWindowSize(window()->frameGeometry().size());
}

void MapView::requestFullRepaint() {
    fullRepaintPending_ = true;
    viewport()->update();
}

void MapView::renderAll() {
    syncCanvas();
    shownCursors_.clear();
    canvas_.repaintAll();
    fullRepaintPending_ = false;
    pendingTouchUp_.reset();
}

void MapView::repaintMap() {
    overlay_.viewChanged(); // the layer switches may have changed the preview
    renderAll();
    viewport()->update();
    emit mapRepaintRequested();
}

void MapView::redrawCells(int x0, int y0, int w, int h) {
    syncCanvas();
    canvas_.redrawCells(x0, y0, w, h);
    // The cell redraw puts big tiles over the objects standing on these cells
    // and, for a small tile's cell, over its neighbours' small tiles: once the
    // edit is over, what it touched gets the full repaint's pixels back.
    noteTouched(x0, y0, x0 + w, y0 + h);
    // Tall objects and door labels reach beyond their cells; showing the
    // whole canvas again is cheap next to drawing it.
    viewport()->update();
    emit cellsRedrawn(x0, y0, x0 + w, y0 + h);
}

void MapView::redrawObject(int x, int y) {
    syncCanvas();
    canvas_.redrawObject(x, y);
    // Drawn over the objects of the rows below, which a full repaint draws later.
    noteTouched(x, y, x, y);
    viewport()->update();
    emit cellsRedrawn(x, y, x, y);
}

void MapView::cellsChanged(int x0, int y0, int x1, int y1) {
    // Many tools redraw nothing, or not all they wrote: what changed is
    // shown now, as a full repaint draws it. A full repaint on its way
    // covers it anyway.
    if (!fullRepaintPending_) {
        syncCanvas();
        noteTouched(x0, y0, x1, y1);
        touchUpAfterEdit();
    }
    emit cellsRedrawn(x0, y0, x1, y1);
}

// Kept in cells: a fill sends a request per block, and the pixels they reach
// are worked out once, when the edit is over.
void MapView::noteTouched(int x0, int y0, int x1, int y1) {
    canvas_.cellsChanged(x0, y0, x1, y1);
    if (!pendingTouchUp_)
        pendingTouchUp_ = CellRange{x0, y0, x1, y1};
    else
        pendingTouchUp_ = CellRange{std::min(pendingTouchUp_->x0, x0), std::min(pendingTouchUp_->y0, y0),
                                    std::max(pendingTouchUp_->x1, x1), std::max(pendingTouchUp_->y1, y1)};
}

QImage MapView::pictureWithoutCursor() {
    invertShownCursors();
    QImage picture = canvas_.image().copy();
    invertShownCursors();
    return picture;
}

void MapView::setGridShown(bool on) {
    if (gridShown_ == on) return;
    gridShown_ = on;
    viewport()->update();
}

void MapView::drawFocus(int col, int row) {
    syncCanvas();
    const std::vector<PixelRect> rects = session_.focusRects(col, row);
    for (const PixelRect& rect : rects) {
        const QRect touched = canvas_.invertOutline(rect);
        if (!touched.isEmpty()) viewport()->update(touched);
    }
    const auto same = std::find(shownCursors_.begin(), shownCursors_.end(), rects);
    if (same != shownCursors_.end())
        shownCursors_.erase(same);
    else
        shownCursors_.push_back(rects);
}

void MapView::touchUpAfterEdit(bool showNow) {
    if (!pendingTouchUp_) return;
    const CellRange cells = *pendingTouchUp_;
    pendingTouchUp_.reset();
    // The XOR cursor comes off and goes back on, so that erasing it later
    // still restores the pixels underneath.
    invertShownCursors();
    canvas_.repaintArea(canvas_.cellsReach(cells.x0, cells.y0, cells.x1, cells.y1));
    invertShownCursors();
    if (showNow) viewport()->update();
}

void MapView::invertShownCursors() {
    for (const std::vector<PixelRect>& rects : shownCursors_)
        for (const PixelRect& rect : rects) canvas_.invertOutline(rect);
}

void MapView::eraseCursor() {
    invertShownCursors();
    shownCursors_.clear();
}

void MapView::paintEvent(QPaintEvent* event) {
    // Drawn into the canvas that this paint event shows; asking for another
    // update from here would paint everything twice.
    if (fullRepaintPending_) renderAll();
    touchUpAfterEdit(false); // this paint shows it
    QPainter painter(viewport());
    const QRect area = event->rect();
    const QRect box = paintBoxOnViewport().intersected(area);
    // Only beside the paint box: the canvas covers the rest.
    for (const QRect& beside : QRegion(area).subtracted(box)) painter.fillRect(beside, palette().brush(QPalette::Dark));
    if (box.isEmpty()) return;
    painter.drawImage(box.topLeft(), canvas_.image(), box);
    if (gridShown_)
        DrawGridLines(painter, box, QPoint(scrollX(), scrollY()), session_.view().zoomRate,
                      session_.doc().width, session_.doc().height);
    overlay_.paint(painter, box, QPoint(scrollX(), scrollY()), paintBoxOnViewport());
    if (shownCell_) paintShownCell(painter);
}

// A frame a little larger than the cell, so that it shows at every zoom.
void MapView::paintShownCell(QPainter& painter) {
    const double zoom = session_.view().zoomRate;
    const QRectF cell(shownCell_->x() * 48 * zoom - scrollX(), shownCell_->y() * 32 * zoom - scrollY(), 48 * zoom,
                      32 * zoom);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255), 4));
    painter.drawRect(cell.adjusted(-3, -3, 3, 3));
    painter.setPen(QPen(QColor(220, 30, 30), 2));
    painter.drawRect(cell.adjusted(-3, -3, 3, 3));
    painter.restore();
}

void MapView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    requestFullRepaint();
    emit viewMoved();
}

void MapView::scrollContentsBy(int, int) {
    emit viewMoved();
    if (fullRepaintPending_ || canvas_.image().size() != viewport()->size()) {
        requestFullRepaint();
    } else {
        // The cursor would move with the pixels; like a full repaint, the
        // scroll leaves the canvas without it.
        eraseCursor();
        session_.mapRepainted();
        canvas_.setWindowSize(window()->frameGeometry().size());
        canvas_.scrollTo(scrollX(), scrollY());
        viewport()->update();
    }
    followMouse();
}

void MapView::followMouse() {
    if (!mousePos_ || !paintBoxOnViewport().contains(*mousePos_)) return;
    const QPoint pos = *mousePos_;
    if (regionToolHasMouse()) {
        const auto [col, row] = session_.regionTool().cellAt(pos.x() + scrollX(), pos.y() + scrollY());
        session_.regionTool().move(ShiftFrom(QApplication::keyboardModifiers(), Qt::NoButton), col, row);
        regionToolChanged();
        emit cellHovered(col, row);
        return;
    }
    session_.mapPaintMouseMove(ShiftFrom(QApplication::keyboardModifiers(), Qt::NoButton), pos.x() + scrollX(),
                               pos.y() + scrollY());
    touchUpAfterEdit();
    const auto [col, row] = session_.mouseToCell(pos.x() + scrollX(), pos.y() + scrollY());
    emit cellHovered(col, row);
}

bool MapView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Leave) mousePos_.reset();
    return QAbstractScrollArea::viewportEvent(event);
}

// --- Wheel --------------------------------------------------------------------

void MapView::wheelEvent(QWheelEvent* event) {
    mousePos_ = event->position().toPoint();
    if (event->modifiers().testFlag(Qt::ControlModifier))
        zoomByWheel(event);
    else
        scrollByWheel(event);
    event->accept();
}

void MapView::scrollByWheel(QWheelEvent* event) {
    // Touchpads tell pixels; wheels tell eighths of a degree, 120 a notch.
    const bool inPixels = !event->pixelDelta().isNull();
    QPoint turn = inPixels ? event->pixelDelta() : event->angleDelta();
    // Shift turns a plain wheel sideways (some platforms already did).
    if (event->modifiers().testFlag(Qt::ShiftModifier) && turn.x() == 0) turn = QPoint(turn.y(), 0);
    QPointF pixels(turn);
    if (!inPixels) {
        const qreal lines = QApplication::wheelScrollLines() / 120.0;
        pixels = QPointF(turn.x() * lines * horizontalScrollBar()->singleStep(),
                         turn.y() * lines * verticalScrollBar()->singleStep());
    }
    scrollRest_ += pixels;
    const int dx = int(scrollRest_.x()), dy = int(scrollRest_.y());
    scrollRest_ -= QPointF(dx, dy);
    // Turning the wheel away from you shows what lies above (or left).
    if (dx) horizontalScrollBar()->setValue(scrollX() - dx);
    if (dy) verticalScrollBar()->setValue(scrollY() - dy);
}

void MapView::zoomByWheel(QWheelEvent* event) {
    zoomAngle_ += event->angleDelta();
    const int notches = zoomAngle_.y() / 120;
    if (notches == 0) return;
    zoomAngle_.ry() -= notches * 120;
    for (int i = 0; i < std::abs(notches); ++i) {
        const QPointF pos = event->position();
        const double zoom = session_.view().zoomRate;
        zoomAnchor_ = ZoomAnchor{pos, QPointF((pos.x() + scrollX()) / (48 * zoom), (pos.y() + scrollY()) / (32 * zoom))};
        // Away from you enlarges, as "Z" does; towards you shrinks, as "z".
        if (notches > 0)
            session_.zoomOut();
        else
            session_.zoomIn();
        zoomAnchor_.reset();
    }
}

void MapView::keepAnchorUnderMouse() {
    if (!zoomAnchor_) return;
    const double zoom = session_.view().zoomRate;
    horizontalScrollBar()->setValue(qRound(zoomAnchor_->cell.x() * 48 * zoom - zoomAnchor_->viewport.x()));
    verticalScrollBar()->setValue(qRound(zoomAnchor_->cell.y() * 32 * zoom - zoomAnchor_->viewport.y()));
}

// --- Panning by hand --------------------------------------------------------

bool MapView::startPan(QMouseEvent* event) {
    const bool middle = event->button() == Qt::MiddleButton && session_.middleButtonFree();
    const bool space = event->button() == Qt::LeftButton && spaceHeld_;
    if (pan_ || (!middle && !space)) return false;
    pan_ = Pan{event->button(), event->globalPosition(), QPoint(scrollX(), scrollY())};
    if (!cursorBeforeHand_) cursorBeforeHand_ = viewport()->cursor();
    viewport()->setCursor(Qt::ClosedHandCursor);
    return true;
}

void MapView::endPan() {
    pan_.reset();
    showSpaceHeld(spaceHeld_);
}

void MapView::showSpaceHeld(bool held) {
    if (held || pan_) {
        if (!cursorBeforeHand_) cursorBeforeHand_ = viewport()->cursor();
        viewport()->setCursor(pan_ ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
    } else if (cursorBeforeHand_) {
        viewport()->setCursor(*cursorBeforeHand_);
        cursorBeforeHand_.reset();
    }
}

void MapView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        if (!event->isAutoRepeat()) showSpaceHeld(spaceHeld_ = true);
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void MapView::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) {
        if (!event->isAutoRepeat()) showSpaceHeld(spaceHeld_ = false);
        event->accept();
        return;
    }
    QAbstractScrollArea::keyReleaseEvent(event);
}

void MapView::focusOutEvent(QFocusEvent* event) {
    // The release of Space may go to another window.
    if (spaceHeld_) showSpaceHeld(spaceHeld_ = false);
    QAbstractScrollArea::focusOutEvent(event);
}

void MapView::mousePressEvent(QMouseEvent* event) {
    if (startPan(event)) return;
    if (shownCell_) {
        shownCell_.reset();
        viewport()->update();
    }
    const std::optional<MouseButton> button = ButtonFrom(event->button());
    const QPoint pos = event->position().toPoint();
    mousePos_ = pos;
    const bool onMap = paintBoxOnViewport().contains(pos);
    const auto [col, row] = session_.mouseToCell(pos.x() + scrollX(), pos.y() + scrollY());
    if (regionToolHasMouse()) {
        regionMouse(event);
        if (onMap) emit cellPressed(col, row);
        return;
    }
    if (!button || !onMap) return;
    dragging_ = true;
    session_.mapPaintMouseDown(*button, ShiftFrom(event->modifiers(), event->buttons()),
                               pos.x() + scrollX(), pos.y() + scrollY());
    touchUpAfterEdit();
    emit cellPressed(col, row);
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    mousePos_ = pos;
    if (pan_) {
        if (!(event->buttons() & pan_->button)) return endPan(); // released elsewhere
        const QPointF moved = event->globalPosition() - pan_->from;
        horizontalScrollBar()->setValue(pan_->scroll.x() - qRound(moved.x()));
        verticalScrollBar()->setValue(pan_->scroll.y() - qRound(moved.y()));
        return;
    }
    // A release can go elsewhere (a modal dialog opened by the click).
    if (event->buttons() == Qt::NoButton) dragging_ = false;
    if (regionToolHasMouse()) return regionMouse(event);
    // Over the paint box, or dragging from it (then beyond its edges too,
    // which can give negative coordinates).
    if (!dragging_ && !paintBoxOnViewport().contains(pos)) return;
    session_.mapPaintMouseMove(ShiftFrom(event->modifiers(), event->buttons()),
                               pos.x() + scrollX(), pos.y() + scrollY());
    touchUpAfterEdit();
    const auto [col, row] = session_.mouseToCell(pos.x() + scrollX(), pos.y() + scrollY());
    emit cellHovered(col, row);
}

void MapView::mouseReleaseEvent(QMouseEvent* event) {
    if (pan_) {
        if (event->button() == pan_->button) endPan();
        return; // a pan is no stroke
    }
    if (event->buttons() == Qt::NoButton) {
        dragging_ = false;
        session_.mapPaintMouseUp(); // the stroke is one History row
    }
    if (regionToolHasMouse()) regionMouse(event);
}

void MapView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (regionToolHasMouse())
        regionMouse(event);
    else
        QAbstractScrollArea::mouseDoubleClickEvent(event); // a second press, as before
}

// --- Regions ------------------------------------------------------------------

// Anywhere on the viewport: a drag may go past the paint box, and a click
// beside the map empties the selection.
void MapView::regionMouse(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    RegionTool& tool = session_.regionTool();
    const auto [col, row] = tool.cellAt(pos.x() + scrollX(), pos.y() + scrollY());
    const std::optional<MouseButton> button = ButtonFrom(event->button());
    const ShiftState shift = ShiftFrom(event->modifiers(), event->buttons());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (button) tool.press(*button, shift, col, row);
        break;
    case QEvent::MouseButtonDblClick:
        if (button) tool.doubleClick(*button, shift, col, row);
        break;
    case QEvent::MouseButtonRelease:
        if (event->button() == Qt::LeftButton) tool.release(col, row);
        break;
    default:
        tool.move(shift, col, row);
        emit cellHovered(col, row);
        break;
    }
    touchUpAfterEdit();
    regionToolChanged();
}

void MapView::updatePaintBoxArea(const QRegion& paintBoxPixels) {
    if (!paintBoxPixels.isEmpty()) viewport()->update(paintBoxPixels.translated(-scrollX(), -scrollY()));
}

void MapView::selectionChanged() { updatePaintBoxArea(overlay_.selectionChanged()); }

void MapView::regionToolChanged() {
    RegionTool& tool = session_.regionTool();
    // A paste started from the keyboard shows at once under the mouse.
    if (tool.mode() == RegionToolMode::Paste && !tool.previewBox() && mousePos_ &&
        viewport()->rect().contains(*mousePos_)) {
        const auto [col, row] = tool.cellAt(mousePos_->x() + scrollX(), mousePos_->y() + scrollY());
        tool.move(ShiftState{}, col, row);
    }
    updatePaintBoxArea(overlay_.toolChanged());
}

} // namespace mapedit
