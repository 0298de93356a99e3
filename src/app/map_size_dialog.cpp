/*
 * A modal dialog that edits a map's width and height as text. execute puts the caller's strings
 * into the two edits and writes the edited texts back only when OK is pressed. On cancel it
 * returns false and leaves the strings untouched.
 */
#include "app/map_size_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace mapedit {
namespace {

QLineEdit* IntegerEdit(QWidget* parent, int x, int y) {
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(x, y, 81, 21);
    // The pattern allows an optional minus and up to nine digits, so "-12" can be typed and "1.5"
    // cannot; an empty field or a lone "-" also matches, so the caller must check the value and
    // its range.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("-?[0-9]{0,9}"), edit));
    return edit;
}

} // namespace

MapSizeDialog::MapSizeDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Size");
    setFixedSize(300, 128);
    (new QLabel("地图大小（最大支持 999 x 999）：", this))->setGeometry(16, 12, 270, 20);
    (new QLabel("X", this))->setGeometry(24, 44, 16, 20);
    // Both edits are children of the dialog, which deletes them; each edit owns its validator.
    edWidth_ = IntegerEdit(this, 44, 42);
    (new QLabel("Y", this))->setGeometry(152, 44, 16, 20);
    edHeight_ = IntegerEdit(this, 172, 42);
    auto* ok = new QPushButton("确定", this);
    ok->setGeometry(120, 88, 75, 25);
    ok->setDefault(true);
    auto* cancel = new QPushButton("取消", this);
    cancel->setGeometry(208, 88, 75, 25);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void MapSizeDialog::prepare(const std::string& width, const std::string& height) {
    edWidth_->setText(QString::fromStdString(width));
    edHeight_->setText(QString::fromStdString(height));
}

bool MapSizeDialog::execute(std::string& width, std::string& height) {
    prepare(width, height);
    if (exec() != QDialog::Accepted) return false;
    width = edWidth_->text().toStdString();
    height = edHeight_->text().toStdString();
    return true;
}

void MapSizeDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus starts on the width field each time the dialog is shown.
    edWidth_->setFocus();
}

} // namespace mapedit
