/*
 * A fixed-size modal dialog asks for two reference coordinates, X and Y. ask() clears both fields,
 * runs the dialog and copies the two texts out unchecked.
 */
#include "app/scroll_map_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace mapedit {

ScrollMapDialog::ScrollMapDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("ScrollMap");
    setFixedSize(220, 130);
    (new QLabel("Enter Coords:", this))->move(16, 12);
    (new QLabel("Ref X:", this))->move(24, 40);
    edX_ = new QLineEdit(this);
    edX_->setGeometry(72, 36, 81, 21);
    (new QLabel("Ref Y:", this))->move(24, 68);
    edY_ = new QLineEdit(this);
    edY_->setGeometry(72, 64, 81, 21);
    auto* ok = new QPushButton("Ok", this);
    ok->setGeometry(128, 96, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void ScrollMapDialog::prepare() {
    edX_->clear();
    edY_->clear();
}

void ScrollMapDialog::ask(std::string& dx, std::string& dy) {
    prepare();
    exec();
    // The texts are read however the dialog ended, so closing it without Ok still returns what was
    // typed.
    dx = edX_->text().toStdString();
    dy = edY_->text().toStdString();
}

} // namespace mapedit
