/*
 * Draws an object composition onto an off-screen RGB32 surface that paintEvent copies to the
 * widget. repaintAll rebuilds it in layers: every cell's tile, then every object, then the mark
 * symbols when shown, then a grey centre cross; drawCell paints one cell over what is already
 * there. The cursor is a dotted cell outline XORed into the surface, and moveCursor erases it by
 * inverting the old outline again, so the pixels under it must not change between the two draws.
 * repaintAll therefore only forgets the cursor instead of erasing it.
 */
#include "app/object_editor/object_editor_canvas.h"

#include "core/images/library_set.h"
#include "core/map/map_grid.h"
#include "render/draw_zoom.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace mapedit {
namespace {

// Cells of sets read from files may lie anywhere: those far outside the
// surface are not drawn, so pixel coordinates always fit.
constexpr int64_t kFarAway = 1 << 20;

// Only pixels with an even x + y are flipped, giving a dotted line; the XOR mask leaves the top
// byte and flips the colour bytes, so flipping a pixel twice restores it.
void InvertPixel(QImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height() || (x + y) % 2 != 0) return;
    image.setPixel(x, y, image.pixel(x, y) ^ 0x00FFFFFFu);
}

} // namespace

// Corners belong to the top and bottom rows only, and a rectangle one pixel high or wide skips its
// second edge, so no pixel is flipped twice within one call and two calls cancel out.
void InvertFocusRect(QImage& image, const QRect& rect) {
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    for (int x = l; x <= r; ++x) {
        InvertPixel(image, x, t);
        if (b != t) InvertPixel(image, x, b);
    }
    for (int y = t + 1; y < b; ++y) {
        InvertPixel(image, l, y);
        if (r != l) InvertPixel(image, r, y);
    }
}

// Mouse tracking delivers moves with no button held, so the cursor follows the pointer; paintEvent
// covers the widget with the surface, which resizeEvent sizes to the widget.
ObjectEditorCanvas::ObjectEditorCanvas(LibrarySet& libraries, const ObjectComposition& composition,
                                       QWidget* parent)
    : QWidget(parent), libraries_(libraries), composition_(composition) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The corner is checked against kFarAway on both axes before it is narrowed to int.
bool ObjectEditorCanvas::cellCorner(int32_t x, int32_t y, int& left, int& top) const {
    const auto [l, t] = CellOrigin(x, y, width(), height());
    if (l < -kFarAway || l > kFarAway || t < -kFarAway || t > kFarAway) return false;
    left = int(l);
    top = int(t);
    return true;
}

void ObjectEditorCanvas::drawTile(QPainter& painter, const ObjSetCell& cell) {
    int left = 0, top = 0;
    // A negative tile index means the cell has no tile.
    if (cell.tileImage >= 0 && cellCorner(cell.x, cell.y, left, top))
        DrawZoom(painter, libraries_.tiles(), left, top, cell.tileImage, 1.0);
}

void ObjectEditorCanvas::drawObject(QPainter& painter, const ObjSetCell& cell, int32_t object) {
    int left = 0, top = 0;
    if (object < 0 || !cellCorner(cell.x, cell.y, left, top)) return;
    // A library that objectLibrary does not give is skipped; object % kObjectMultiplier picks the
    // picture inside it.
    if (ImageLibrary* lib = libraries_.objectLibrary(object))
        DrawZoomTransparent(painter, *lib, left, top + kComposeCellH, object % kObjectMultiplier, 1.0,
                            false);
}

void ObjectEditorCanvas::drawMarkSymbols(QPainter& painter, const ObjSetCell& cell) {
    int left = 0, top = 0;
    if (!cellCorner(cell.x, cell.y, left, top)) return;
    const int bottom = top + kComposeCellH;
    ImageLibrary& symbols = libraries_.smallTiles();
    if (cell.marks & kSetFrontMark)
        DrawZoomTransparent(painter, symbols, left, bottom, kFrontMarkSymbol, 1.0, false);
    if (cell.marks & kSetBackMark)
        DrawZoomTransparent(painter, symbols, left, bottom, kBackMarkSymbol, 1.0, false);
    if (cell.light != 0) DrawZoomTransparent(painter, symbols, left, bottom, kLightSymbol, 1.0, false);
    if (cell.door != 0) {
        painter.setPen(Qt::black);
        painter.drawText(QRect(left + 10, bottom - 28, 200, 40), Qt::AlignLeft | Qt::AlignTop,
                         QString::fromStdString(DoorCaption(cell)));
    }
}

void ObjectEditorCanvas::repaintAll() {
    // The old cursor pixels vanish with the surface; clearing the flag keeps eraseCursor from
    // inverting a fresh outline into the new picture.
    cursorShown_ = false;
    // A widget of zero width or height still gets a 1 x 1 surface.
    const QSize size(std::max(width(), 1), std::max(height(), 1));
    if (surface_.size() != size) surface_ = QImage(size, QImage::Format_RGB32);
    surface_.fill(Qt::white);
    QPainter painter(&surface_);
    painter.setFont(font());
    const ObjectSet& cells = composition_.cells();
    // All tiles are drawn before any object, so no tile covers an object drawn for an earlier
    // cell.
    for (const ObjSetCell& c : cells) drawTile(painter, c);
    for (size_t i = 0; i < cells.size(); ++i)
        drawObject(painter, cells[i], doorTest_ ? DoorTestObject(cells, i) : cells[i].objectNum);
    if (showMarks_)
        for (const ObjSetCell& c : cells) drawMarkSymbols(painter, c);
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(0, height() / 2, width(), height() / 2);
    painter.drawLine(width() / 2, 0, width() / 2, height());
    update();
}

void ObjectEditorCanvas::drawCell(int32_t x, int32_t y) {
    const ObjSetCell* cell = composition_.findCell(x, y);
    // Before the first repaintAll the surface is null, and a position with no cell keeps its old
    // pixels.
    if (!cell || surface_.isNull()) return;
    QPainter painter(&surface_);
    drawTile(painter, *cell);
    // The stored object is drawn here even while Door Test is on.
    drawObject(painter, *cell, cell->objectNum);
    // The marks show whatever "显示标识" says; one switched off stays until
    // the next full repaint.
    int left = 0, top = 0;
    if (cellCorner(x, y, left, top)) {
        ImageLibrary& symbols = libraries_.smallTiles();
        if (cell->marks & kSetBackMark)
            DrawZoomTransparent(painter, symbols, left, top + kComposeCellH, kBackMarkSymbol, 1.0, false);
        if (cell->marks & kSetFrontMark)
            DrawZoomTransparent(painter, symbols, left, top + kComposeCellH, kFrontMarkSymbol, 1.0, false);
    }
    update();
}

void ObjectEditorCanvas::drawCursor(QPoint point) {
    // The cell is reported even when it cannot be drawn, so listeners see the pointer's cell
    // before the first full repaint.
    const auto [col, row] = PointToCell(point.x(), point.y(), width(), height());
    emit cursorDrawn(col, row);
    int left = 0, top = 0;
    if (surface_.isNull() || !cellCorner(col, row, left, top)) return;
    InvertFocusRect(surface_, QRect(left, top, kComposeCellW, kComposeCellH));
    update();
}

void ObjectEditorCanvas::eraseCursor() {
    if (!cursorShown_) return;
    // Drawing at the old point again inverts the same pixels back; it also emits cursorDrawn for
    // the old cell, which moveCursor's next draw follows with the new one.
    drawCursor(cursor_);
    cursorShown_ = false;
}

void ObjectEditorCanvas::moveCursor(QPoint point) {
    eraseCursor();
    cursor_ = point;
    drawCursor(point);
    cursorShown_ = true;
}

void ObjectEditorCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, surface_);
}

void ObjectEditorCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Each resize rebuilds the whole surface at the new size, which also drops the cursor.
    repaintAll();
}

void ObjectEditorCanvas::mousePressEvent(QMouseEvent* event) {
    // Presses are only reported; the receiver decides what they change.
    emit pressed(event->position().toPoint(), event->modifiers());
}

void ObjectEditorCanvas::mouseMoveEvent(QMouseEvent* event) { moveCursor(event->position().toPoint()); }

} // namespace mapedit
