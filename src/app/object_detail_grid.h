#pragma once
// The object editor's detail grid: one row of picture cells, one column per
// picture of an object library, with a horizontal scroll bar. Only the
// visible columns are drawn, so a library of 65535 pictures costs nothing.
// Moving the current column by mouse or arrow keys reports it as a click.

#include <QAbstractScrollArea>
#include <functional>

namespace mapedit {

class ObjectDetailGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    // `selected`: the cell is the current one (drawn selected and focused).
    using DrawCell = std::function<void(QPainter&, int col, const QRect& cell, bool selected)>;

    explicit ObjectDetailGrid(QWidget* parent = nullptr);

    void setDrawCell(DrawCell draw) { drawCell_ = std::move(draw); }
    void setColumnCount(int columns);
    int columnCount() const { return columns_; }
    int currentColumn() const { return col_; }
    // The rectangle of a column's cell in viewport coordinates.
    QRect cellRect(int col) const;
    // Moves the current column there (clamped) and reports a click.
    void clickColumn(int col);
    // Scrolls so that the current column is visible.
    void showCurrent();

    static constexpr int kColWidth = 24;
    static constexpr int kRowHeight = 120;
    static constexpr int kGridHeight = 157;

signals:
    void columnClicked(int col);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updateScrollBar();
    static constexpr int kPitch = kColWidth + 1; // one grid line

    int columns_ = 1;
    int col_ = 0;
    DrawCell drawCell_;
};

} // namespace mapedit
