#pragma once
// The tile palettes' grid: rows of 48 x 32 picture cells growing downward
// with a vertical scroll bar. Moving the current cell by mouse (any button)
// or arrow keys reports it as a click; other keys go to the owner.

#include "app/palettes/picture_grid.h"

namespace mapedit {

class PaletteGrid : public PictureGrid {
    Q_OBJECT
public:
    using DrawCell = std::function<void(QPainter&, int col, int row, const QRect& cell)>;

    PaletteGrid(int columns, int lineWidth, QWidget* parent = nullptr);

    void setDrawCell(DrawCell draw);
    void setRowCount(int rows);
    // The rectangle of a cell in viewport coordinates.
    QRect cellRect(int col, int row) const { return cellRectAt(col, row); }
    // Moves the current cell there (clamped to the grid) and reports a click.
    void clickCell(int col, int row);

    static constexpr int kCellWidth = 48;
    static constexpr int kCellHeight = 32;

signals:
    void cellClicked(int row, int col);
    void keyPressed(int qtKey);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace mapedit
