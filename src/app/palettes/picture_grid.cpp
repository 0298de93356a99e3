/*
 * Lays out cells of one size along one flow direction and maps between cells and viewport pixels
 * through the flow scroll bar. The bar's value is either pixels or, with wholeCells, a cell count
 * multiplied by the pitch (cell plus line). Subclasses set the counts and the draw function, then
 * drive setCurrentCell, keyTarget and scrollToCell. paintEvent draws only the cells that the
 * offset and view extent reach, each through drawCellAt. The bar's range depends on cell size,
 * counts and viewport, so each of those changes calls updateScrollBar.
 */
#include "app/palettes/picture_grid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace mapedit {
namespace {

// Counts come from library headers: products of them are taken in 64 bits and
// kept within a pixel range where rectangles and sums of positions cannot
// overflow either.
constexpr int64_t kPixelLimit = int64_t(1) << 30;

// Clamps a 64-bit product to within ±2^30 before it becomes an int; 40,000,000 rows at 34 pixels
// clamps to 1,073,741,824.
int ClampPixels(int64_t pixels) {
    return int(std::clamp<int64_t>(pixels, -kPixelLimit, kPixelLimit));
}

} // namespace

PictureGrid::PictureGrid(const Shape& shape, QWidget* parent)
    : QAbstractScrollArea(parent), shape_(shape) {
    const bool down = shape_.flow == Flow::Down;
    setHorizontalScrollBarPolicy(down ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(down ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    // In whole-cell mode a step is one cell; in pixel mode it is one pitch, so a click on the
    // bar's arrow still moves by one cell.
    flowBar()->setSingleStep(shape_.wholeCells ? 1 : flowPitch());
}

QScrollBar* PictureGrid::flowBar() const {
    return shape_.flow == Flow::Down ? verticalScrollBar() : horizontalScrollBar();
}

int PictureGrid::viewExtent() const {
    return shape_.flow == Flow::Down ? viewport()->height() : viewport()->width();
}

void PictureGrid::setCellCounts(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
    updateScrollBar();
    viewport()->update();
}

void PictureGrid::setCellSize(QSize cell) {
    if (cell == shape_.cell) return;
    shape_.cell = cell;
    // The whole-cell step stays at 1; only the pixel step follows the new pitch.
    if (!shape_.wholeCells) flowBar()->setSingleStep(flowPitch());
    updateScrollBar();
    viewport()->update();
}

int PictureGrid::flowOffset() const {
    const int value = flowBar()->value();
    // With wholeCells, a bar value of 5 at a pitch of 34 gives an offset of 170 pixels.
    return shape_.wholeCells ? ClampPixels(int64_t(value) * flowPitch()) : value;
}

int PictureGrid::firstCellInView() const { return flowOffset() / flowPitch(); }

void PictureGrid::setCurrentCell(int col, int row) {
    col_ = col;
    row_ = row;
    viewport()->update();
}

QPoint PictureGrid::clampedCell(int col, int row) const {
    // With no columns or rows the upper bound is 0, so an empty grid still yields (0, 0).
    return {std::clamp(col, 0, std::max(columns_ - 1, 0)), std::clamp(row, 0, std::max(rows_ - 1, 0))};
}

QRect PictureGrid::cellRectAt(int col, int row) const {
    const bool down = shape_.flow == Flow::Down;
    const int scroll = flowOffset();
    // Only the flow axis is shifted by the scroll: flowing down, row 3 at pitch 34 with an offset
    // of 40 starts at y 62.
    return QRect(ClampPixels(int64_t(col) * pitchX() - (down ? 0 : scroll)),
                 ClampPixels(int64_t(row) * pitchY() - (down ? scroll : 0)), shape_.cell.width(),
                 shape_.cell.height());
}

std::optional<QPoint> PictureGrid::cellAt(const QPoint& pos) const {
    const bool down = shape_.flow == Flow::Down;
    const int scroll = flowOffset();
    // Negative positions are rejected first, because integer division rounds -1 toward 0 and would
    // land in the first cell.
    if (pos.x() < 0 || pos.y() < 0) return std::nullopt;
    // A grid line belongs to the cell before it: with 48-pixel cells and a 2-pixel line, x 48 and
    // x 49 both give column 0.
    const int col = int((int64_t(pos.x()) + (down ? 0 : scroll)) / pitchX());
    const int row = int((int64_t(pos.y()) + (down ? scroll : 0)) / pitchY());
    if (col >= columns_ || row >= rows_) return std::nullopt;
    return QPoint(col, row);
}

// At least one, so paging always moves; a 483-pixel view at pitch 34 holds 14 whole cells.
int PictureGrid::cellsInView() const { return std::max(1, viewExtent() / flowPitch()); }

std::optional<QPoint> PictureGrid::keyTarget(int key) const {
    const bool down = shape_.flow == Flow::Down;
    const int page = cellsInView();
    int col = col_, row = row_;
    // along names the coordinate the flow runs in, so Page Up/Down and Home/End move rows in a
    // downward grid and columns in a strip.
    int& along = down ? row : col;
    switch (key) {
    case Qt::Key_Up: --row; break;
    case Qt::Key_Down: ++row; break;
    case Qt::Key_Left: --col; break;
    case Qt::Key_Right: ++col; break;
    case Qt::Key_PageUp: along -= page; break;
    case Qt::Key_PageDown: along += page; break;
    case Qt::Key_Home: along = 0; break;
    // End on an empty flow gives -1, which clampedCell turns into 0.
    case Qt::Key_End: along = (down ? rows_ : columns_) - 1; break;
    default: return std::nullopt;
    }
    return clampedCell(col, row);
}

void PictureGrid::scrollToCell(int col, int row) {
    const bool down = shape_.flow == Flow::Down;
    if (shape_.wholeCells) {
        // Here the bar counts cells: with first 5 and 14 visible, index 20 lies past 18, so the
        // bar moves to 7 and row 20 becomes the last visible one.
        const int index = down ? row : col, first = flowBar()->value(), visible = cellsInView();
        if (index < first) flowBar()->setValue(index);
        else if (index >= first + visible) flowBar()->setValue(index - visible + 1);
        return;
    }
    const QRect cell = cellRectAt(col, row);
    const int index = down ? row : col;
    // In pixel mode, a cell cut off at the start scrolls to its own start. A cell cut off at the
    // end scrolls so that it ends at the view's end: index 20, pitch 34 and view 483 give 714 -
    // 483 = 231.
    if ((down ? cell.top() : cell.left()) < 0)
        flowBar()->setValue(ClampPixels(int64_t(index) * flowPitch()));
    if ((down ? cell.bottom() : cell.right()) >= viewExtent())
        flowBar()->setValue(ClampPixels((int64_t(index) + 1) * flowPitch() - viewExtent()));
}

void PictureGrid::updateScrollBar() {
    QScrollBar* bar = flowBar();
    const int count = shape_.flow == Flow::Down ? rows_ : columns_;
    if (shape_.wholeCells) {
        const int visible = cellsInView();
        bar->setPageStep(visible);
        // The range stops at the last full page, so the last cells end the view without empty
        // space after them.
        bar->setRange(0, std::max(0, count - visible));
        return;
    }
    bar->setPageStep(viewExtent());
    // For example, 20 rows at pitch 34 in a 483-pixel view give a range of 0 to 197.
    bar->setRange(0, std::max(0, ClampPixels(int64_t(count) * flowPitch() - viewExtent())));
}

void PictureGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().brush(shape_.background));
    const int first = firstCellInView();
    // end can lie past the last cell, so it is capped by the count below; a partly shown cell at
    // either edge is still drawn.
    const int64_t end = (int64_t(flowOffset()) + viewExtent()) / flowPitch();
    if (shape_.flow == Flow::Down) {
        const int last = int(std::min<int64_t>(rows_ - 1, end));
        for (int row = first; row <= last; ++row)
            for (int col = 0; col < columns_; ++col) drawCellAt(painter, col, row);
    } else {
        const int last = int(std::min<int64_t>(columns_ - 1, end));
        for (int col = first; col <= last; ++col)
            for (int row = 0; row < rows_; ++row) drawCellAt(painter, col, row);
    }
}

void PictureGrid::drawCellAt(QPainter& painter, int col, int row) {
    const QRect cell = cellRectAt(col, row);
    const bool current = col == col_ && row == row_;
    // Each cell gets its own fill over the background, so the gaps between cells keep the shape's
    // background role.
    painter.fillRect(cell, current ? palette().highlight() : QBrush(Qt::white));
    if (shape_.drawLines && shape_.line > 0) {
        const QColor line = palette().color(QPalette::WindowText);
        // The right-hand line is pitchY tall, so it also covers the corner where it meets the
        // bottom line.
        painter.fillRect(QRect(cell.right() + 1, cell.top(), shape_.line, pitchY()), line);
        painter.fillRect(QRect(cell.left(), cell.bottom() + 1, cell.width(), shape_.line), line);
    }
    if (!drawCell_) return;
    // save and restore keep the clip, and any pen or mode the draw function sets, from reaching
    // the next cell.
    painter.save();
    if (shape_.clipToCell) painter.setClipRect(cell);
    drawCell_(painter, col, row, cell, current);
    painter.restore();
}

void PictureGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
}

void PictureGrid::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // Downward grids, and turns that are mostly sideways, keep the standard handling.
    if (shape_.flow == Flow::Down || std::abs(delta.x()) >= std::abs(delta.y())) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // A notch (120) moves the usual number of lines.
    const int64_t lines = int64_t(delta.y()) * QApplication::wheelScrollLines() * flowBar()->singleStep() / 120;
    // Turning the wheel down gives a negative delta, so the bar value rises and the strip moves
    // on; -120 with 3 lines and a 50-pixel step scrolls 150 pixels.
    flowBar()->setValue(ClampPixels(flowBar()->value() - lines));
    event->accept();
}

} // namespace mapedit
