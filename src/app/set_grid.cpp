/*
 * A one-column scrollable list of fixed-size cells with one current row, whose cell contents come
 * from an owner-supplied callback. Every row takes kPitch pixels (the cell plus its grid line), so
 * the scroll bar value, cellRect and rowAt all convert between rows and pixels by that pitch.
 * Mouse presses, double clicks and navigation keys all end in clickRow, which keeps the current
 * row on the grid, scrolls it into view and emits rowClicked. Keys that are not handled go out
 * through keyPressed.
 */
#include "app/set_grid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace mapedit {

SetGrid::SetGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // One arrow step on the scroll bar moves by exactly one row and its line.
    verticalScrollBar()->setSingleStep(kPitch);
}

void SetGrid::setRowCount(int rows) {
    rows_ = std::max(rows, 0);
    // With zero rows the current row stays 0, and clickRow then reports nothing.
    row_ = std::clamp(row_, 0, std::max(rows_ - 1, 0));
    updateScrollBar();
    viewport()->update();
}

void SetGrid::setCurrentRow(int row) {
    row_ = std::clamp(row, 0, std::max(rows_ - 1, 0));
    viewport()->update();
}

QRect SetGrid::cellRect(int row) const {
    // Example: row 3 with the bar at 150 starts at 3*101-150 = 153.
    return QRect(0, row * kPitch - verticalScrollBar()->value(), kColWidth, kRowHeight);
}

void SetGrid::clickRow(int row) {
    if (rows_ <= 0) return;
    setCurrentRow(row);
    scrollToCurrent();
    // Emits the clamped row_, not the argument, so an out-of-range row is reported as the nearest
    // real one.
    emit rowClicked(row_);
}

void SetGrid::moveRow(int row) {
    // A key that cannot move the row (Up on the first) is no click.
    if (std::clamp(row, 0, std::max(rows_ - 1, 0)) != row_) clickRow(row);
}

int SetGrid::rowAt(const QPoint& pos) const {
    // Points on or to the right of the column's grid line hit no row.
    if (pos.x() >= kColWidth + kLineWidth) return -1;
    // Example: y 50 with the bar at 150 gives (50+150)/101 = row 1.
    const int row = (pos.y() + verticalScrollBar()->value()) / kPitch;
    return row < rows_ ? row : -1;
}

void SetGrid::updateScrollBar() {
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // The range lets the last row's line reach the viewport bottom. For example, 10 rows in a
    // 404-pixel viewport scroll from 0 to 606, and a taller viewport gets 0 to 0.
    bar->setRange(0, std::max(0, rows_ * kPitch - viewport()->height()));
}

// At least 1, so Page Up and Page Down still move when the viewport is shorter than one row.
int SetGrid::visibleRows() const { return std::max(1, viewport()->height() / kPitch); }

void SetGrid::scrollToCurrent() {
    const QRect cell = cellRect(row_);
    // A cell above the top is aligned to the top. A cell past the bottom is aligned so that its
    // line ends at the viewport bottom: row 5 in 404 pixels gives 606-404 = 202.
    if (cell.top() < 0) verticalScrollBar()->setValue(row_ * kPitch);
    if (cell.bottom() >= viewport()->height())
        verticalScrollBar()->setValue((row_ + 1) * kPitch - viewport()->height());
}

void SetGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().brush(QPalette::Window));
    const int top = verticalScrollBar()->value();
    const int first = top / kPitch;
    // With no rows, last is -1 and only the background is drawn.
    const int last = std::min(rows_ - 1, (top + viewport()->height()) / kPitch);
    const QColor line = palette().color(QPalette::WindowText);
    for (int row = first; row <= last; ++row) {
        const QRect cell = cellRect(row);
        painter.fillRect(cell, row == row_ ? palette().highlight() : QBrush(Qt::white));
        painter.fillRect(QRect(cell.right() + 1, cell.top(), kLineWidth, kPitch), line);
        painter.fillRect(QRect(cell.left(), cell.bottom() + 1, kColWidth, kLineWidth), line);
        if (!drawCell_) continue;
        // save and restore keep the callback's clip and painter changes from reaching the next
        // cell's grid lines.
        painter.save();
        painter.setClipRect(cell);
        drawCell_(painter, row, cell);
        painter.restore();
    }
}

void SetGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The page step and range depend on the viewport height, which has just changed.
    updateScrollBar();
}

void SetGrid::mousePressEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && row >= 0) clickRow(row);
}

void SetGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || row < 0) return;
    // The double click's own press may not have come through as a press.
    if (row != row_) clickRow(row);
    // Reported even when the row was already current, after any click it needed.
    emit rowDoubleClicked(row);
}

void SetGrid::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up: moveRow(row_ - 1); break;
    case Qt::Key_Down: moveRow(row_ + 1); break;
    case Qt::Key_PageUp: moveRow(row_ - visibleRows()); break;
    case Qt::Key_PageDown: moveRow(row_ + visibleRows()); break;
    case Qt::Key_Home: moveRow(0); break;
    case Qt::Key_End: moveRow(rows_ - 1); break;
    // Other keys are not passed to the base class, so the owner decides what they do.
    default: emit keyPressed(event->key(), event->modifiers()); break;
    }
}

} // namespace mapedit
