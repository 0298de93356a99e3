/*
 * The About box built from layouts: a sunken frame holding a bold title and two lines of text, and
 * below it an OK button that accepts the dialog.
 */
#include "app/dialogs/about_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mapedit {

// The box takes the size its texts need at the font in use, so no text is
// cut off whatever font the system picks.
AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("About"));
    auto* bevel = new QFrame(this);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* title = new QLabel(tr("Map Editor, version 1.0"), bevel);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    // The layout belongs to the frame, so its margins keep the texts inside the bevel.
    auto* texts = new QVBoxLayout(bevel);
    texts->setContentsMargins(16, 16, 16, 16);
    texts->setSpacing(16);
    texts->addWidget(title);
    texts->addWidget(new QLabel(tr("Tile, object, light and door editing for the game's maps."), bevel));
    texts->addWidget(new QLabel(tr("Reads the game's image libraries; writes .map files."), bevel));

    auto* ok = new QPushButton(tr("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    // Equal stretches on both sides keep OK centred under the frame.
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(10);
    layout->addWidget(bevel);
    layout->addLayout(buttons);
    // SetFixedSize fixes the dialog at its layout's size hint, so the user cannot resize it and it
    // grows with a larger font.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace mapedit
