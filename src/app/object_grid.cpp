/*
 * Draws the object browser's strip as one row of picture columns and scrolls it sideways through
 * an outside scroll bar whose value is the index of the leftmost column. refresh derives the bar's
 * range and page step from the browser's column count and the widget width. paintEvent draws only
 * from that left column to the last column partly in view. Mouse, key and wheel input either move
 * the bar or emit columnClicked. The grid never stores a current column; it reads the browser's
 * currentColumn back when it paints, so the highlight changes only after the browser has taken the
 * click.
 */
#include "app/object_grid.h"

#include "app/render_bridge.h"
#include "core/images/image_library.h"
#include "core/objects/object_browser.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace mapedit {

ObjectGrid::ObjectGrid(ObjectBrowser& browser, QScrollBar* bar, QWidget* parent)
    : QWidget(parent), browser_(browser), bar_(bar) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    bar_->setSingleStep(1);
    // Every change of the bar repaints the grid, so scrolling by setValue in showColumn or
    // wheelEvent needs no update call of its own.
    connect(bar_, &QScrollBar::valueChanged, this, [this] { update(); });
    refresh();
}

// Distance from one column's left edge to the next: the column plus one grid line, e.g. width 48
// gives a pitch of 49.
int ObjectGrid::pitch() const { return browser_.columnWidth() + kLineWidth; }

// Counts columns that fit whole, but never less than 1, so the page step stays positive and
// showColumn can still place a column in a grid narrower than one pitch; e.g. width 200 and pitch
// 49 give 4.
int ObjectGrid::fullyVisibleColumns() const { return std::max(1, width() / pitch()); }

int ObjectGrid::leftColumn() const { return bar_->value(); }

void ObjectGrid::refresh() {
    const int visible = fullyVisibleColumns();
    // Lets the last column end at the right edge: 100 columns with 4 visible give a range of 0 to
    // 96, and fewer columns than fit give 0 to 0.
    bar_->setRange(0, std::max(0, browser_.columnCount() - visible));
    bar_->setPageStep(visible);
    update();
}

QRect ObjectGrid::cellRect(int col) const {
    // Columns left of the view get a negative x.
    return QRect((col - leftColumn()) * pitch(), 0, browser_.columnWidth(), rowHeight_);
}

int ObjectGrid::columnAt(int x) const {
    if (x < 0) return -1;
    // A click on the grid line after a cell counts as that cell; e.g. left column 10, x 100 and
    // pitch 49 give column 12.
    const int col = leftColumn() + x / pitch();
    return col < browser_.columnCount() ? col : -1;
}

void ObjectGrid::showColumn(int col) {
    // QScrollBar clamps setValue into its range, so values near either end need no check here.
    if (col < leftColumn()) bar_->setValue(col);
    else if (col >= leftColumn() + fullyVisibleColumns())
        bar_->setValue(col - fullyVisibleColumns() + 1);
}

void ObjectGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // WA_OpaquePaintEvent leaves the old contents in place, so the whole widget is filled first;
    // this dark fill is what shows between cells as grid lines.
    painter.fillRect(rect(), palette().brush(QPalette::Dark));
    const int first = leftColumn();
    // width/pitch without subtracting 1 also paints the column cut off at the right edge: width
    // 200 and pitch 49 draw first to first+4.
    const int last = std::min(browser_.columnCount() - 1, first + width() / pitch());
    for (int col = first; col <= last; ++col) drawColumn(painter, col);
}

void ObjectGrid::drawColumn(QPainter& painter, int col) {
    const QRect cell = cellRect(col);
    const bool current = col == browser_.currentColumn();
    painter.fillRect(cell, current ? palette().highlight() : QBrush(Qt::white));
    if (!browser_.showsPicture(col)) return;
    if (ImageLibrary* library = browser_.library())
        DrawPalettePicture(painter, *library, cell.left(), cell.top(), col,
                           browser_.pictureScale());
}

void ObjectGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Set before refresh, which redoes the range for the new width.
    rowHeight_ = std::max(0, height() - 4); // the single row fills the grid
    refresh();
}

void ObjectGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint pos = event->position().toPoint();
    const int col = pos.y() < rowHeight_ ? columnAt(pos.x()) : -1;
    if (col < 0) return; // beside the cells: no cell is clicked
    showColumn(col);
    emit columnClicked(col);
}

void ObjectGrid::keyPressEvent(QKeyEvent* event) {
    // Starts from the browser's current column, not from the scroll position.
    int col = browser_.currentColumn();
    switch (event->key()) {
    case Qt::Key_Left: --col; break;
    case Qt::Key_Right: ++col; break;
    case Qt::Key_Home: col = 0; break;
    case Qt::Key_End: col = browser_.columnCount() - 1; break;
    default: QWidget::keyPressEvent(event); return;
    }
    col = std::clamp(col, 0, browser_.columnCount() - 1);
    showColumn(col);
    // Emitted even when the column did not change, e.g. Left pressed at column 0.
    emit columnClicked(col);
}

void ObjectGrid::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    const int steps = delta.y() != 0 ? delta.y() : delta.x();
    // angleDelta is in eighths of a degree, so a 120 notch moves 3 columns, and a delta under 40
    // moves none. Wheeling up or away moves left, and a purely sideways delta is used when there
    // is no vertical one.
    bar_->setValue(bar_->value() - steps / 40);
}

} // namespace mapedit
