#pragma once
// The object browser's strip: one row of picture columns that scrolls
// sideways by whole columns. Only the visible columns are drawn, so a library
// of 65535 columns costs no more than a small one. Pictures are drawn from
// their cell's top-left corner and may spill over the cell; the next cell's
// background covers what spills to the right.

#include <QWidget>

class QScrollBar;

namespace mapedit {

class ObjectBrowser;

class ObjectGrid : public QWidget {
    Q_OBJECT
public:
    ObjectGrid(ObjectBrowser& browser, QScrollBar* bar, QWidget* parent = nullptr);

    // The browser's column count or width changed: new scroll range.
    void refresh();
    int rowHeight() const { return rowHeight_; }
    int leftColumn() const;
    // The rectangle of a column's cell, in widget coordinates.
    QRect cellRect(int col) const;
    // The column under x, or -1 when x lies on no column.
    int columnAt(int x) const;
    // Scrolls so that the column is fully visible.
    void showColumn(int col);

    static constexpr int kLineWidth = 1;

signals:
    void columnClicked(int col);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int pitch() const;
    int fullyVisibleColumns() const;
    void drawColumn(QPainter& painter, int col);

    ObjectBrowser& browser_;
    QScrollBar* bar_;
    int rowHeight_ = 0;
};

} // namespace mapedit
