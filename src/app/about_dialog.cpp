/*
 * Builds a fixed 320 x 190 About box with every widget at absolute pixel positions: a sunken
 * frame, a bold title, two lines of text and an OK button that accepts the dialog.
 */
#include "app/about_dialog.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace mapedit {

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("About");
    setFixedSize(320, 190);
    auto* bevel = new QFrame(this);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(8, 8, 304, 136);
    auto* title = new QLabel("Map Editor, version 1.0", this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setGeometry(24, 24, 272, 20);
    (new QLabel("Tile, object, light and door editing for the game's maps.", this))
        ->setGeometry(24, 60, 272, 20);
    (new QLabel("Reads the game's image libraries; writes .map files.", this))
        ->setGeometry(24, 96, 272, 20);
    auto* ok = new QPushButton("OK", this);
    // With width 75 in a 320-wide box, x = 122 centres the button: (320 - 75) / 2 = 122.5.
    ok->setGeometry(122, 154, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace mapedit
