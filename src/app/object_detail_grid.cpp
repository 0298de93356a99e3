/*
 * Shows one row of equal cells, kPitch pixels apart, in a scroll area whose horizontal bar value
 * is the row's pixel offset. setColumnCount and resizeEvent keep the bar's range equal to the
 * row's width less the viewport's. paintEvent turns the bar value into the first and last visible
 * columns and passes each cell to the drawing callback under a clip. Mouse and key presses both go
 * through clickColumn, which clamps the column, repaints and emits columnClicked.
 */
#include "app/object_detail_grid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace mapedit {

ObjectDetailGrid::ObjectDetailGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(kGridHeight);
    horizontalScrollBar()->setSingleStep(kPitch);
}

void ObjectDetailGrid::setColumnCount(int columns) {
    columns_ = std::max(columns, 1);
    // With columns_ at least 1 the bound is never negative, so a shrunken row pulls the current
    // column back inside it.
    col_ = std::min(col_, columns_ - 1);
    updateScrollBar();
    viewport()->update();
}

QRect ObjectDetailGrid::cellRect(int col) const {
    return QRect(col * kPitch - horizontalScrollBar()->value(), 0, kColWidth, kRowHeight);
}

void ObjectDetailGrid::updateScrollBar() {
    QScrollBar* bar = horizontalScrollBar();
    bar->setPageStep(viewport()->width());
    // The range stops where the last column's right edge meets the viewport's right edge; e.g. 100
    // columns at pitch 25 in a 500-pixel viewport give 0..2000, and a row narrower than the
    // viewport gives 0..0.
    bar->setRange(0, std::max(0, columns_ * kPitch - viewport()->width()));
}

void ObjectDetailGrid::clickColumn(int col) {
    col_ = std::clamp(col, 0, columns_ - 1);
    viewport()->update();
    emit columnClicked(col_);
}

void ObjectDetailGrid::showCurrent() {
    const QRect cell = cellRect(col_);
    // A cell cut off on the left is scrolled to the left edge; one cut off on the right is
    // scrolled so its grid line ends at the right edge, e.g. column 30 in a 500-pixel viewport
    // gives value 31 x 25 - 500 = 275.
    if (cell.left() < 0) horizontalScrollBar()->setValue(col_ * kPitch);
    if (cell.right() >= viewport()->width())
        horizontalScrollBar()->setValue((col_ + 1) * kPitch - viewport()->width());
}

void ObjectDetailGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().brush(QPalette::Button));
    const int left = horizontalScrollBar()->value();
    const int first = left / kPitch;
    // Integer division finds the columns the viewport meets; e.g. value 60 and width 500 give
    // columns 2 to 22, capped at the last column.
    const int last = std::min(columns_ - 1, (left + viewport()->width()) / kPitch);
    for (int col = first; col <= last; ++col) {
        const QRect cell = cellRect(col);
        const bool current = col == col_;
        painter.fillRect(cell, current ? palette().highlight() : QBrush(Qt::white));
        if (!drawCell_) continue;
        painter.save();
        painter.setClipRect(cell);
        drawCell_(painter, col, cell, current);
        painter.restore();
    }
}

void ObjectDetailGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
}

void ObjectDetailGrid::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // The grid line right of a cell counts as that cell; presses below the cell row or past the
    // last column are ignored.
    const int col = (pos.x() + horizontalScrollBar()->value()) / kPitch;
    if (pos.y() >= kRowHeight || col >= columns_) return;
    clickColumn(col);
}

void ObjectDetailGrid::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left: clickColumn(col_ - 1); break;
    case Qt::Key_Right: clickColumn(col_ + 1); break;
    case Qt::Key_Home: clickColumn(0); break;
    case Qt::Key_End: clickColumn(columns_ - 1); break;
    // Other keys keep the scroll area's handling and skip showCurrent.
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    showCurrent();
}

} // namespace mapedit
