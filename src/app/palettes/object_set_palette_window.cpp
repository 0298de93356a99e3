/*
 * Builds the "ObjectSet" tool window: a panel with Save, a set-number finder and Load sits above a
 * SetGrid with one row per set. Each row is drawn by DrawObjectSetPreview from the session's
 * ObjectSetPalette. Clicks, double clicks, keys and buttons are forwarded to the session. After an
 * action that can change the list (Load, an edit, or a Repaint result from a key), refreshRows
 * copies the row count and current row back into the grid.
 */
#include "app/palettes/object_set_palette_window.h"

#include "app/palettes/object_set_preview.h"
#include "app/palettes/palette_finder.h"
#include "app/palettes/set_grid.h"
#include "app/widgets/mouse_input.h"
#include "app/widgets/window_placement.h"
#include "core/session/editor_session.h"

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>

namespace mapedit {
namespace {

// Pixel geometry: Save covers x 0 to 45 and Load starts at x 96, and the finder fills the gap
// between them.
constexpr int kClientWidth = 142;
constexpr int kClientHeight = 541;
constexpr int kPanelHeight = 25;
constexpr int kButtonWidth = 45;
constexpr int kLoadLeft = 96;

// The palette's keys as virtual-key codes; 0 for keys it leaves alone.
int PaletteKeyFrom(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Return:
    // Return and keypad Enter both count as Enter.
    case Qt::Key_Enter: return kKeyEnter;
    case Qt::Key_Insert: return kKeyInsert;
    case Qt::Key_Delete: return kKeyDelete;
    // Other keys are converted by VirtualKeyFrom; a result of 0 makes keyPressed ignore the key.
    default: return VirtualKeyFrom(qtKey);
    }
}

} // namespace

ObjectSetPaletteWindow::ObjectSetPaletteWindow(EditorSession& session, QWidget* parent)
    : QWidget(parent, Qt::Tool), session_(session),
      grid_(new SetGrid(this)) {
    setWindowTitle(tr("ObjectSet"));
    auto* panel = new QWidget(this);
    panel->setFixedHeight(kPanelHeight);
    save_ = new QPushButton(tr("Save"), panel);
    save_->setGeometry(0, 0, kButtonWidth, kPanelHeight);
    load_ = new QPushButton(tr("Load"), panel);
    load_->setGeometry(kLoadLeft, 0, kButtonWidth, kPanelHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel);
    layout->addWidget(grid_);
    // Between the two buttons, so that the grid keeps all its room. Sets are
    // numbered from 1, as the status bar names them ("set #3").
    auto* finder = new PaletteFinder(tr("No."), [this](int number) {
        // The number is one above the row, so 3 selects row 2; it must lie between 1 and the
        // palette's row count.
        if (number < 1 || number > session_.objectSets().rowCount()) return false;
        grid_->clickRow(number - 1);
        return true;
    }, panel);
    finder->setToolTip(tr("Set number, from 1: type it and press Enter"));
    finder->setClearButtonEnabled(false);
    // A 2-pixel gap on each side: x 47 and width 96 - 45 - 4 = 47, with y 1 and height 23 inside
    // the 25-pixel panel.
    finder->setGeometry(kButtonWidth + 2, 1, kLoadLeft - kButtonWidth - 4, kPanelHeight - 2);
    // The width is fixed and the height can still be resized.
    setFixedWidth(kClientWidth);
    resize(kClientWidth, kClientHeight);
    PlaceAtMapRight(this, 680, 90);

    grid_->setDrawCell([this](QPainter& p, int row, const QRect& cell) { drawRow(p, row, cell); });
    connect(grid_, &SetGrid::rowClicked, this, [this](int row) { session_.objectSetGridClick(row); });
    connect(grid_, &SetGrid::rowDoubleClicked, this, [this](int) { editCurrent(); });
    connect(grid_, &SetGrid::keyPressed, this, &ObjectSetPaletteWindow::keyPressed);
    connect(save_, &QPushButton::clicked, this, [this] { session_.objectSetSaveClick(); });
    connect(load_, &QPushButton::clicked, this, [this] {
        session_.objectSetLoadClick();
        // Loading can change the number of sets, so the grid is resynced.
        refreshRows();
    });
    refreshRows();
}

void ObjectSetPaletteWindow::refreshRows() {
    const ObjectSetPalette& sets = session_.objectSets();
    // The row count is set first, so the current row is applied against the new count.
    grid_->setRowCount(sets.rowCount());
    grid_->setCurrentRow(sets.currentRow());
}

void ObjectSetPaletteWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refreshRows();
}

void ObjectSetPaletteWindow::drawRow(QPainter& painter, int row, const QRect& cell) {
    // Rows for which getSet gives no set keep only the grid's own cell background.
    if (const ObjectSet* set = session_.objectSets().getSet(row))
        DrawObjectSetPreview(painter, session_.libraries(), *set, cell);
}

void ObjectSetPaletteWindow::keyPressed(int qtKey, Qt::KeyboardModifiers modifiers) {
    const int key = PaletteKeyFrom(qtKey);
    if (key == 0) return;
    // The grid's current row is copied to the palette first, so the session acts on the row shown
    // as selected.
    session_.objectSets().setCurrentRow(grid_->currentRow());
    // ShiftFrom gets both the key modifiers and the mouse buttons held at this moment.
    switch (session_.objectSetKeyDown(key, ShiftFrom(modifiers, QApplication::mouseButtons()))) {
    case SetKeyAction::EditSet: editCurrent(); break;
    case SetKeyAction::Repaint: refreshRows(); break;
    case SetKeyAction::Copied:
    // These results need no change in this window.
    case SetKeyAction::RepaintMap:
    case SetKeyAction::None: break;
    }
}

void ObjectSetPaletteWindow::editCurrent() {
    session_.objectSets().setCurrentRow(grid_->currentRow());
    // The same row copy happens before the edit, since a double click may come without a key
    // press; editor_ may be empty.
    session_.objectSets().editSet(editor_);
    refreshRows();
}

} // namespace mapedit
