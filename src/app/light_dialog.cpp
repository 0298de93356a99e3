/*
 * A fixed-size modal dialog with one line edit for a light value and an OK button. ask fills the
 * edit with the shown value, runs the dialog and returns whatever text the edit then holds.
 */
#include "app/light_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace mapedit {

LightDialog::LightDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("광원 값 설정하기 (0 = 삭제)");
    setFixedSize(233, 83);
    (new QLabel("Light Value (0..4)", this))->move(16, 16);
    edit_ = new QLineEdit("0", this);
    edit_->setGeometry(104, 12, 109, 21);
    auto* ok = new QPushButton(" 确定", this);
    ok->setGeometry(140, 44, 73, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void LightDialog::prepare(const std::string& shown) { edit_->setText(QString::fromStdString(shown)); }

std::string LightDialog::text() const { return edit_->text().toStdString(); }

std::string LightDialog::ask(const std::string& shown) {
    prepare(shown);
    // The exec result is not checked, so ask returns the edit's text however the dialog closes.
    exec();
    return text();
}

void LightDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Selected, so that typing a digit replaces the old value.
    edit_->setFocus();
    // Selecting 0..100 covers any value that fits, so the whole text is replaced.
    edit_->setSelection(0, 100);
}

} // namespace mapedit
