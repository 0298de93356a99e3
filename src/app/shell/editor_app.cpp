#include "app/shell/editor_app.h"

#include "app/changes/shown_files_watch.h"
#include "app/dialogs/about_dialog.h"
#include "app/dialogs/cell_move_window.h"
#include "app/dialogs/door_dialog.h"
#include "app/dialogs/light_dialog.h"
#include "app/dialogs/map_size_dialog.h"
#include "app/dialogs/scroll_map_dialog.h"
#include "app/map_view/map_view.h"
#include "app/object_editor/object_editor_link.h"
#include "app/object_editor/object_editor_window.h"
#include "app/palettes/object_browser_window.h"
#include "app/palettes/object_set_palette_window.h"
#include "app/palettes/small_tile_palette.h"
#include "app/palettes/tile_detail_palette.h"
#include "app/palettes/tile_palette.h"
#include "app/segments/segment_window.h"
#include "app/shell/main_window.h"
#include "app/shell/tool_hints.h"
#include "app/shell/window_state.h"

namespace mapedit {

EditorApp::EditorApp(const Options& options)
    : settings_(options.settingsFile.empty()
                    ? nullptr
                    : std::make_unique<QSettings>(QString::fromStdString(options.settingsFile),
                                                  QSettings::IniFormat)),
      host_(options.interactive), session_(host_),
      main_(std::make_unique<MainWindow>(session_, host_, options.folder)) {
    // The others are children of the main window: they stay above it and go
    // with it. The palettes and tool windows are its tool windows, which every
    // window manager keeps above it and below its modal dialogs; none asks to
    // stay above all windows, which would put it over the dialogs too, where
    // it could hide the buttons that end one.
    QWidget* parent = main_.get();
    AppWindows& w = windows_;
    w.tilePalette = new TilePalette(session_, parent);
    w.objectBrowser = new ObjectBrowserWindow(session_, parent);
    w.objectEditor = new ObjectEditorWindow(session_, parent);
    w.objectSetPalette = new ObjectSetPaletteWindow(session_, parent);
    w.tileDetail = new TileDetailPalette(session_, parent);
    w.mapSize = new MapSizeDialog(parent);
    w.segmentWindow = new SegmentWindow(session_, parent);
    w.smallTile = new SmallTilePalette(session_, parent);
    w.light = new LightDialog(parent);
    w.door = new DoorDialog(parent);
    w.scrollMap = new ScrollMapDialog(parent);
    w.cellMove = new CellMoveWindow(session_, parent);
    w.about = new AboutDialog(parent);
    host_.setDialogs(w.mapSize, w.light, w.door, w.scrollMap);
    ConnectObjectEditor(static_cast<ObjectEditorWindow*>(w.objectEditor),
                        static_cast<ObjectSetPaletteWindow*>(w.objectSetPalette), w.tileDetail, parent);
    SetPaletteHints(windows_);
    main_->setWindows(&windows_);
    main_->setSettings(settings_.get());
    fileWatch_ = new ShownFilesWatch(session_, main_->mapView(), main_->statusBar(), main_.get());
}

bool EditorApp::restoreMainWindowState() {
    return settings_ && RestoreMainWindowState(*settings_, *main_);
}

void EditorApp::restorePaletteState() {
    if (settings_) RestorePaletteState(*settings_, windows_);
}

EditorApp::~EditorApp() {
    host_.setWindow(nullptr, nullptr);
    host_.setDialogs(nullptr, nullptr, nullptr, nullptr);
}

} // namespace mapedit
