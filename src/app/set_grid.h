#pragma once
// The object set palette's grid: one column of 120 x 100 cells with grid
// lines, a vertical scroll bar, and only the visible rows drawn. A click or a
// keyboard move of the current row is reported as a click; other keys go to
// the owner.

#include <QAbstractScrollArea>
#include <functional>

namespace mapedit {

class SetGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    using DrawCell = std::function<void(QPainter&, int row, const QRect& cell)>;

    explicit SetGrid(QWidget* parent = nullptr);

    void setDrawCell(DrawCell draw) { drawCell_ = std::move(draw); }
    void setRowCount(int rows);
    int rowCount() const { return rows_; }
    // Moves the current row (kept on the grid) without reporting a click.
    void setCurrentRow(int row);
    int currentRow() const { return row_; }
    // The rectangle of a row's cell in viewport coordinates.
    QRect cellRect(int row) const;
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
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static constexpr int kPitch = kRowHeight + kLineWidth;
    int rowAt(const QPoint& pos) const;
    void moveRow(int row);
    void updateScrollBar();
    void scrollToCurrent();
    int visibleRows() const;

    int rows_ = 1;
    int row_ = 0;
    DrawCell drawCell_;
};

} // namespace mapedit
