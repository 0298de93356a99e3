#pragma once
// The scrolling picture grid that the palettes and the object windows share:
// cells of one size with a grid line between them, one current cell drawn
// highlighted, only the visible cells drawn (so a library of 65535 pictures
// costs no more than a small one), a scroll bar along the way the grid grows,
// and the keys that move the current cell. The grids built on it decide which
// keys and buttons they answer and what a choice reports.

#include <QAbstractScrollArea>
#include <QPoint>
#include <QSize>

#include <functional>
#include <optional>

class QScrollBar;

namespace mapedit {

class PictureGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    // `current`: the cell is the current one (drawn highlighted).
    using DrawCell = std::function<void(QPainter&, int col, int row, const QRect& cell, bool current)>;

    // Down: rows are added downward and scroll vertically. Across: one row
    // whose columns scroll sideways.
    enum class Flow { Down, Across };
    struct Shape {
        Flow flow = Flow::Down;
        QSize cell;                 // the picture cell
        int line = 0;               // the grid line after each cell
        bool drawLines = false;     // lines in the text colour; else the background shows
        QPalette::ColorRole background = QPalette::Button;
        // Pictures are clipped to their cell; else they spill over it (the
        // next cell's background covers what spills along the flow).
        bool clipToCell = true;
        // The scroll bar counts whole cells instead of pixels.
        bool wholeCells = false;
    };

    void setDrawCellFunction(DrawCell draw) { drawCell_ = std::move(draw); }
    int columnCount() const { return columns_; }
    int rowCount() const { return rows_; }
    int currentCol() const { return col_; }
    int currentRow() const { return row_; }
    // The rectangle of a cell in viewport coordinates.
    QRect cellRectAt(int col, int row) const;
    // The cell under a viewport position (a grid line counts to the cell
    // before it); none beyond the last column or row.
    std::optional<QPoint> cellAt(const QPoint& pos) const;

protected:
    PictureGrid(const Shape& shape, QWidget* parent);

    void setCellCounts(int columns, int rows);
    void setCellSize(QSize cell);
    // Sets the current cell as given; callers keep it on the grid.
    void setCurrentCell(int col, int row);
    QPoint clampedCell(int col, int row) const;
    // The cell a navigation key leads to from the current one, kept on the
    // grid (arrows, Page Up/Down by the cells in view, Home/End along the
    // flow); none for other keys.
    std::optional<QPoint> keyTarget(int key) const;
    // Scrolls so that the current cell, or the given one, is fully in view.
    void scrollToCurrent() { scrollToCell(col_, row_); }
    void scrollToCell(int col, int row);
    int cellsInView() const;
    QScrollBar* flowBar() const;
    // The first cell along the flow at the scroll bar's position.
    int firstCellInView() const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A strip takes the wheel's vertical turns as turns along it.
    void wheelEvent(QWheelEvent* event) override;

private:
    int pitchX() const { return shape_.cell.width() + shape_.line; }
    int pitchY() const { return shape_.cell.height() + shape_.line; }
    int flowPitch() const { return shape_.flow == Flow::Down ? pitchY() : pitchX(); }
    int viewExtent() const;
    // The scroll position in pixels along the flow.
    int flowOffset() const;
    void updateScrollBar();
    void drawCellAt(QPainter& painter, int col, int row);

    Shape shape_;
    int columns_ = 1;
    int rows_ = 1;
    int col_ = 0;
    int row_ = 0;
    DrawCell drawCell_;
};

} // namespace mapedit
