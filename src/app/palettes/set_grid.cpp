/*
 * Adapts the picture grid to a single column of rows flowing down, with drawn lines over the
 * Window colour. Row changes go through setCurrentRow, which clamps the row. clickRow also scrolls
 * the row into view and emits rowClicked with the clamped row.
 */
#include "app/palettes/set_grid.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace mapedit {

SetGrid::SetGrid(QWidget* parent)
    : PictureGrid(Shape{Flow::Down, QSize(kColWidth, kRowHeight), kLineWidth, true, QPalette::Window},
                  parent) {
    setFrameShape(QFrame::NoFrame);
}

void SetGrid::setDrawCell(DrawCell draw) {
    setDrawCellFunction([draw = std::move(draw)](QPainter& p, int, int row, const QRect& cell, bool) {
        if (draw) draw(p, row, cell);
    });
}

void SetGrid::setRowCount(int rows) {
    setCellCounts(1, std::max(rows, 0));
    // Re-clamps the current row, so a smaller count never leaves it past the last row.
    setCurrentRow(currentRow());
}

void SetGrid::setCurrentRow(int row) { setCurrentCell(0, clampedCell(0, row).y()); }

void SetGrid::clickRow(int row) {
    // An empty grid has no row to report.
    if (rowCount() <= 0) return;
    setCurrentRow(row);
    scrollToCurrent();
    emit rowClicked(currentRow());
}

void SetGrid::moveRow(int row) {
    // A key that cannot move the row (Up on the first) is no click.
    if (clampedCell(0, row).y() != currentRow()) clickRow(row);
}

int SetGrid::rowAt(const QPoint& pos) const {
    const auto cell = cellAt(pos);
    return cell ? cell->y() : -1;
}

void SetGrid::mousePressEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint());
    // Only the left button picks a row. A press below the last row (rowAt gives -1) does nothing.
    if (event->button() == Qt::LeftButton && row >= 0) clickRow(row);
}

void SetGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || row < 0) return;
    // The double click's own press may not have come through as a press.
    if (row != currentRow()) clickRow(row);
    // Emitted even when the row was already current, so a double click on the chosen row still
    // reaches the owner.
    emit rowDoubleClicked(row);
}

void SetGrid::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    // keyTarget gives a cell for each of these keys, and moveRow ignores a move that clamping
    // cancels.
    case Qt::Key_End: moveRow(keyTarget(event->key())->y()); break;
    // Left, Right and all other keys go to the owner together with their modifiers.
    default: emit keyPressed(event->key(), event->modifiers()); break;
    }
}

} // namespace mapedit
