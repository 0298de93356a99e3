/*
 * Builds the object browser's strip on top of PictureGrid. StripShape describes one row that flows
 * across, uses the browser's column width and a dark background, does not clip cells and scrolls
 * by whole cells. The draw callback, refresh and resizeEvent keep the grid's cell size, cell count
 * and current cell in step with the browser and the viewport height. Clicks and navigation keys
 * emit columnClicked for the caller to act on.
 */
#include "app/palettes/object_grid.h"

#include "app/widgets/render_bridge.h"
#include "core/images/image_library.h"
#include "core/objects/object_browser.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace mapedit {
namespace {

PictureGrid::Shape StripShape(const ObjectBrowser& browser) {
    PictureGrid::Shape shape;
    shape.flow = PictureGrid::Flow::Across;
    // The height stays 0 until resizeEvent sets rowHeight_.
    shape.cell = QSize(browser.columnWidth(), 0);
    shape.line = ObjectGrid::kLineWidth;
    shape.background = QPalette::Dark;
    // Without clipping, a picture drawn from a cell's top-left corner can spill into the next
    // cell.
    shape.clipToCell = false;
    shape.wholeCells = true;
    return shape;
}

} // namespace

ObjectGrid::ObjectGrid(ObjectBrowser& browser, QWidget* parent)
    : PictureGrid(StripShape(browser), parent), browser_(browser) {
    setFrameShape(QFrame::NoFrame);
    setDrawCellFunction([this](QPainter& painter, int col, int, const QRect& cell, bool) {
        // Columns for which the browser has no picture keep only their background.
        if (!browser_.showsPicture(col)) return;
        if (ImageLibrary* library = browser_.library())
            DrawPalettePicture(painter, *library, cell.left(), cell.top(), col, browser_.pictureScale());
    });
    refresh();
}

void ObjectGrid::refresh() {
    setCellSize(QSize(browser_.columnWidth(), rowHeight_));
    setCellCounts(browser_.columnCount(), 1);
    // The current cell is read back from the browser and not set by a click here.
    setCurrentCell(browser_.currentColumn(), 0);
}

int ObjectGrid::columnAt(int x) const {
    // Only x is tested; y is fixed at 0.
    const std::optional<QPoint> cell = cellAt(QPoint(x, 0));
    return cell ? cell->x() : -1;
}

void ObjectGrid::showColumn(int col) { scrollToCell(col, 0); }

void ObjectGrid::resizeEvent(QResizeEvent* event) {
    rowHeight_ = std::max(0, viewport()->height() - 4); // the single row fills the grid
    // The cell size is set before the base handler runs, so the base handler works from the new
    // row height.
    setCellSize(QSize(browser_.columnWidth(), rowHeight_));
    PictureGrid::resizeEvent(event);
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
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End: break;
    default: QWidget::keyPressEvent(event); return;
    }
    // keyTarget gives the cell that the key moves to; its column is scrolled into view and
    // reported.
    const int col = keyTarget(event->key())->x();
    showColumn(col);
    emit columnClicked(col);
}

} // namespace mapedit
