/*
 * Keeps the number only in the line edit's text. value() parses it with SpinValue on every call,
 * setValue writes the number back as text, and stepBy works from the parsed value.
 */
#include "app/widgets/spin_edit.h"

#include "core/objects/object_composition.h"

#include <QLineEdit>
#include <algorithm>
#include <limits>

namespace mapedit {

SpinEdit::SpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    setValue(0);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

int SpinEdit::value() const { return SpinValue(lineEdit()->text().toStdString()); }

void SpinEdit::setValue(int value) { setText(QString::number(value)); }

void SpinEdit::setText(const QString& text) { lineEdit()->setText(text); }

void SpinEdit::stepBy(int steps) {
    // The sum is taken in long long so that stepping near the int limits cannot overflow before
    // the clamps; the optional step range applies first, then the int limits.
    long long next = (long long)value() + steps;
    if (range_) next = std::clamp<long long>(next, range_->first, range_->second);
    next = std::clamp<long long>(next, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    setValue(int(next));
}

// Every text is accepted, so typing is never blocked; value() decides what the text means.
QValidator::State SpinEdit::validate(QString&, int&) const { return QValidator::Acceptable; }

} // namespace mapedit
