/*
 * Builds and runs the modal object editor around one ObjectComposition in editCells_. The top row
 * holds the mark toggles, the exclusive mode buttons, the cursor and index labels, and
 * Clear/Ok/Exit. The left column holds the animation, mark, light and door controls, the shift
 * arrows and the object-library list, with the canvas beside it and the detail grid below.
 * runEditor loads the animation controls from the cells, shows the window maximised and writes
 * them back only on Ok; each show sizes the grid for the chosen library and moves the lent tile
 * palette inside. ConnectObjectEditor lets the object-set palette open the editor and take the
 * edited set back.
 */
#include "app/object_editor_window.h"

#include "app/object_detail_grid.h"
#include "app/object_editor_canvas.h"
#include "app/object_set_palette_window.h"
#include "app/palette_grid.h"
#include "app/render_bridge.h"
#include "app/spin_edit.h"
#include "app/text_room.h"
#include "app/tile_detail_palette.h"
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

// Fixed height of the top panel and of every button that addButton makes.
constexpr int kTopPanelHeight = 25;
// Least width of the left panel; captions that need more room in the font in use widen it.
constexpr int kLeftPanelWidth = 74;
// Top-left corner, in this window's coordinates, where the lent tile palette is placed every time
// it is shown inside.
constexpr QPoint kTileDetailPlace(80, 30);
// Library items from this one on choose nothing.
constexpr int kChoosableLibraries = 15;

// The fixed item texts; the sixth really has no dot before its extension.
constexpr const char* kLibraryItems[] = {"objects.orb",  "objects2.orb", "objects3.orb",
                                         "objects4.orb", "objects5.orb", "objects6orb",
                                         "objects7.orb", "objects8.orb"};

// A mode button's caption and the ComposeMode it selects; that mode value is also the button's
// slot in modeButtons_.
struct ModeItem {
    const char* text;
    ComposeMode mode;
};
// Array order is the buttons' left-to-right order and the order in which mode() checks them.
constexpr ModeItem kModeItems[] = {{"Obj", ComposeMode::Object},
                                   {"Tile", ComposeMode::Tile},
                                   {"Door", ComposeMode::Door},
                                   {"Gate", ComposeMode::Gate},
                                   {"Light", ComposeMode::Light}};

// A shift arrow's caption and the direction it passes to shiftCells; the direction is also its
// slot in arrows_.
struct ArrowItem {
    const char* text;
    ShiftDirection dir;
};
constexpr ArrowItem kArrowItems[] = {{"←", ShiftDirection::Left},
                                     {"↑", ShiftDirection::Up},
                                     {"↓", ShiftDirection::Down},
                                     {"→", ShiftDirection::Right}};

// Milliseconds since the first call, from one lazily started process-wide timer, cut to 32 bits so
// the value wraps after 2^32 ms.
uint32_t SteadyTick() {
    static QElapsedTimer timer;
    if (!timer.isValid()) timer.start();
    return uint32_t(uint64_t(timer.elapsed()));
}

} // namespace

// editCells_ is constructed before this body, so the canvas can keep a reference to it; the panels
// are built here, so every control exists before any signal reaches a handler.
ObjectEditorWindow::ObjectEditorWindow(EditorSession& session, QWidget* parent, TickSource tick)
    : QDialog(parent), session_(session), tick_(std::move(tick)) {
    setWindowTitle("Editor");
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
    // Top panel, then the left panel beside the stretching canvas, then the detail grid; only the
    // middle row grows.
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
    // The grid asks this window to paint each column, so its pictures follow objLibIndex_.
    detailGrid_->setDrawCell([this](QPainter& p, int col, const QRect& cell, bool selected) {
        drawDetailCell(p, col, cell, selected);
    });
    // Picking an object column selects Object mode, as a tile-palette click selects Tile mode.
    connect(detailGrid_, &ObjectDetailGrid::columnClicked, this,
            [this](int) { setMode(ComposeMode::Object); });

    // Starts the open guard's clock; runEditor and setTickSource take it again.
    openTick_ = now();
    // Installed on the whole application, so eventFilter sees every key press and filters by
    // window itself.
    qApp->installEventFilter(this);
}

// A lent palette is this window's child and would be deleted with it; giving it back first keeps
// it alive.
ObjectEditorWindow::~ObjectEditorWindow() { giveTileDetailBack(); }

void ObjectEditorWindow::setTickSource(TickSource tick) {
    tick_ = std::move(tick);
    // The old openTick_ came from the previous clock and cannot be compared with the new one.
    openTick_ = now();
}

// An empty TickSource falls back to the steady timer.
uint32_t ObjectEditorWindow::now() const { return tick_ ? tick_() : SteadyTick(); }

// The panel must already have a layout, because the button is appended to it.
QToolButton* ObjectEditorWindow::addButton(QWidget* panel, const QString& text, int width) {
    auto* button = new QToolButton(panel);
    button->setText(text);
    // Wider where the font in use needs more room for the text.
    button->setFixedSize(ToolButtonWidth(button, width), kTopPanelHeight);
    panel->layout()->addWidget(button);
    return button;
}

QWidget* ObjectEditorWindow::buildTopPanel() {
    auto* panel = new QWidget(this);
    panel->setFixedHeight(kTopPanelHeight);
    // Buttons and labels land left to right in creation order, since addButton appends to this
    // same row.
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    mfr_ = addButton(panel, "MFR", 40);
    mbk_ = addButton(panel, "MBK", 40);
    // MFR and MBK are separate toggles outside the mode group, so either can be on in any mode.
    mfr_->setCheckable(true);
    mbk_->setCheckable(true);
    row->addSpacing(8);
    // Exclusive group: checking one mode button unchecks the rest, and Obj starts checked.
    modeGroup_ = new QButtonGroup(this);
    modeGroup_->setExclusive(true);
    for (const ModeItem& item : kModeItems) {
        QToolButton* button = addButton(panel, item.text, 40);
        button->setCheckable(true);
        modeGroup_->addButton(button);
        // Stored by mode value, so lookups by mode stay correct whatever order kModeItems lists
        // them in.
        modeButtons_[size_t(item.mode)] = button;
    }
    modeButtons_[size_t(ComposeMode::Object)]->setChecked(true);
    row->addSpacing(8);
    label1_ = new QLabel(panel);
    // Room for any cell a screen shows around the origin.
    label1_->setMinimumWidth(label1_->fontMetrics().horizontalAdvance("-99 : -99"));
    row->addWidget(label1_);
    showTile_ = addButton(panel, "Show Tile", 70);
    row->addWidget(new QLabel("Idx:", panel));
    labelIndex_ = new QLabel(panel);
    // Room for a five-digit index, so the label does not resize as numbers grow.
    labelIndex_->setMinimumWidth(labelIndex_->fontMetrics().horizontalAdvance("65535"));
    row->addWidget(labelIndex_);
    // The stretch pushes Clear, Ok and Exit to the right end.
    row->addStretch(1);
    clear_ = addButton(panel, "Clear", 50);
    ok_ = addButton(panel, "Ok", 50);
    exit_ = addButton(panel, "Exit", 50);

    // Takes the palette in again if needed, then moves it back to kTileDetailPlace, shows it and
    // raises it.
    connect(showTile_, &QToolButton::clicked, this, &ObjectEditorWindow::showTileDetailInside);
    connect(clear_, &QToolButton::clicked, this, [this] {
        editCells_.clearCells();
        repaintPbox();
    });
    // Both buttons end in done(), which returns the tile palette; runEditor sees Accepted only
    // after Ok.
    connect(ok_, &QToolButton::clicked, this, &QDialog::accept);
    connect(exit_, &QToolButton::clicked, this, &QDialog::reject);
    return panel;
}

QWidget* ObjectEditorWindow::buildLeftPanel() {
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    // Adds a caption label with a spin edit below it and returns the spin edit.
    auto labelled = [panel, column](const char* caption) {
        column->addWidget(new QLabel(QString::fromUtf8(caption), panel));
        auto* spin = new SpinEdit(panel);
        column->addWidget(spin);
        return spin;
    };
    seAniFrame_ = labelled("动画效果");
    seAniTick_ = labelled("阴影效果");
    ckAlpha_ = new QCheckBox(QString::fromUtf8("默认数据"), panel);
    column->addWidget(ckAlpha_);

    auto* arrows = new QHBoxLayout;
    arrows->setSpacing(0);
    for (const ArrowItem& item : kArrowItems) {
        auto* button = new QToolButton(panel);
        button->setText(QString::fromUtf8(item.text));
        button->setFixedSize(17, 22);
        arrows->addWidget(button);
        arrows_[size_t(item.dir)] = button;
        const ShiftDirection dir = item.dir;
        // Each arrow shifts the whole composition one step in its direction, then repaints.
        connect(button, &QToolButton::clicked, this, [this, dir] {
            editCells_.shiftCells(dir);
            repaintPbox();
        });
    }
    column->addLayout(arrows);

    ckViewMark_ = new QCheckBox(QString::fromUtf8("显示标识"), panel);
    // Marks start out shown.
    ckViewMark_->setChecked(true);
    column->addWidget(ckViewMark_);
    ckViewLineNumber_ = new QCheckBox(QString::fromUtf8("显示坐标"), panel);
    column->addWidget(ckViewLineNumber_);
    seLight_ = labelled("标识(0-4)");
    seDoor_ = labelled("门的种类");
    // Door kinds step within 0..127.
    seDoor_->setStepRange(0, 127);
    seDoorOffset_ = labelled("门的代码");

    doorTest_ = new QToolButton(panel);
    doorTest_->setText("Door Test");
    doorTest_->setCheckable(true);
    doorTest_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(doorTest_);

    cbOrbIndexList_ = buildLibraryList(panel);
    column->addWidget(cbOrbIndexList_);
    column->addStretch(1);
    // The panel keeps its narrow width unless a caption needs more with the
    // font in use; the library list does not widen it.
    for (QCheckBox* box : {ckAlpha_, ckViewMark_, ckViewLineNumber_}) {
        box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        box->setMinimumWidth(CheckBoxWidth(box));
    }
    doorTest_->setMinimumWidth(ToolButtonWidth(doorTest_, 0));
    // Read after the boxes and button got their minimum widths: a column needing 90 px gives a
    // 90-px panel, one needing 60 px gives 74.
    panel->setFixedWidth(std::max(kLeftPanelWidth, column->minimumSize().width()));

    // These two toggles are read only in repaintPbox, so a change to either needs a full redraw.
    connect(ckViewMark_, &QCheckBox::clicked, this, &ObjectEditorWindow::repaintPbox);
    connect(doorTest_, &QToolButton::clicked, this, &ObjectEditorWindow::repaintPbox);
    // Connected only after the list is filled and set to item 0, so building it never calls
    // libraryChanged.
    connect(cbOrbIndexList_, &QComboBox::currentIndexChanged, this,
            &ObjectEditorWindow::libraryChanged);
    return panel;
}

// The library names are longer than the narrow panel: the box shows their
// start, its drop-down list is as wide as the longest name, and the full name
// of an item shows as its tooltip.
QComboBox* ObjectEditorWindow::buildLibraryList(QWidget* panel) {
    auto* list = new QComboBox(panel);
    for (const char* item : kLibraryItems) list->addItem(item);
    // Extra libraries are named from objects9.orb on: two extras add objects9.orb and
    // objects10.orb at indices 8 and 9. Indices from kChoosableLibraries (objects16.orb) on choose
    // nothing.
    for (int i = 0; i < session_.libraries().extraCount(); ++i)
        list->addItem(QString::asprintf("objects%d.orb", 9 + i));
    for (int i = 0; i < list->count(); ++i) list->setItemData(i, list->itemText(i), Qt::ToolTipRole);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(1);
    // Ignored width: the box takes the panel's width, not its text's.
    list->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    QAbstractItemView* view = list->view();
    const int bar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    // The drop-down is as wide as the widest item plus both frame edges, a scrollbar and an 8-px
    // margin.
    view->setMinimumWidth(view->sizeHintForColumn(0) + 2 * view->frameWidth() + bar + 8);
    connect(list, &QComboBox::currentTextChanged, list, &QComboBox::setToolTip);
    list->setCurrentIndex(0);
    // The first addItem already made item 0 current before the tooltip connection existed, so this
    // tooltip is set by hand once.
    list->setToolTip(list->currentText());
    return list;
}

// --- Opening and closing ------------------------------------------------------

void ObjectEditorWindow::loadCells(const ObjectSet* set) { editCells_.loadCells(set); }

bool ObjectEditorWindow::runEditor() {
    // openTick_ is retaken so PressTooSoon measures from this opening; the spin edits are loaded
    // before exec so they show the set's values. On Exit or close the controls are not written
    // back.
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
    // Home position and size are saved only on first taking, so later calls (Show Tile, a library
    // change) do not overwrite them with the inside place.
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
    // Back to a stay-on-top tool window under home (top-level if home is gone), at its saved size
    // and position.
    tileDetail_->setParent(tileHome_, Qt::Tool | Qt::WindowStaysOnTopHint);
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
    // Returns the first checked button in kModeItems order; Object if none is checked.
    for (const ModeItem& item : kModeItems)
        if (modeButtons_[size_t(item.mode)]->isChecked()) return item.mode;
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
    // The library slot is objLibIndex_ times kObjectMultiplier: item 3 reads objectLibrary(3 *
    // kObjectMultiplier).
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
    // Refreshes the column count, the palette and the canvas for the new library.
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
    // Columns past the last image, and all columns without a library, stay blank.
    if (!lib || col >= lib->imageCount()) return;
    DrawPalettePicture(painter, *lib, cell.left(), cell.top(), col, 0.5);
    // The number is drawn only with line numbers on or for the selected column; each number drawn
    // also goes to labelIndex_.
    if (!ckViewLineNumber_->isChecked() && !selected) return;
    const QString text = QString::number(col);
    labelIndex_->setText(text);
    const int width = painter.fontMetrics().horizontalAdvance(text);
    // A number wider than a column ends at the cell's right edge: 50 px of text with right edge
    // 139 starts at 90.
    const int left = width > ObjectDetailGrid::kColWidth ? cell.right() + 1 - width : cell.left();
    painter.setPen(Qt::black);
    // Clipping is turned off so a wide number can run past its cell, inside a 16-px strip along
    // the cell's bottom.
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
    // A snapshot of every control value ComposePress needs for this press.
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

// Non-widget objects are skipped, since only widgets can be cast to find their window.
bool ObjectEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    // The window sees its keys before the focused control does.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this &&
        formKeyDown(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

// --- Wiring ---------------------------------------------------------------------------

void ConnectObjectEditor(ObjectEditorWindow* editor, ObjectSetPaletteWindow* palette,
                         TileDetailPalette* tileDetail, QWidget* home) {
    // Without an editor nothing is wired; the tile palette is still lent when there is no set
    // palette.
    if (!editor) return;
    editor->setTileDetail(tileDetail, home);
    if (!palette) return;
    // The editor pointer is captured as is, so the editor must outlive every run the palette
    // starts. The set is loaded and edited, and an edited copy comes back only after Ok; otherwise
    // the result is nullopt.
    palette->setEditorRunner([editor](const ObjectSet* set) -> std::optional<ObjectSet> {
        editor->loadCells(set);
        if (!editor->runEditor()) return std::nullopt;
        // A fresh ObjectSet is filled from editCells_ and returned by value.
        ObjectSet edited;
        editor->storeCells(edited);
        return edited;
    });
}

} // namespace mapedit
