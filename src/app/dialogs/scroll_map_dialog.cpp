/*
 * Asks for two shift values in plain text fields at fixed positions, and moves the fields and OK
 * right by the room wider labels need. ask() clears both fields, runs the dialog modally and hands
 * back the texts however it was closed.
 */
#include "app/dialogs/scroll_map_dialog.h"

#include "app/widgets/text_room.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace mapedit {

ScrollMapDialog::ScrollMapDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("ScrollMap"));
    auto label = [this](const char* text, int x, int y) {
        auto* l = new QLabel(tr(text), this);
        l->move(x, y);
        l->adjustSize();
        return l;
    };
    QLabel* title = label(QT_TR_NOOP("Enter Coords:"), 16, 12);
    QLabel* refX = label(QT_TR_NOOP("Ref X:"), 24, 40);
    edX_ = new QLineEdit(this);
    edX_->setGeometry(72, 36, 81, 21);
    QLabel* refY = label(QT_TR_NOOP("Ref Y:"), 24, 68);
    edY_ = new QLineEdit(this);
    edY_->setGeometry(72, 64, 81, 21);
    auto* ok = new QPushButton(tr("Ok"), this);
    ok->setGeometry(128, 96, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Wider texts push the fields and the button right.
    const int shift = MakeRoomAfter({refX, refY}, {edX_, edY_, ok});
    // The width is 220 plus the shift, or the title's right edge plus 17 when that is larger. A
    // shift of 10 gives 230 unless the title ends past 213.
    setFixedSize(std::max(220 + shift, title->geometry().right() + 17), 130);
}

void ScrollMapDialog::prepare() {
    // Cleared on each ask, so an earlier answer is not offered again.
    edX_->clear();
    edY_->clear();
}

void ScrollMapDialog::ask(std::string& dx, std::string& dy) {
    prepare();
    // The result of exec() is not checked: the fields are read even after Esc or closing the
    // window.
    exec();
    dx = edX_->text().toStdString();
    dy = edY_->text().toStdString();
}

} // namespace mapedit
