/*
 * Sets up a one-row PictureGrid of 24 x 120 cells for the object editor's detail view and turns
 * mouse presses and Left, Right, Home and End into clickColumn calls. clickColumn clamps the
 * column, makes it current and emits columnClicked.
 */
#include "app/palettes/object_detail_grid.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace mapedit {

ObjectDetailGrid::ObjectDetailGrid(QWidget* parent)
    : PictureGrid(Shape{Flow::Across, QSize(kColWidth, kRowHeight), 1, false, QPalette::Button},
                  parent) {
    setFixedHeight(kGridHeight);
}

void ObjectDetailGrid::setDrawCell(DrawCell draw) {
    // Adapts the one-row callback to PictureGrid's form by dropping the row index; an empty
    // callback draws nothing.
    setDrawCellFunction([draw = std::move(draw)](QPainter& p, int col, int, const QRect& cell,
                                                 bool current) {
        if (draw) draw(p, col, cell, current);
    });
}

void ObjectDetailGrid::setColumnCount(int columns) {
    // Keeps at least one column, and pulls the current column back onto the last one when the
    // count shrinks.
    setCellCounts(std::max(columns, 1), 1);
    setCurrentCell(std::min(currentCol(), columnCount() - 1), 0);
}

void ObjectDetailGrid::clickColumn(int col) {
    setCurrentCell(clampedCell(col, 0).x(), 0);
    emit columnClicked(currentCol());
}

void ObjectDetailGrid::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const auto cell = cellAt(pos);
    // The cell lookup runs first, but a press at or below the 120-pixel row selects nothing.
    if (pos.y() >= kRowHeight || !cell) return; // the grid line below is no cell
    clickColumn(cell->x());
}

void ObjectDetailGrid::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End: clickColumn(keyTarget(event->key())->x()); break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    // Only the four handled keys reach this point; other keys returned above.
    showCurrent();
}

} // namespace mapedit
