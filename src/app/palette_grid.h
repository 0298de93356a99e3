#pragma once
// A grid of picture cells with a vertical scroll bar, as the tile palettes
// use it. Only the visible rows are drawn, so thousands of rows cost nothing.
// Moving the current cell by mouse or arrow keys reports it as a click.

#include <QAbstractScrollArea>
#include <functional>

namespace mapedit {

class PaletteGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    using DrawCell = std::function<void(QPainter&, int col, int row, const QRect& cell)>;

    PaletteGrid(int columns, int lineWidth, QWidget* parent = nullptr);

    void setDrawCell(DrawCell draw) { drawCell_ = std::move(draw); }
    void setRowCount(int rows);
    int rowCount() const { return rows_; }
    int columnCount() const { return columns_; }
    int currentRow() const { return row_; }
    int currentCol() const { return col_; }
    // The rectangle of a cell in viewport coordinates.
    QRect cellRect(int col, int row) const;
    // Moves the current cell there (clamped to the grid) and reports a click.
    void clickCell(int col, int row);

    static constexpr int kCellWidth = 48;
    static constexpr int kCellHeight = 32;

signals:
    void cellClicked(int row, int col);
    void keyPressed(int qtKey);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updateScrollBar();
    int pitchX() const { return kCellWidth + lineWidth_; }
    int pitchY() const { return kCellHeight + lineWidth_; }

    int columns_;
    int lineWidth_;
    int rows_ = 1;
    int row_ = 0;
    int col_ = 0;
    DrawCell drawCell_;
};

} // namespace mapedit
