/*
 * A modal dialog for one DoorAnswer: prepare copies its core flag, index and offset texts into the
 * check box and two line edits, current reads them back, and ask runs the dialog between the two.
 * The texts pass through unchecked.
 */
#include "app/dialogs/door_dialog.h"

#include "app/widgets/text_room.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace mapedit {

DoorDialog::DoorDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("FrmDoorDlg"));
    QFont small = font();
    small.setFamilies({"宋体", "SimSun", "WenQuanYi Micro Hei"});
    small.setPixelSize(12);
    setFont(small);
    ckDoor_ = new QCheckBox(tr("Check"), this);
    ckDoor_->setGeometry(40, 12, 49, 17);
    GrowToText(ckDoor_);
    auto* index = new QLabel(tr("Index"), this);
    // move and adjustSize let each label take its own text width from its left edge.
    index->move(112, 12);
    index->adjustSize();
    edIndex_ = new QLineEdit(this);
    edIndex_->setGeometry(152, 8, 73, 20);
    auto* offset = new QLabel(tr("Offset"), this);
    offset->move(112, 36);
    offset->adjustSize();
    edOffset_ = new QLineEdit(this);
    edOffset_->setGeometry(152, 32, 73, 20);
    auto* ok = new QPushButton(tr("Ok(&O)"), this);
    ok->setGeometry(152, 68, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Texts wider than their places push the controls after them right.
    const int shift = MakeRoomAfter({ckDoor_}, {index, offset, edIndex_, edOffset_, ok}) +
                      MakeRoomAfter({index, offset}, {edIndex_, edOffset_, ok});
    // The width 323 grows by the sum of both shifts, one for room after the check box and one for
    // room after the two labels.
    setFixedSize(323 + shift, 153);
}

void DoorDialog::prepare(const DoorAnswer& answer) {
    ckDoor_->setChecked(answer.core);
    edIndex_->setText(QString::fromStdString(answer.index));
    edOffset_->setText(QString::fromStdString(answer.offset));
}

DoorAnswer DoorDialog::current() const {
    return DoorAnswer{ckDoor_->isChecked(), edIndex_->text().toStdString(),
                      edOffset_->text().toStdString()};
}

bool DoorDialog::ask(DoorAnswer& answer) {
    prepare(answer);
    // Closing or cancelling returns false with answer left as it was.
    if (exec() != QDialog::Accepted) return false;
    answer = current();
    return true;
}

} // namespace mapedit
