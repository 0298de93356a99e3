/*
 * A tool window, kept above other windows, with three line edits and two buttons for the session's
 * bulk object moves: Insert hands the Old and New Coords texts to cellMoveInsert and Delete hands
 * the Insertion text to cellMoveDelete, unparsed. The fields are emptied each time the window is
 * shown, and it is centred on the primary screen once, at construction.
 */
#include "app/cell_move_window.h"

#include "core/session/editor_session.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace mapedit {
namespace {

QLineEdit* Field(QWidget* parent, int x, int y) {
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(x, y, 121, 20);
    return edit;
}

void Label(QWidget* parent, const char* text, int x, int y, int w, int h) {
    (new QLabel(QString::fromUtf8(text), parent))->setGeometry(x, y, w, h);
}

} // namespace

CellMoveWindow::CellMoveWindow(EditorSession& session, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), session_(session) {
    setWindowTitle("Move");
    setFixedSize(452, 267);
    QFont small = font();
    small.setFamilies({"宋体", "SimSun", "WenQuanYi Micro Hei"});
    small.setPixelSize(12);
    setFont(small);
    Label(this, "Old Coords", 48, 40, 72, 13);
    edit1_ = Field(this, 128, 40);
    Label(this, "New Coords", 48, 64, 72, 13);
    edit3_ = Field(this, 128, 64);
    auto* insert = new QPushButton("Insert", this);
    insert->setGeometry(280, 64, 75, 25);
    Label(this, "Insertion", 40, 168, 84, 12);
    edit4_ = Field(this, 128, 168);
    auto* remove = new QPushButton("Delete", this);
    remove->setGeometry(280, 168, 75, 25);
    connect(insert, &QPushButton::clicked, this, &CellMoveWindow::insertClicked);
    connect(remove, &QPushButton::clicked, this, &CellMoveWindow::deleteClicked);
    // This comes after setFixedSize so rect() already has its final size; with no primary screen
    // the window keeps its default position.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void CellMoveWindow::showMoveDialog() {
    edit1_->clear();
    edit3_->clear();
    edit4_->clear();
    show();
    // raise brings an already open window to the front.
    raise();
}

void CellMoveWindow::insertClicked() {
    session_.cellMoveInsert(edit1_->text().toStdString(), edit3_->text().toStdString());
}

void CellMoveWindow::deleteClicked() { session_.cellMoveDelete(edit4_->text().toStdString()); }

} // namespace mapedit
