/*
 * Shows a grid with a fixed number of columns and a settable number of rows inside a vertical
 * scroll area whose bar value is a pixel offset. Cells are spaced by their size plus the line
 * width. paintEvent draws only the rows that meet the viewport and hands each cell's contents to
 * the drawCell_ callback, clipped to the cell. Mouse presses and arrow keys all go through
 * clickCell, which clamps, stores the current cell, repaints and emits cellClicked. Any other key
 * is passed on as keyPressed.
 */
#include "app/palette_grid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstdint>

namespace mapedit {
namespace {

// Row counts come from library headers: products of them are taken in 64
// bits and kept within a pixel range where rectangles and sums of positions
// cannot overflow either.
constexpr int64_t kPixelLimit = int64_t(1) << 30;

// Clamps into ±2^30 before narrowing to int, so later pixel arithmetic on the result stays inside
// int.
int ClampPixels(int64_t pixels) {
    return int(std::clamp<int64_t>(pixels, -kPixelLimit, kPixelLimit));
}

} // namespace

PaletteGrid::PaletteGrid(int columns, int lineWidth, QWidget* parent)
    : QAbstractScrollArea(parent), columns_(columns), lineWidth_(lineWidth) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    // One scroll step moves one row, e.g. 33 pixels with a line width of 1.
    verticalScrollBar()->setSingleStep(pitchY());
}

void PaletteGrid::setRowCount(int rows) {
    // A negative row count is treated as an empty grid.
    rows_ = std::max(rows, 0);
    updateScrollBar();
    viewport()->update();
}

QRect PaletteGrid::cellRect(int col, int row) const {
    // The row's top is its pitch times its index, minus the scroll offset: row 3, pitch 33 and
    // offset 50 give y 49.
    return QRect(col * pitchX(),
                 ClampPixels(int64_t(row) * pitchY() - verticalScrollBar()->value()), kCellWidth,
                 kCellHeight);
}

void PaletteGrid::updateScrollBar() {
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // The range ends where the last row meets the viewport's bottom: 100 rows of pitch 33 in a
    // viewport 330 high give 3300 - 330 = 2970, and a grid shorter than the viewport gives 0.
    bar->setRange(0, std::max(0, ClampPixels(int64_t(rows_) * pitchY() - viewport()->height())));
}

void PaletteGrid::clickCell(int col, int row) {
    // With no rows nothing becomes current and no signal is sent.
    if (rows_ <= 0) return;
    col_ = std::clamp(col, 0, columns_ - 1);
    row_ = std::clamp(row, 0, rows_ - 1);
    viewport()->update();
    // The signal takes the row first, the reverse of this method's arguments.
    emit cellClicked(row_, col_);
}

void PaletteGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().brush(QPalette::Button));
    const int top = verticalScrollBar()->value();
    const int first = top / pitchY();
    // The last row is the one whose pitch slot holds the viewport's bottom pixel, capped at the
    // last real row: offset 49, height 330 and pitch 33 draw rows 1 to 11.
    const int last = int(std::min<int64_t>(rows_ - 1, (int64_t(top) + viewport()->height()) / pitchY()));
    for (int row = first; row <= last; ++row) {
        for (int col = 0; col < columns_; ++col) {
            const QRect cell = cellRect(col, row);
            const bool current = row == row_ && col == col_;
            painter.fillRect(cell, current ? palette().highlight() : QBrush(Qt::white));
            if (drawCell_) {
                // The clip stops a callback from drawing over its neighbours, and save/restore
                // keeps that clip from carrying over to the next cell.
                painter.save();
                painter.setClipRect(cell);
                drawCell_(painter, col, row, cell);
                painter.restore();
            }
        }
    }
}

void PaletteGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
}

void PaletteGrid::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const int col = pos.x() / pitchX();
    const int row = int((int64_t(pos.y()) + verticalScrollBar()->value()) / pitchY());
    // Presses right of the last column or below the last row select nothing.
    if (col >= columns_ || row >= rows_) return;
    clickCell(col, row);
}

void PaletteGrid::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up: clickCell(col_, row_ - 1); break;
    case Qt::Key_Down: clickCell(col_, row_ + 1); break;
    case Qt::Key_Left: clickCell(col_ - 1, row_); break;
    case Qt::Key_Right: clickCell(col_ + 1, row_); break;
    // Other keys skip the scroll adjustment below.
    default: emit keyPressed(event->key()); return;
    }
    const QRect cell = cellRect(col_, row_);
    // A current row above the view goes to the top; one whose bottom pixel (top + height - 1) lies
    // below the view is aligned with the viewport's bottom.
    if (cell.top() < 0) verticalScrollBar()->setValue(ClampPixels(int64_t(row_) * pitchY()));
    if (cell.bottom() >= viewport()->height())
        verticalScrollBar()->setValue(
            ClampPixels((int64_t(row_) + 1) * pitchY() - viewport()->height()));
}

} // namespace mapedit
