/*
 * Runs the modal object editor around one ObjectComposition held in editCells_, which the canvas
 * draws from and ComposePress changes. runEditor loads the animation controls from the cells,
 * shows the dialog maximised and writes those controls back only on acceptance. Each time the
 * window is shown, the detail grid is sized for the current object library and the lent tile
 * palette is moved inside; done() and the destructor hand it back. Canvas presses become a
 * PressControls snapshot, and ComposePress's answer picks a full repaint, a one-cell draw or a
 * beep. Function keys reach this window first through an application-wide event filter.
 */
#include "app/object_editor/object_editor_window.h"

#include "app/object_editor/object_editor_canvas.h"
#include "app/palettes/object_detail_grid.h"
#include "app/palettes/palette_grid.h"
#include "app/palettes/tile_detail_palette.h"
#include "app/widgets/render_bridge.h"
#include "app/widgets/spin_edit.h"
#include "app/widgets/text_room.h"
#include "core/session/editor_session.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace mapedit {
namespace {

// Top-left corner, in this window's coordinates, where the lent tile palette is put every time it
// is shown inside.
constexpr QPoint kTileDetailPlace(80, 30);
// Library items from this one on choose nothing.
constexpr int kChoosableLibraries = 15;

// Milliseconds since the first call, from one lazily started process-wide timer; the 64-bit count
// is cut to 32 bits, so it wraps to 0 after 2^32 ms.
uint32_t SteadyTick() {
    static QElapsedTimer timer;
    if (!timer.isValid()) timer.start();
    return uint32_t(uint64_t(timer.elapsed()));
}

} // namespace

// editCells_ is a member built before this body runs, so the canvas can be handed a reference to
// it here.
ObjectEditorWindow::ObjectEditorWindow(EditorSession& session, QWidget* parent, TickSource tick)
    : QDialog(parent), session_(session), tick_(std::move(tick)) {
    setWindowTitle(tr("Editor"));
    setModal(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    pbox_ = new ObjectEditorCanvas(session_.libraries(), editCells_, this);
    detailGrid_ = new ObjectDetailGrid(this);
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addWidget(buildLeftPanel());
    middle->addWidget(pbox_, 1);
    // Top panel above; the left panel and the stretching canvas in the middle; the detail grid at
    // the bottom. Only the middle row takes spare height.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildTopPanel());
    layout->addLayout(middle, 1);
    layout->addWidget(detailGrid_);
    resize(1024, 740);

    connect(pbox_, &ObjectEditorCanvas::pressed, this, &ObjectEditorWindow::pboxMouseDown);
    connect(pbox_, &ObjectEditorCanvas::cursorDrawn, this, [this](int col, int row) {
        label1_->setText(QString::number(col) + " : " + QString::number(row));
    });
    // The grid asks this window to paint each column, so its pictures always come from the library
    // objLibIndex_ selects.
    detailGrid_->setDrawCell([this](QPainter& p, int col, const QRect& cell, bool selected) {
        drawDetailCell(p, col, cell, selected);
    });
    // Picking an object column switches to Object mode, just as a click in the tile palette
    // switches to Tile mode.
    connect(detailGrid_, &ObjectDetailGrid::columnClicked, this,
            [this](int) { setMode(ComposeMode::Object); });

    // Starts the open guard's clock; runEditor and setTickSource take it again.
    openTick_ = now();
    // The filter is installed on the whole application, so eventFilter sees every key press and
    // must check which window it belongs to.
    qApp->installEventFilter(this);
}

// While lent, the palette is this window's child and would be deleted with it; handing it back
// first keeps it alive. After done() this call does nothing.
ObjectEditorWindow::~ObjectEditorWindow() { giveTileDetailBack(); }

void ObjectEditorWindow::setTickSource(TickSource tick) {
    tick_ = std::move(tick);
    // The old openTick_ came from the previous clock and cannot be compared with ticks from the
    // new one.
    openTick_ = now();
}

// An empty TickSource falls back to the steady timer.
uint32_t ObjectEditorWindow::now() const { return tick_ ? tick_() : SteadyTick(); }

void ObjectEditorWindow::loadCells(const ObjectSet* set) { editCells_.loadCells(set); }

// openTick_ is retaken so PressTooSoon measures from this opening, and the spin edits are loaded
// before exec so they show the set's values; on Exit or close the controls are not written back.
bool ObjectEditorWindow::runEditor() {
    openTick_ = now();
    loadAniControls();
    showMaximisedOnScreen();
    if (exec() != QDialog::Accepted) return false;
    applyAniControls();
    return true;
}

// Maximised over the screen it opens on. Where no window manager maximises
// windows, the geometry of the screen's free area does the same.
void ObjectEditorWindow::showMaximisedOnScreen() {
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) setGeometry(screen->availableGeometry());
    showMaximized();
}

// tileDetail_ and tileHome_ are QPointers, so each reads as null once its widget is destroyed.
void ObjectEditorWindow::setTileDetail(TileDetailPalette* palette, QWidget* home) {
    tileDetail_ = palette;
    tileHome_ = home;
    if (palette)
        connect(palette->grid(), &PaletteGrid::cellClicked, this,
                [this](int, int) { setMode(ComposeMode::Tile); });
}

// Every show refreshes the grid and takes the palette in, including the show that runEditor
// starts.
void ObjectEditorWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    onShowing();
}

void ObjectEditorWindow::onShowing() {
    // A missing library counts as 0 images here.
    detailGrid_->setColumnCount(DetailColumnCount(libraryImageCount()));
    showTileDetailInside();
    repaintPbox();
}

void ObjectEditorWindow::showTileDetailInside() {
    if (!tileDetail_) return;
    // The home position and size are saved only when the palette is first taken, so repeated calls
    // (a library change, Show Tile) do not overwrite them with the inside place.
    if (tileDetail_->parentWidget() != this) {
        tileHomePos_ = tileDetail_->pos();
        tileHomeSize_ = tileDetail_->size();
        // Changing a widget's parent hides it in Qt, so the show() below is needed; raise() keeps
        // it above the canvas.
        tileDetail_->setParent(this, Qt::Widget);
    }
    tileDetail_->move(kTileDetailPlace);
    tileDetail_->show();
    tileDetail_->raise();
}

void ObjectEditorWindow::giveTileDetailBack() {
    // Only acts while the palette is inside, so done() and the destructor cannot both restore it.
    if (!tileDetail_ || tileDetail_->parentWidget() != this) return;
    tileDetail_->hide();
    // It becomes a tool window under its home widget again (a top-level one if home is gone), then
    // gets its saved size and position back.
    tileDetail_->setParent(tileHome_, Qt::Tool);
    tileDetail_->resize(tileHomeSize_);
    tileDetail_->move(tileHomePos_);
}

// Accept and reject both end here, so the palette is back before the dialog closes.
void ObjectEditorWindow::done(int result) {
    giveTileDetailBack();
    QDialog::done(result);
}

// --- Controls -------------------------------------------------------------------

ComposeMode ObjectEditorWindow::mode() const {
    // Relies on button i standing for ComposeMode(i); if no button is checked, Object is assumed.
    for (size_t i = 0; i < modeButtons_.size(); ++i)
        if (modeButtons_[i]->isChecked()) return ComposeMode(i);
    return ComposeMode::Object;
}

void ObjectEditorWindow::setMode(ComposeMode mode) { modeButtons_[size_t(mode)]->setChecked(true); }

AniControls ObjectEditorWindow::aniControls() const {
    return AniControls{seAniFrame_->value(), seAniTick_->value(), ckAlpha_->isChecked()};
}

void ObjectEditorWindow::loadAniControls() {
    const AniControls c = LoadAniControls(editCells_.cells());
    seAniFrame_->setValue(c.frames);
    seAniTick_->setValue(c.tick);
    ckAlpha_->setChecked(c.alpha);
}

void ObjectEditorWindow::applyAniControls() { ApplyAniControls(editCells_.mutableCells(), aniControls()); }

int ObjectEditorWindow::libraryImageCount() const {
    // The library slot is objLibIndex_ scaled by kObjectMultiplier: list item 3 reads
    // objectLibrary(3 * kObjectMultiplier).
    const ImageLibrary* lib = session_.libraries().objectLibrary(objLibIndex_ * kObjectMultiplier);
    return lib ? lib->imageCount() : 0;
}

int32_t ObjectEditorWindow::selectedObject() const {
    return SelectedObject(objLibIndex_, detailGrid_->currentColumn(), libraryImageCount());
}

void ObjectEditorWindow::libraryChanged(int index) {
    // Negative indices (an emptied list) and items from kChoosableLibraries on leave the library
    // unchanged.
    if (index < 0 || index >= kChoosableLibraries) return;
    objLibIndex_ = index;
    onShowing();
}

void ObjectEditorWindow::repaintPbox() {
    // The canvas's mark and door-test switches are synced from the controls before each full
    // repaint.
    pbox_->setShowMarks(ckViewMark_->isChecked());
    pbox_->setDoorTest(doorTest_->isChecked());
    pbox_->repaintAll();
}

void ObjectEditorWindow::drawDetailCell(QPainter& painter, int col, const QRect& cell,
                                        bool selected) {
    ImageLibrary* lib = session_.libraries().objectLibrary(objLibIndex_ * kObjectMultiplier);
    // Columns past the library's last image, and all columns when there is no library, stay blank.
    if (!lib || col >= lib->imageCount()) return;
    DrawPalettePicture(painter, *lib, cell.left(), cell.top(), col, 0.5);
    // The number is drawn only with line numbers on or for the selected column; every number drawn
    // also goes to labelIndex_.
    if (!ckViewLineNumber_->isChecked() && !selected) return;
    const QString text = QString::number(col);
    labelIndex_->setText(text);
    const int width = painter.fontMetrics().horizontalAdvance(text);
    // A number wider than a column ends at the cell's right edge: 50 px of text in a cell whose
    // right edge is 139 starts at 90. Narrower numbers start at the left edge.
    const int left = width > ObjectDetailGrid::kColWidth ? cell.right() + 1 - width : cell.left();
    painter.setPen(Qt::black);
    // Clipping is turned off so a wide number can run past its cell.
    painter.setClipping(false);
    painter.drawText(QRect(left, cell.bottom() + 1 - 16, width, 16), Qt::AlignLeft | Qt::AlignTop,
                     text);
}

// --- Mouse and keys -----------------------------------------------------------------

void ObjectEditorWindow::pboxMouseDown(QPoint point, Qt::KeyboardModifiers modifiers) {
    // Presses that PressTooSoon judges too close to openTick_ are dropped before anything changes.
    if (PressTooSoon(openTick_, now())) return;
    pbox_->eraseCursor();
    // Maps the pixel to cell coordinates using the canvas's current size.
    const auto [x, y] = PointToCell(point.x(), point.y(), pbox_->width(), pbox_->height());
    PressControls c;
    c.mode = mode();
    c.markFront = mfr_->isChecked();
    c.markBack = mbk_->isChecked();
    c.ctrl = modifiers.testFlag(Qt::ControlModifier);
    c.selectedObject = selectedObject();
    c.selectedTile = session_.selectedTile();
    c.light = seLight_->value();
    c.door = seDoor_->value();
    c.doorOffset = seDoorOffset_->value();
    // ComposePress changes editCells_ and reports which redraw, if any, the change needs.
    switch (ComposePress(editCells_, x, y, c)) {
    case PressEffect::Repaint: repaintPbox(); break;
    case PressEffect::DrawCell: pbox_->drawCell(x, y); break;
    case PressEffect::Beep: session_.host().beep(); break;
    case PressEffect::Nothing: break;
    }
}

bool ObjectEditorWindow::formKeyDown(int qtKey) {
    // F3/F7 and F4/F8 are two keys for the same toggle; any other key returns false and goes on to
    // the focused control.
    switch (qtKey) {
    case Qt::Key_F1: setMode(ComposeMode::Tile); return true;
    case Qt::Key_F2: setMode(ComposeMode::Object); return true;
    case Qt::Key_F3:
    case Qt::Key_F7: mfr_->toggle(); return true;
    case Qt::Key_F4:
    case Qt::Key_F8: mbk_->toggle(); return true;
    case Qt::Key_F5: repaintPbox(); return true;
    default: return false;
    }
}

bool ObjectEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    // The window sees its keys before the focused control does.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this &&
        formKeyDown(static_cast<QKeyEvent*>(event)->key()))
        return true;
    // All other events, including key presses meant for other windows, are handled as normal.
    return QDialog::eventFilter(watched, event);
}

} // namespace mapedit
