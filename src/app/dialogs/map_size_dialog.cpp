/*
 * Places labels, two number fields and OK/Cancel at fixed positions. It then moves the fields
 * right and widens the dialog when translated labels are wider. execute() fills the fields, runs
 * the dialog modally and writes the texts back only on OK.
 */
#include "app/dialogs/map_size_dialog.h"

#include "app/widgets/text_room.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <algorithm>

namespace mapedit {
namespace {

QLineEdit* IntegerEdit(QWidget* parent, int x, int y) {
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(x, y, 81, 21);
    // Allows an optional minus and at most nine digits. Partial text such as "" or "-" stays
    // accepted while typing, so the caller still receives strings it must read itself.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("-?[0-9]{0,9}"), edit));
    return edit;
}

} // namespace

MapSizeDialog::MapSizeDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Size"));
    auto label = [this](const char* text, int x, int y, int w) {
        auto* l = new QLabel(tr(text), this);
        l->setGeometry(x, y, w, 20);
        GrowToText(l);
        return l;
    };
    QLabel* title = label(QT_TR_NOOP("地图大小（最大支持 999 x 999）："), 16, 12, 270);
    QLabel* x = label("X", 24, 44, 16);
    edWidth_ = IntegerEdit(this, 44, 42);
    QLabel* y = label("Y", 152, 44, 16);
    edHeight_ = IntegerEdit(this, 172, 42);
    auto* ok = new QPushButton(tr("确定"), this);
    ok->setGeometry(120, 88, 75, 25);
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("取消"), this);
    cancel->setGeometry(208, 88, 75, 25);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Wider texts push what follows them right; the dialog grows to hold all.
    MakeRoomAfter({x}, {edWidth_, y, edHeight_});
    // This second call makes room for Y's own width, moving only the height field, which the first
    // call has already shifted.
    MakeRoomAfter({y}, {edHeight_});
    // The width is the furthest right edge plus a 17-pixel margin, never under 300. With Cancel at
    // x 208 and width 75, its right edge is 282, so the width is max(300, 299) = 300.
    const int right = std::max({title->geometry().right(), edHeight_->geometry().right(),
                                cancel->geometry().right()});
    setFixedSize(std::max(300, right + 17), 128);
}

void MapSizeDialog::prepare(const std::string& width, const std::string& height) {
    edWidth_->setText(QString::fromStdString(width));
    edHeight_->setText(QString::fromStdString(height));
}

bool MapSizeDialog::execute(std::string& width, std::string& height) {
    prepare(width, height);
    // On Cancel, width and height keep the caller's values.
    if (exec() != QDialog::Accepted) return false;
    width = edWidth_->text().toStdString();
    height = edHeight_->text().toStdString();
    return true;
}

void MapSizeDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus goes to the width field each time the dialog is shown.
    edWidth_->setFocus();
}

} // namespace mapedit
