#pragma once
// The object set palette's grid: one column of 120 x 100 cells with grid
// lines and a vertical scroll bar. A left click or a keyboard move of the
// current row is reported as a click; other keys go to the owner.

#include "app/palettes/picture_grid.h"

namespace mapedit {

class SetGrid : public PictureGrid {
    Q_OBJECT
public:
    using DrawCell = std::function<void(QPainter&, int row, const QRect& cell)>;

    explicit SetGrid(QWidget* parent = nullptr);

    void setDrawCell(DrawCell draw);
    void setRowCount(int rows);
    // Moves the current row (kept on the grid) without reporting a click.
    void setCurrentRow(int row);
    // The rectangle of a row's cell in viewport coordinates.
    QRect cellRect(int row) const { return cellRectAt(0, row); }
    // Moves the current row there (kept on the grid) and reports a click.
    void clickRow(int row);

    static constexpr int kColWidth = 120;
    static constexpr int kRowHeight = 100;
    static constexpr int kLineWidth = 1;

signals:
    void rowClicked(int row);
    void rowDoubleClicked(int row);
    void keyPressed(int qtKey, Qt::KeyboardModifiers modifiers);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int rowAt(const QPoint& pos) const;
    void moveRow(int row);
};

} // namespace mapedit
