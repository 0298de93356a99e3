#pragma once
// The object editor's detail grid: one row of 24 x 120 picture cells, one
// column per picture of an object library, with a horizontal scroll bar.
// Moving the current column by mouse or arrow keys reports it as a click.

#include "app/palettes/picture_grid.h"

namespace mapedit {

class ObjectDetailGrid : public PictureGrid {
    Q_OBJECT
public:
    // `selected`: the cell is the current one (drawn selected and focused).
    using DrawCell = std::function<void(QPainter&, int col, const QRect& cell, bool selected)>;

    explicit ObjectDetailGrid(QWidget* parent = nullptr);

    void setDrawCell(DrawCell draw);
    void setColumnCount(int columns);
    int currentColumn() const { return currentCol(); }
    // The rectangle of a column's cell in viewport coordinates.
    QRect cellRect(int col) const { return cellRectAt(col, 0); }
    // Moves the current column there (clamped) and reports a click.
    void clickColumn(int col);
    // Scrolls so that the current column is visible.
    void showCurrent() { scrollToCurrent(); }

    static constexpr int kColWidth = 24;
    static constexpr int kRowHeight = 120;
    static constexpr int kGridHeight = 157;

signals:
    void columnClicked(int col);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace mapedit
