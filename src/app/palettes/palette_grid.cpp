/*
 * Adapts the shared picture grid to the tile palettes: cells of 48 x 32 flow downward over the
 * Button colour, no lines are drawn between them, and the column count is fixed. Every mouse press
 * or arrow move goes through clickCell, which clamps the cell, makes it current and reports it as
 * cellClicked(row, col).
 */
#include "app/palettes/palette_grid.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace mapedit {

PaletteGrid::PaletteGrid(int columns, int lineWidth, QWidget* parent)
    : PictureGrid(Shape{Flow::Down, QSize(kCellWidth, kCellHeight), lineWidth, false, QPalette::Button},
                  parent) {
    // The grid starts with one row; the owning palette sets the real count with setRowCount.
    setCellCounts(columns, 1);
}

void PaletteGrid::setDrawCell(DrawCell draw) {
    setDrawCellFunction([draw = std::move(draw)](QPainter& p, int col, int row, const QRect& cell, bool) {
        if (draw) draw(p, col, row, cell);
    });
}

void PaletteGrid::setRowCount(int rows) { setCellCounts(columnCount(), std::max(rows, 0)); }

void PaletteGrid::clickCell(int col, int row) {
    // An empty grid has no cell to report, although clampedCell would still give (0, 0) there.
    if (rowCount() <= 0) return;
    const QPoint cell = clampedCell(col, row);
    setCurrentCell(cell.x(), cell.y());
    emit cellClicked(cell.y(), cell.x());
}

void PaletteGrid::mousePressEvent(QMouseEvent* event) {
    if (const auto cell = cellAt(event->position().toPoint())) clickCell(cell->x(), cell->y());
}

void PaletteGrid::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool arrow = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left ||
                       key == Qt::Key_Right;
    if (!arrow) {
        emit keyPressed(key);
        return;
    }
    // keyTarget gives a cell for each of the four arrows. Page keys, Home, End and all other keys
    // go to the owner instead.
    const QPoint target = *keyTarget(key);
    clickCell(target.x(), target.y());
    scrollToCurrent();
}

} // namespace mapedit
