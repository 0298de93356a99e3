/*
 * A fixed-size dialog with a checkbox and two text fields that edit a DoorAnswer. ask fills the
 * widgets from the answer and runs the dialog modally. It writes the widgets back into the answer
 * only when Ok accepts the dialog.
 */
#include "app/door_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace mapedit {

DoorDialog::DoorDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("FrmDoorDlg");
    // Every widget below is placed at fixed pixel positions within this size.
    setFixedSize(323, 153);
    QFont small = font();
    small.setFamilies({"宋体", "SimSun", "WenQuanYi Micro Hei"});
    small.setPixelSize(12);
    setFont(small);
    ckDoor_ = new QCheckBox("Check", this);
    ckDoor_->setGeometry(40, 12, 60, 17);
    (new QLabel("Index", this))->move(112, 12);
    edIndex_ = new QLineEdit(this);
    edIndex_->setGeometry(152, 8, 73, 20);
    (new QLabel("Offset", this))->move(112, 36);
    edOffset_ = new QLineEdit(this);
    edOffset_->setGeometry(152, 32, 73, 20);
    auto* ok = new QPushButton("Ok(&O)", this);
    ok->setGeometry(152, 68, 75, 25);
    ok->setDefault(true);
    // Ok is the only way to accept; closing the dialog rejects it, and ask then leaves the answer
    // as it was.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void DoorDialog::prepare(const DoorAnswer& answer) {
    ckDoor_->setChecked(answer.core);
    edIndex_->setText(QString::fromStdString(answer.index));
    edOffset_->setText(QString::fromStdString(answer.offset));
}

DoorAnswer DoorDialog::current() const {
    // The fields are built in the order core, index, offset, matching what prepare reads.
    return DoorAnswer{ckDoor_->isChecked(), edIndex_->text().toStdString(),
                      edOffset_->text().toStdString()};
}

bool DoorDialog::ask(DoorAnswer& answer) {
    prepare(answer);
    if (exec() != QDialog::Accepted) return false;
    answer = current();
    return true;
}

} // namespace mapedit
