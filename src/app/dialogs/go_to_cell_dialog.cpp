/*
 * Builds a modal form of two spin boxes, X and Y, each kept within one span of `cells`.
 * AskCellToGoTo runs the dialog and reads chosen() only when it was closed with OK.
 */
#include "app/dialogs/go_to_cell_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

#include <algorithm>

namespace mapedit {
namespace {

QSpinBox* CoordinateBox(int first, int last, int value, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setRange(first, last);
    // A start outside the span opens at its nearest edge. With cells 0 to 99 and a start of 120,
    // the box shows 99.
    box->setValue(std::clamp(value, first, last));
    box->setAccelerated(true);
    return box;
}

} // namespace

GoToCellDialog::GoToCellDialog(const QRect& cells, QPoint start, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Go to Cell"));
    x_ = CoordinateBox(cells.left(), cells.right(), start.x(), this);
    y_ = CoordinateBox(cells.top(), cells.bottom(), start.y(), this);
    auto* form = new QFormLayout(this);
    form->addRow(tr("X:"), x_);
    form->addRow(tr("Y:"), y_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Focus and selection on X let a typed number replace the start value at once.
    x_->setFocus();
    x_->selectAll();
}

QPoint GoToCellDialog::chosen() const { return {x_->value(), y_->value()}; }

std::optional<QPoint> AskCellToGoTo(QWidget* parent, const QRect& cells, QPoint start) {
    GoToCellDialog dialog(cells, start, parent);
    // Cancel, Esc and closing the window all give nothing, so the caller moves only on OK.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.chosen();
}

} // namespace mapedit
