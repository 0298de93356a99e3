#include "app/dialogs/light_dialog.h"

#include "app/widgets/text_room.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace mapedit {

LightDialog::LightDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("광원 값 설정하기 (0 = 삭제)"));
    auto* label = new QLabel(tr("Light Value (0..4)"), this);
    label->move(16, 16);
    label->adjustSize();
    edit_ = new QLineEdit("0", this);
    edit_->setGeometry(104, 12, 109, 21);
    auto* ok = new QPushButton(tr(" 确定"), this);
    ok->setGeometry(140, 44, 73, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // A font wider than the one the places were made for pushes the field
    // and the button right, and the dialog grows with them.
    setFixedSize(233 + MakeRoomAfter({label}, {edit_, ok}), 83);
}

void LightDialog::prepare(const std::string& shown) { edit_->setText(QString::fromStdString(shown)); }

std::string LightDialog::text() const { return edit_->text().toStdString(); }

std::string LightDialog::ask(const std::string& shown) {
    prepare(shown);
    exec();
    return text();
}

void LightDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Selected, so that typing a digit replaces the old value.
    edit_->setFocus();
    edit_->setSelection(0, 100);
}

} // namespace mapedit
