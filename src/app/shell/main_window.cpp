/*
 * The main window: it builds the menus, tool bar, status bar and docks, forwards each user action
 * to the EditorSession, and mirrors the session's state back into checks, buttons and status
 * texts. The palette windows and the settings are handed in after construction through setWindows
 * and setSettings, so handlers test windows_ and settings_ before use. An application-wide event
 * filter passes key presses typed in this window to the session. On its first showing the window
 * runs the session's show step and syncs the tool controls; on closing it asks the session first
 * and then saves the window state.
 */
#include "app/shell/main_window.h"

#include "app/dialogs/about_dialog.h"
#include "app/dialogs/cell_move_window.h"
#include "app/dialogs/go_to_cell_dialog.h"
#include "app/dialogs/keys_help_window.h"
#include "app/docks/cell_inspector_dock.h"
#include "app/docks/conflicts_dock.h"
#include "app/docks/history_dock.h"
#include "app/docks/overview_dock.h"
#include "app/host/core_texts.h"
#include "app/host/gui_host.h"
#include "app/map_view/map_view.h"
#include "app/object_editor/object_editor_window.h"
#include "app/palettes/object_browser_window.h"
#include "app/palettes/recent_picks_bar.h"
#include "app/palettes/small_tile_palette.h"
#include "app/palettes/tile_detail_palette.h"
#include "app/palettes/tile_palette.h"
#include "app/segments/segment_window.h"
#include "app/shell/edit_menu.h"
#include "app/shell/editor_app.h"
#include "app/shell/language.h"
#include "app/shell/library_folder.h"
#include "app/shell/map_file_drop.h"
#include "app/shell/menu_shortcuts.h"
#include "app/shell/picture_export.h"
#include "app/shell/recent_files.h"
#include "app/shell/tool_hints.h"
#include "app/shell/tool_status.h"
#include "app/shell/window_state.h"
#include "app/widgets/mouse_input.h"
#include "app/widgets/render_bridge.h"
#include "app/widgets/text_room.h"

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <filesystem>

namespace mapedit {
namespace {

// One Tools-menu item: its untranslated text and the draw target it selects.
struct TargetItem {
    const char* text;
    DrawTarget target;
};

// Menu order; the values are not in this order.
constexpr TargetItem kTargetItems[] = {
    {QT_TRANSLATE_NOOP("mapedit::MainWindow", "Big Tile"), DrawTarget::BigTile},
    {QT_TRANSLATE_NOOP("mapedit::MainWindow", "Object"), DrawTarget::Object},
    {QT_TRANSLATE_NOOP("mapedit::MainWindow", "Object Tile Set"), DrawTarget::ObjectSet},
    {QT_TRANSLATE_NOOP("mapedit::MainWindow", "Small Tile"), DrawTarget::SmallTile},
    {QT_TRANSLATE_NOOP("mapedit::MainWindow", "Light Effect"), DrawTarget::Light},
    {QT_TRANSLATE_NOOP("mapedit::MainWindow", "Update Door"), DrawTarget::Door},
};

// One Show-menu item: its untranslated text and the layer it switches.
struct LayerItem {
    const char* text;
    Layer layer;
};

// In Show-menu order; layerActions_ is indexed by the Layer value, and a separator goes before
// Transparency.
constexpr LayerItem kLayerItems[] = {
    {QT_TRANSLATE_NOOP("mapedit::MainWindow", "Backround Tile"), Layer::Background},
    {QT_TRANSLATE_NOOP("mapedit::MainWindow", "Middle Tile"), Layer::Middle},
    {QT_TRANSLATE_NOOP("mapedit::MainWindow", "Objects"), Layer::Objects},
    {QT_TRANSLATE_NOOP("mapedit::MainWindow", "Attrib Marks"), Layer::AttribMarks},
    {QT_TRANSLATE_NOOP("mapedit::MainWindow", "Transparency"), Layer::Transparency},
};

// Index i is both the button id and EditMode(i), so this order has to follow EditMode's values.
constexpr const char* kModeTexts[] = {
    QT_TRANSLATE_NOOP("mapedit::MainWindow", "Area"),
    QT_TRANSLATE_NOOP("mapedit::MainWindow", "Block"),
    QT_TRANSLATE_NOOP("mapedit::MainWindow", "Fill"),
    QT_TRANSLATE_NOOP("mapedit::MainWindow", "Limit"),
    QT_TRANSLATE_NOOP("mapedit::MainWindow", "Attrib"),
    QT_TRANSLATE_NOOP("mapedit::MainWindow", "Erase"),
};

// Minimum widths of the first three status panels; the panels after them share the remaining room.
constexpr int kStatusWidths[] = {89, 64, 88};

// The Select button's place in the mode buttons' group, after the six modes.
constexpr int kSelectButtonId = 6;

// Written on every grid change and read back in setSettings.
constexpr char kGridKey[] = "view/grid";

} // namespace

// The order matters: the view exists before anything that takes it, the host knows the window
// before the session's creation step, and the history and conflicts docks come after that step.
MainWindow::MainWindow(EditorSession& session, GuiHost& host, const std::string& folder,
                       QWidget* parent)
    : QMainWindow(parent), session_(session), host_(host) {
    setWindowTitle(tr("Map Editor"));
    // Made first: the navigation and conflicts docks take it by reference, and menu handlers use
    // it.
    mapView_ = new MapView(session_, this);
    setCentralWidget(mapView_);
    buildMenus();
    buildToolBar();
    // Beside the tool bar: what was painted with lately.
    recentPicks_ = new RecentPicksBar(session_, this);
    addToolBar(Qt::TopToolBarArea, recentPicks_);
    connect(mapView_, &MapView::cellPressed, recentPicks_, &RecentPicksBar::refresh);
    buildStatusBar();
    addNavigationDocks();
    host_.setWindow(this, mapView_);
    // Runs after host_.setWindow and before addConflictsDock, which hides the conflicts dock only
    // when session_.conflicts() is inactive at that point.
    session_.formCreate(folder);
    addHistoryDock();
    addConflictsDock();
    // Needs the history dock: World is inserted before its toggle action.
    addWorldItem();
    // Parented to this window; a dropped file opens through openFile, so a successful open is also
    // added to Recent files.
    new MapFileDrop(this, [this](const QString& path) { return openFile(path); });
    // Set from the session after its creation step, so the checks match the session's layer state.
    for (const LayerItem& item : kLayerItems)
        layerActions_[size_t(item.layer)]->setChecked(session_.layerChecked(item.layer));
    timer1_ = new QTimer(this);
    timer1_->setInterval(1000);
    // Every second the session's timer step runs.
    connect(timer1_, &QTimer::timeout, this, [this] { session_.timer1Timer(); });
    timer1_->start();
    // Installed on the whole application, so key presses in any widget pass eventFilter; the
    // filter keeps only those of this window.
    qApp->installEventFilter(this);
    // Last: every menu is there, also those added after the specified ones.
    ApplyMenuShortcuts(menuBar(), this);
    // Fills the pick button, target button and tool status once at start.
    showToolStatus();
}

// Clears the host's pointers before this window's widgets are destroyed; EditorApp's destructor
// clears them again.
MainWindow::~MainWindow() { host_.setWindow(nullptr, nullptr); }

// --- Menus ------------------------------------------------------------------

void MainWindow::buildMenus() {
    buildFileMenu();
    buildEditMenu();
    buildPaletteMenu();
    QMenu* editor = menuBar()->addMenu(tr("Obj Editor(&O)"));
    // The composition the editor last held; the result is not stored.
    connect(editor->addAction(tr("Object Editor")), &QAction::triggered, this, [this] {
        // Does nothing while windows_ is unset or its objectEditor is not an ObjectEditorWindow,
        // since qobject_cast then gives null.
        if (auto* objEdit = qobject_cast<ObjectEditorWindow*>(windows_ ? windows_->objectEditor : nullptr))
            objEdit->runEditor();
    });
    buildToolsMenu();
    buildShowMenu();
    QMenu* options = menuBar()->addMenu(tr("Options(&Q)"));
    QAction* normal = options->addAction(tr("View Normal Size"));
    normal->setCheckable(true);
    connect(normal, &QAction::toggled, this,
            [this](bool on) { session_.setObjectViewNormalSize(on); });
    options->addSeparator();
    connect(options->addAction(tr("Library Folder…")), &QAction::triggered, this,
            [this] { ChooseLibraryFolder(this, settings_, [this](const QString& f) { applyLibraryFolder(f); }); });
    // The address of settings_ is passed, so the language items use the settings that setSettings
    // gives later.
    AddLanguageItems(options->addMenu(tr("Language")), this, &settings_);
    buildHelpMenu();
}

void MainWindow::buildHelpMenu() {
    QMenu* help = menuBar()->addMenu(tr("Help(&H)"));
    connect(help->addAction(tr("About(&A)")), &QAction::triggered, this, &MainWindow::showAbout);
    connect(help->addAction(tr(kKeysHelpItem)), &QAction::triggered, this, &MainWindow::showKeysHelp);
}

void MainWindow::buildFileMenu() {
    QMenu* file = menuBar()->addMenu(tr("File(&F)"));
    // Each text is a QT_TR_NOOP marker translated when its item is built.
    auto add = [this, file](const char* text, auto handler) {
        connect(file->addAction(tr(text)), &QAction::triggered, this, handler);
    };
    add(QT_TR_NOOP("New"), [this] { session_.newMap(); });
    file->addSeparator();
    add(QT_TR_NOOP("Clear Edited"), [this] { session_.clearEdited(); });
    // showWindow ignores the null given while windows_ is unset.
    add(QT_TR_NOOP("Segment Map"), [this] { showWindow(windows_ ? windows_->segmentWindow : nullptr); });
    add(QT_TR_NOOP("Resize"), [this] { session_.resize(); });
    file->addSeparator();
    // Only an open that reports success adds the file to Recent files.
    add(QT_TR_NOOP("Open(&O)"), [this] { rememberFile(session_.openMap()); });
    add(QT_TR_NOOP("Open Old Format"), [this] { session_.openOldFormat(); });
    add(QT_TR_NOOP("Save"), [this] { rememberFile(session_.save()); });
    add(QT_TR_NOOP("Save As"), [this] { rememberFile(session_.saveAs()); });
    file->addSeparator();
    add(QT_TR_NOOP("Batch Convert(Old)"), [this] { batchConvertOld(); });
    file->addSeparator();
    add(QT_TR_NOOP("Save To BMP"), [this] { saveToBmp(); });
    file->addSeparator();
    // A recent entry opens through openFile, like a dropped file.
    recent_ = new RecentFiles(file->addMenu(tr("Recent files")),
                              [this](const QString& path) { return openFile(path); }, this);
    file->addSeparator();
    add(QT_TR_NOOP("Exit"), [this] { close(); });
    file->addSeparator();
    add(PictureExport::kItem, [this] { exportPicture(); });
    connect(file->addAction(tr("Resolve Conflicts…")), &QAction::triggered, this, [this] {
        // The item does nothing while conflictsDock_ is still null, which is the case until
        // addConflictsDock runs.
        if (conflictsDock_) conflictsDock_->resolveConflicts();
    });
}

// Right after "File(&F)"; the specified menus keep their order after it.
void MainWindow::buildEditMenu() {
    // Built by EditMenu; the pointer is kept for sync, layer texts and replace.
    editMenu_ = new EditMenu(session_, menuBar()->addMenu(tr(EditMenu::kMenu)), this);
}

void MainWindow::buildPaletteMenu() {
    QMenu* pal = menuBar()->addMenu(tr("Palette(&P)"));
    connect(pal->addAction(tr("Tile")), &QAction::triggered, this,
            [this] { showWindow(windows_ ? windows_->tilePalette : nullptr); });
    connect(pal->addAction(tr("Tile Detail")), &QAction::triggered, this,
            [this] { showWindow(windows_ ? windows_->tileDetail : nullptr); });
    connect(pal->addAction(tr("Object Set")), &QAction::triggered, this,
            [this] { showWindow(windows_ ? windows_->objectSetPalette : nullptr); });
    connect(pal->addAction(tr("Object")), &QAction::triggered, this,
            [this] { showWindow(windows_ ? windows_->objectBrowser : nullptr); });
    connect(pal->addAction(tr("Small Tile")), &QAction::triggered, this,
            [this] { showWindow(windows_ ? windows_->smallTile : nullptr); });
}

void MainWindow::buildToolsMenu() {
    QMenu* tools = menuBar()->addMenu(tr("Tools(&T)"));
    targetGroup_ = new QActionGroup(this);
    // ExclusiveOptional allows no item to be checked, as when the session reports no checked
    // target item.
    targetGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const TargetItem& item : kTargetItems) {
        QAction* action = tools->addAction(tr(item.text));
        action->setCheckable(true);
        targetGroup_->addAction(action);
        // Stored by DrawTarget value, not menu order; syncToolState walks this array by index.
        targetActions_[size_t(item.target)] = action;
        const DrawTarget target = item.target;
        connect(action, &QAction::triggered, this,
                [this, target] { session_.drawTargetItemClicked(target); });
    }
    tools->addSeparator();
    connect(tools->addAction(tr("Map Scroll")), &QAction::triggered, this, [this] { session_.mapScroll(); });
    tools->addSeparator();
    connect(tools->addAction(tr("Cell Move")), &QAction::triggered, this, [this] {
        if (windows_ && windows_->cellMove) windows_->cellMove->showMoveDialog();
    });
    // After the specified items: getting around the map.
    tools->addSeparator();
    connect(tools->addAction(tr("Go to Cell…")), &QAction::triggered, this, &MainWindow::goToCell);
    // cellInspectorDock_ is made after the menus, in addNavigationDocks; the handler reads it only
    // when triggered.
    connect(tools->addAction(tr("Find Next")), &QAction::triggered, this,
            [this] { cellInspectorDock_->findNext(); });
}

// The cell as the status bar names it: in the whole segmented map while a
// segment window is edited.
void MainWindow::goToCell() {
    // E.g. editing a 64×64 segment at origin (100, 50): the dialog offers cells 100–163 by 50–113,
    // and choosing (110, 60) shows and pins local cell (10, 10).
    const MapDocument& doc = session_.doc();
    // An empty map gives a beep and no dialog.
    if (doc.width <= 0 || doc.height <= 0) return session_.host().beep();
    const QPoint origin = doc.segmentEditing ? QPoint(session_.segmentOriginX, session_.segmentOriginY) : QPoint();
    QPoint start = origin;
    // The dialog starts at the inspected cell, shifted into whole-map numbers; with none, at the
    // origin.
    if (const auto cell = cellInspectorDock_->inspectedCell()) start += QPoint(cell->first, cell->second);
    const std::optional<QPoint> chosen = AskCellToGoTo(this, QRect(origin, QSize(doc.width, doc.height)), start);
    if (!chosen) return;
    // Back to the cell numbers of the map being edited, which the view and dock use.
    const QPoint cell = *chosen - origin;
    mapView_->showCell(cell.x(), cell.y());
    cellInspectorDock_->pinCell(cell.x(), cell.y());
}

void MainWindow::buildShowMenu() {
    QMenu* show = menuBar()->addMenu(tr("Show(&V)"));
    showMenu_ = show;
    for (const LayerItem& item : kLayerItems) {
        if (item.layer == Layer::Transparency) show->addSeparator();
        QAction* action = show->addAction(tr(item.text));
        action->setCheckable(true);
        layerActions_[size_t(item.layer)] = action;
        const Layer layer = item.layer;
        // After the toggle the check is read back from the session, so the item follows the
        // session rather than the click.
        connect(action, &QAction::triggered, this, [this, layer, action] {
            session_.toggleLayer(layer);
            action->setChecked(session_.layerChecked(layer));
            showToolStatus();
        });
    }
    show->addSeparator();
    gridAction_ = show->addAction(tr("Grid"));
    gridAction_->setCheckable(true);
    // Through toggled, so a check set in code (setSettings) also reaches the view and the
    // settings.
    connect(gridAction_, &QAction::toggled, this, &MainWindow::setGridShown);
    addViewExtraItems(show);
}

// After the layer switches and the grid: what else the view draws.
void MainWindow::addViewExtraItems(QMenu* show) {
    // The view's extra drawings, each switched in the session and read back like the layers.
    static constexpr std::pair<const char*, ViewExtra> kItems[] = {
        {QT_TR_NOOP("Lights"), ViewExtra::Lights},
        {QT_TR_NOOP("Door Labels"), ViewExtra::Doors},
        {QT_TR_NOOP("Region Overlay"), ViewExtra::RegionOverlay},
    };
    show->addSeparator();
    for (const auto& [text, extra] : kItems) {
        QAction* action = show->addAction(tr(text));
        action->setCheckable(true);
        action->setChecked(session_.viewExtraShown(extra));
        connect(action, &QAction::triggered, this, [this, extra = extra, action] {
            session_.toggleViewExtra(extra);
            action->setChecked(session_.viewExtraShown(extra));
            mapView_->viewport()->update(); // the region overlay is drawn over the canvas
            showToolStatus();
        });
    }
}

void MainWindow::setGridShown(bool on) {
    // setChecked emits toggled, calling this again with the same value; the second call finds the
    // check equal and stops, so the view is set and the value saved twice.
    if (gridAction_->isChecked() != on) gridAction_->setChecked(on); // comes back here
    mapView_->setGridShown(on);
    if (settings_) settings_->setValue(kGridKey, on);
}

// Docks go after the specified items of the "Show(&V)" menu.
void MainWindow::addHistoryDock() {
    historyDock_ = new HistoryDock(session_, this);
    addDockWidget(Qt::RightDockWidgetArea, historyDock_);
    // Starts hidden; its toggle action in the Show menu shows it.
    historyDock_->hide();
    // In the group the navigation docks opened after the specified items.
    showMenu_->addAction(historyDock_->toggleViewAction());
}

// The conflicts of a merge: shown by itself when a map has them, and by
// "Resolve Conflicts…" in the File menu.
void MainWindow::addConflictsDock() {
    conflictsDock_ = new ConflictsDock(session_, *mapView_, this);
    addDockWidget(Qt::RightDockWidgetArea, conflictsDock_);
    // Stays visible only when the map already has conflicts.
    if (!session_.conflicts().active()) conflictsDock_->hide();
}

// After the specified items, with the navigation docks (History stays last):
// the whole segment project.
void MainWindow::addWorldItem() {
    auto* world = new QAction(tr("World"), showMenu_);
    // Inserted before History's action so that History stays last.
    showMenu_->insertAction(historyDock_->toggleViewAction(), world);
    connect(world, &QAction::triggered, this, [this] {
        if (windows_ && windows_->segmentWindow) windows_->segmentWindow->showWorld();
    });
}

void MainWindow::setSettings(QSettings* settings) {
    // recent_ and historyDock_ exist from construction, so they can take the settings here.
    settings_ = settings;
    recent_->setSettings(settings);
    historyDock_->setSettings(settings);
    // A missing key gives false; setGridShown then writes the value back.
    if (settings_) setGridShown(settings_->value(kGridKey, false).toBool());
}

void MainWindow::rememberFile(bool done) {
    // The document's file name after a successful open or save is the one remembered.
    if (done) recent_->add(QString::fromStdString(session_.doc().fileName));
}

void MainWindow::applyLibraryFolder(const QString& folder) {
    // A refused save question stops the restart; ChooseLibraryFolder has already remembered the
    // folder.
    if (!session_.askSave()) return; // the folder stays chosen for the next start
    const QString map =
        session_.doc().segmentEditing ? QString() : QString::fromStdString(session_.doc().fileName);
    const QStringList arguments = RestartArguments(folder, map);
    // restarter_, when set, starts the new editor instead of QProcess::startDetached.
    const bool started = restarter_ ? restarter_(QCoreApplication::applicationFilePath(), arguments)
                                    : QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments);
    // On failure the map keeps its state and this editor stays open.
    if (!started) {
        host_.showError(tr("The editor could not be started again; it reads the libraries of %1 from its "
                           "next start.")
                            .arg(folder)
                            .toStdString());
        return;
    }
    session_.doc().modified = false; // saved, or given up at the question
    // Goes through closeEvent, so the session's close query and the saving of window state still
    // run.
    close();
}

bool MainWindow::openFile(const QString& path) {
    // The same path as a drop or a recent entry: success is remembered.
    const bool opened = session_.openMapFile(path.toStdString());
    rememberFile(opened);
    return opened;
}

void MainWindow::addNavigationDocks() {
    overviewDock_ = new OverviewDock(session_, *mapView_, this);
    cellInspectorDock_ = new CellInspectorDock(session_, *mapView_, this);
    addDockWidget(Qt::RightDockWidgetArea, overviewDock_);
    addDockWidget(Qt::RightDockWidgetArea, cellInspectorDock_);
    // Hidden until the user shows them; the window's remembered state brings
    // back what was open.
    overviewDock_->hide();
    cellInspectorDock_->hide();
    // A replace asked for in the inspector uses the region value at that cell; editMenu_ is built
    // in buildMenus, before this.
    connect(cellInspectorDock_, &CellInspectorDock::replaceFromCell, this,
            [this](int col, int row) { editMenu_->replace(session_.regions().valueAt(col, row)); });
    QMenu* show = showMenu_;
    show->addSeparator();
    show->addAction(overviewDock_->toggleViewAction());
    show->addAction(cellInspectorDock_->toggleViewAction());
}

// Null for a target with no Tools-menu item.
QAction* MainWindow::drawTargetAction(DrawTarget target) const {
    return targetActions_[size_t(target)];
}

// Searches menu titles and their direct items only, comparing the translated text with any &
// marker, e.g. "File(&F)"; deeper submenus are not searched.
QAction* MainWindow::findAction(const QString& text) const {
    for (QAction* menu : menuBar()->actions()) {
        if (menu->text() == text) return menu;
        if (!menu->menu()) continue;
        for (QAction* item : menu->menu()->actions())
            if (item->text() == text) return item;
    }
    return nullptr;
}

// --- Tool bar and status bar ---------------------------------------------------

void MainWindow::buildToolBar() {
    QToolBar* bar = addToolBar(tr("Tools"));
    bar->setObjectName("ToolBar"); // the name the window's remembered state keeps its place by
    // Fixed in place; only its remembered position can change where it is.
    bar->setMovable(false);
    modeGroup_ = new QButtonGroup(this);
    modeGroup_->setExclusive(true);
    // Button i is given id i, which the click handler turns into EditMode(i).
    for (int i = 0; i < 6; ++i) {
        auto* button = new QToolButton(bar);
        button->setText(tr(kModeTexts[i]));
        button->setToolTip(ModeHint(EditMode(i)));
        button->setCheckable(true);
        // Wider only where the font in use needs more room for the text.
        button->setFixedSize(ToolButtonWidth(button, 40), 25);
        modeGroup_->addButton(button, i);
        modeButtons_[size_t(i)] = button;
        bar->addWidget(button);
    }
    // Block is checked at start; syncToolState on first show sets it from the session.
    modeButtons_[size_t(EditMode::Block)]->setChecked(true);
    connect(modeGroup_, &QButtonGroup::idClicked, this, [this](int id) {
        // Select starts the region tool instead of changing the edit mode, although it shares the
        // exclusive group.
        if (id == kSelectButtonId)
            session_.regionTool().startSelect();
        else
            session_.setEditMode(EditMode(id));
    });
    bar->addSeparator();
    auto add = [this, bar](const char* text, auto handler) {
        auto* button = new QToolButton(bar);
        button->setText(tr(text));
        // The hint is looked up by the untranslated marker text.
        button->setToolTip(ButtonHint(text));
        button->setMinimumSize(25, 25);
        connect(button, &QToolButton::clicked, this, handler);
        bar->addWidget(button);
    };
    add(QT_TR_NOOP("z"), [this] { session_.zoomIn(); });
    add(QT_TR_NOOP("Z"), [this] { session_.zoomOut(); });
    bar->addSeparator();
    const std::pair<const char*, SegmentDirection> moves[] = {
        {QT_TR_NOOP("Lt"), SegmentDirection::Left}, {QT_TR_NOOP("Rt"), SegmentDirection::Right},
        {QT_TR_NOOP("Up"), SegmentDirection::Up},   {QT_TR_NOOP("Dn"), SegmentDirection::Down}};
    for (const auto& move : moves)
        add(move.first, [this, direction = move.second] {
            if (windows_ && windows_->segmentWindow) windows_->segmentWindow->moveWindowClicked(direction);
        });
    bar->addSeparator();
    add(QT_TR_NOOP("Help"), [this] { showAbout(); });
    add(QT_TR_NOOP("Exit"), [this] { close(); });
    // After the specified buttons, one of the mode buttons' group.
    bar->addSeparator();
    selectButton_ = new QToolButton(bar);
    selectButton_->setText(tr("Select"));
    selectButton_->setToolTip(ButtonHint(selectButton_->text()));
    selectButton_->setCheckable(true);
    selectButton_->setFixedSize(ToolButtonWidth(selectButton_, 40), 25);
    // Joins the mode group with id 6, so checking it unchecks every mode button.
    modeGroup_->addButton(selectButton_, kSelectButtonId);
    bar->addWidget(selectButton_);
    pickButton_ = new QToolButton(bar);
    pickButton_->setText(tr("Pick"));
    pickButton_->setToolTip(ButtonHint(pickButton_->text()));
    pickButton_->setCheckable(true);
    pickButton_->setFixedSize(ToolButtonWidth(pickButton_, 40), 25);
    // The click sets the session's pick mode; showToolStatus puts the check back from the session.
    connect(pickButton_, &QToolButton::clicked, this, [this](bool on) { session_.setPickMode(on); });
    bar->addWidget(pickButton_);
    buildTargetButton(bar);
}

// A second set of target items, separate from the Tools menu, shown as the button's drop-down.
void MainWindow::buildTargetButton(QToolBar* bar) {
    targetButton_ = new QToolButton(bar);
    targetButton_->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(targetButton_);
    auto* group = new QActionGroup(menu);
    // None is checked for the target without an item.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const TargetItem& item : kTargetItems) {
        QAction* action = menu->addAction(tr(item.text));
        action->setCheckable(true);
        group->addAction(action);
        // Stored by DrawTarget value, like targetActions_, so showToolStatus can find the target's
        // item.
        targetButtonActions_[size_t(item.target)] = action;
        connect(action, &QAction::triggered, this,
                [this, target = item.target] { session_.setDrawTarget(target); });
    }
    targetButton_->setMenu(menu);
    bar->addWidget(targetButton_);
}

void MainWindow::buildStatusBar() {
    // The first three panels get minimum widths and centred text; the rest stretch to share the
    // remaining width.
    for (size_t i = 0; i < status_.size(); ++i) {
        auto* label = new QLabel(this);
        if (i < 3) {
            // Wider only where the text needs more room with the font in use.
            label->setMinimumWidth(kStatusWidths[i]);
            label->setAlignment(Qt::AlignCenter);
            statusBar()->addWidget(label);
        } else {
            statusBar()->addWidget(label, 1);
        }
        status_[i] = label;
    }
    toolStatus_ = new QLabel(this);
    // The name the window's saved state and style can refer to.
    toolStatus_->setObjectName("ToolStatus");
    toolStatus_->setToolTip(tr("Edit mode · draw target · what is picked"));
    statusBar()->addPermanentWidget(toolStatus_);
}

void MainWindow::showStatus(StatusPanel panel, const std::string& text) {
    // The session's text passes through CoreText before it is shown; panel indexes status_
    // directly.
    status_[size_t(panel)]->setText(CoreText(text));
}

void MainWindow::syncToolState() {
    const ToolState& tools = session_.tools();
    // While the region tool is active the Select button is checked instead of a mode button.
    const int mode = session_.regionTool().active() ? kSelectButtonId : int(tools.editMode);
    // Any id without a button leaves the checks as they are.
    if (QAbstractButton* b = modeGroup_->button(mode)) b->setChecked(true);
    if (editMenu_) editMenu_->sync();
    mapView_->regionToolChanged();
    const std::optional<DrawTarget> checked = session_.checkedDrawTargetItem();
    for (size_t i = 0; i < targetActions_.size(); ++i) {
        if (!targetActions_[i]) continue;
        // Blocked so that setting the checks from the session sends no toggled signal.
        QSignalBlocker block(targetActions_[i]);
        // Only the item of the session's checked target is checked; with none, all are unchecked.
        targetActions_[i]->setChecked(checked && size_t(*checked) == i);
    }
    showToolStatus();
}

// The pick button, the target button and the status field after the
// specified panels.
void MainWindow::showToolStatus() {
    const ToolState& tools = session_.tools();
    {
        // Blocked while the check follows the session's pick mode.
        QSignalBlocker block(pickButton_);
        pickButton_->setChecked(session_.pickMode());
    }
    if (session_.pickMode())
        mapView_->viewport()->setCursor(Qt::CrossCursor);
    else
        mapView_->viewport()->unsetCursor();
    const DrawTarget target = tools.drawTarget;
    // All are cleared first because the group lets none be checked; then the target's own item is
    // checked, if it has one.
    for (QAction* action : targetButtonActions_)
        if (action) action->setChecked(false);
    if (QAction* now = targetButtonActions_[size_t(target)]) {
        now->setChecked(true);
        targetButton_->setText(now->text());
    } else {
        // For a target with no item the button reads "(none)".
        targetButton_->setText(tr("(none)"));
    }
    targetButton_->setToolTip(targetButton_->text() + tr(": the draw target a left click edits; choose another here"));
    QString status = ToolStatusText(session_);
    // A layer filter of the Edit menu is in force: said where the mode is.
    const QString layers = editMenu_ ? editMenu_->chosenLayersText() : QString();
    if (!layers.isEmpty()) status += QStringLiteral(" · ") + tr("layers: %1").arg(layers);
    // Whatever the view hides is said too, so that a missing layer is never
    // mistaken for an empty one.
    const QString hidden = HiddenLayersText(session_);
    if (!hidden.isEmpty()) status += QStringLiteral(" · ") + tr("hidden: %1").arg(hidden);
    toolStatus_->setText(status);
    // The recent picks bar is refreshed with every status change, besides every cell press.
    if (recentPicks_) recentPicks_->refresh();
}

// --- Handlers ---------------------------------------------------------------

void MainWindow::showWindow(QWidget* window) {
    // Null when windows_ or that window is not set.
    if (!window) return;
    window->show();
    window->raise();
}

void MainWindow::showAbout() {
    // Modal: runs until the dialog is closed.
    if (windows_ && windows_->about) windows_->about->exec();
}

void MainWindow::showKeysHelp() {
    // Made on first use and kept, parented to this window, so later calls reuse it.
    if (!keysHelp_) keysHelp_ = new KeysHelpWindow(KeysHelpRows(), this);
    keysHelp_->show();
    keysHelp_->raise();
    keysHelp_->activateWindow();
}

void MainWindow::exportPicture() { PictureExport(session_, host_, this).run(); }

void MainWindow::batchConvertOld() {
    // The batch conversion runs between the host's begin and end of batch.
    host_.beginBatch();
    session_.batchConvertOld();
    host_.endBatch();
}

void MainWindow::saveToBmp() {
    // Always written as map.bmp in the session's working folder.
    const std::string path = (std::filesystem::path(session_.workDir()) / "map.bmp").string();
    const std::string error = ExportMapPicture(session_, path);
    // An empty text means success; any other is shown as an error.
    if (!error.empty()) host_.showError(error);
}

// --- Events -----------------------------------------------------------------

bool MainWindow::firstReceiver(QObject* watched, QEvent* event) {
    // A key event not taken by a widget travels up to its parents, and the
    // application filter sees each step; only the first one counts.
    const auto* key = static_cast<QKeyEvent*>(event);
    // A repeat is the same event with the same timestamp seen again by a different receiver that
    // still exists.
    bool repeat = event == lastKeyEvent_ && key->timestamp() == lastKeyTime_ && lastKeyReceiver_ &&
                  watched != lastKeyReceiver_;
    // For two widgets it is a repeat only when the new receiver is an ancestor of the last: a key
    // in a dock's line edit counts there, and its passing up to the dock is skipped.
    if (repeat && watched->isWidgetType() && lastKeyReceiver_->isWidgetType())
        repeat = static_cast<QWidget*>(watched)->isAncestorOf(
            static_cast<QWidget*>(lastKeyReceiver_.data()));
    // Each step is remembered, so the next step up compares with its child.
    lastKeyEvent_ = event;
    lastKeyTime_ = key->timestamp();
    lastKeyReceiver_ = watched;
    return !repeat;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this && firstReceiver(watched, event)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys without a virtual key code (0) skip the session, but Esc is still handled below.
        if (const int vk = VirtualKeyFrom(key->key()))
            session_.formKeyDown(vk, ShiftFrom(key->modifiers(), QApplication::mouseButtons()));
        // Esc ends a paste, or empties the selection; then it frees the
        // Cell Inspector's pinned cell.
        if (key->key() == Qt::Key_Escape && session_.regionTool().escape()) return true;
        if (key->key() == Qt::Key_Escape && cellInspectorDock_->unpin()) return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Later showings, e.g. after being minimised, repeat none of the steps below.
    if (shownOnce_) return;
    shownOnce_ = true;
    session_.formShow();
    if (windows_) {
        // The palettes' rows are refreshed after the session's show step.
        if (windows_->tilePalette) windows_->tilePalette->refreshRows();
        if (windows_->smallTile) windows_->smallTile->refreshRows();
    }
    syncToolState();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A refused close query keeps the window open and skips everything below.
    if (!session_.formCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    session_.restartHistory();
    // The window state is saved only when both settings and windows were handed in.
    if (settings_ && windows_) SaveWindowState(*settings_, *this, *windows_);
}

} // namespace mapedit
