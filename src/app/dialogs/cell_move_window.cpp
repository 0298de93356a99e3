/*
 * A tool window of three line edits and two buttons for the session's bulk object moves: Insert
 * hands the Old and New Coords texts to cellMoveInsert, Delete hands the Insertion text to
 * cellMoveDelete, both unparsed. Widgets start at fixed pixel positions; labels grow to their
 * translated text, and the window is widened by the amount MakeRoomAfter returns. The fields are
 * emptied each time it is shown.
 */
#include "app/dialogs/cell_move_window.h"

#include "app/widgets/text_room.h"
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

// Returns the label so the constructor can hand it to MakeRoomAfter.
QWidget* Label(QWidget* parent, const QString& text, int x, int y, int w, int h) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, w, h);
    GrowToText(label);
    return label;
}

} // namespace

CellMoveWindow::CellMoveWindow(EditorSession& session, QWidget* parent)
    : QWidget(parent, Qt::Tool), session_(session) {
    setWindowTitle(tr("Move"));
    QFont small = font();
    small.setFamilies({"宋体", "SimSun", "WenQuanYi Micro Hei"});
    small.setPixelSize(12);
    setFont(small);
    QWidget* label1 = Label(this, tr("Old Coords"), 48, 40, 72, 13);
    edit1_ = Field(this, 128, 40);
    QWidget* label3 = Label(this, tr("New Coords"), 48, 64, 48, 13);
    edit3_ = Field(this, 128, 64);
    auto* insert = new QPushButton(tr("Insert"), this);
    insert->setGeometry(280, 64, 75, 25);
    QWidget* label4 = Label(this, tr("Insertion"), 40, 168, 84, 12);
    edit4_ = Field(this, 128, 168);
    auto* remove = new QPushButton(tr("Delete"), this);
    remove->setGeometry(280, 168, 75, 25);
    // Labels wider than their places push the fields and buttons right.
    setFixedSize(452 + MakeRoomAfter({label1, label3, label4}, {edit1_, edit3_, edit4_, insert, remove}),
                 267);
    connect(insert, &QPushButton::clicked, this, &CellMoveWindow::insertClicked);
    connect(remove, &QPushButton::clicked, this, &CellMoveWindow::deleteClicked);
    // Centring comes after setFixedSize so rect() holds the widened size; with no primary screen
    // the window stays where it was placed.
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
