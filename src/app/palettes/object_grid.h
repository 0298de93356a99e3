#pragma once
// The object browser's strip: one row of picture columns that scrolls
// sideways by whole columns. Pictures are drawn from their cell's top-left
// corner and may spill over the cell; the next cell's background covers what
// spills to the right. The row fills the grid's height.

#include "app/palettes/picture_grid.h"

namespace mapedit {

class ObjectBrowser;

class ObjectGrid : public PictureGrid {
    Q_OBJECT
public:
    explicit ObjectGrid(ObjectBrowser& browser, QWidget* parent = nullptr);

    // The browser's column count, column width or current column changed.
    void refresh();
    int rowHeight() const { return rowHeight_; }
    int leftColumn() const { return firstCellInView(); }
    // The rectangle of a column's cell, in viewport coordinates.
    QRect cellRect(int col) const { return cellRectAt(col, 0); }
    // The column under x, or -1 when x lies on no column.
    int columnAt(int x) const;
    // Scrolls so that the column is fully visible.
    void showColumn(int col);
    QScrollBar* scrollBar() const { return flowBar(); }

    static constexpr int kLineWidth = 1;

signals:
    void columnClicked(int col);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ObjectBrowser& browser_;
    int rowHeight_ = 0;
};

} // namespace mapedit
