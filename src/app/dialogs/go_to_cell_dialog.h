#pragma once
// "Go to Cell…": asks for a cell by its X and Y as the status bar shows
// them (while a segment window is edited, the cell's place in the whole
// segmented map), each within the cells the window holds.

#include <QDialog>
#include <QPoint>
#include <QRect>

#include <optional>

class QSpinBox;

namespace mapedit {

class GoToCellDialog : public QDialog {
    Q_OBJECT
public:
    // `cells`: the first and last X and Y one may choose; `start`: the
    // fields' first values.
    GoToCellDialog(const QRect& cells, QPoint start, QWidget* parent = nullptr);

    QPoint chosen() const;
    QSpinBox* xBox() const { return x_; }
    QSpinBox* yBox() const { return y_; }

private:
    QSpinBox* x_;
    QSpinBox* y_;
};

// Shows the dialog; the chosen cell, or nothing when it was cancelled.
std::optional<QPoint> AskCellToGoTo(QWidget* parent, const QRect& cells, QPoint start);

} // namespace mapedit
