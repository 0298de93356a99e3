/*
 * Turns a typed number into a palette choice. Enter runs find, which hands the number to the
 * owner's choose callback and selects the text on success, so the next number replaces it;
 * otherwise the application beeps.
 */
#include "app/palettes/palette_finder.h"

#include <QApplication>
#include <QIntValidator>

namespace mapedit {

PaletteFinder::PaletteFinder(const QString& placeholder, std::function<bool(int)> choose, QWidget* parent)
    : QLineEdit(parent), choose_(std::move(choose)) {
    setPlaceholderText(placeholder);
    setToolTip(placeholder + tr(": type it and press Enter"));
    // The validator accepts only digits from 0 to 9999999, so choose is never given a negative
    // number.
    setValidator(new QIntValidator(0, 9999999, this));
    setClearButtonEnabled(true);
    connect(this, &QLineEdit::returnPressed, this, &PaletteFinder::find);
}

bool PaletteFinder::find() {
    bool number = false;
    const int n = text().toInt(&number);
    if (number && choose_ && choose_(n)) {
        selectAll();
        return true;
    }
    QApplication::beep();
    return false;
}

} // namespace mapedit
