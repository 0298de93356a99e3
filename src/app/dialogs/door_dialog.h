#pragma once
// The door dialog: core flag, door number and offset. Only "Ok(&O)" confirms.

#include "core/host/editor_host.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace mapedit {

class DoorDialog : public QDialog {
    Q_OBJECT
public:
    explicit DoorDialog(QWidget* parent = nullptr);

    // Shows `answer`, runs modally; true and `answer` filled on OK.
    bool ask(DoorAnswer& answer);
    void prepare(const DoorAnswer& answer);
    DoorAnswer current() const;
    QCheckBox* coreBox() const { return ckDoor_; }
    QLineEdit* indexEdit() const { return edIndex_; }
    QLineEdit* offsetEdit() const { return edOffset_; }

private:
    QCheckBox* ckDoor_;
    QLineEdit* edIndex_;
    QLineEdit* edOffset_;
};

} // namespace mapedit
