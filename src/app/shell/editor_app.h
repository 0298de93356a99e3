#pragma once
// The whole editor: its host, its session and every window, made in the
// fixed start-up order (the main window first, its creation running the
// session's creation step). Palettes and dialogs start hidden.

#include "app/host/gui_host.h"
#include "app/segments/segment_window.h" // complete, so the window converts to QWidget*
#include "core/session/editor_session.h"

#include <QSettings>
#include <QWidget>
#include <memory>
#include <string>

namespace mapedit {

class AboutDialog;
class CellMoveWindow;
class DoorDialog;
class LightDialog;
class MainWindow;
class MapSizeDialog;
class ObjectBrowserWindow;
class ScrollMapDialog;
class ShownFilesWatch;
class SmallTilePalette;
class TileDetailPalette;
class TilePalette;

struct AppWindows {
    TilePalette* tilePalette = nullptr;
    ObjectBrowserWindow* objectBrowser = nullptr;
    QWidget* objectEditor = nullptr;
    QWidget* objectSetPalette = nullptr; // an ObjectSetPaletteWindow
    TileDetailPalette* tileDetail = nullptr;
    MapSizeDialog* mapSize = nullptr;
    SegmentWindow* segmentWindow = nullptr;
    SmallTilePalette* smallTile = nullptr;
    LightDialog* light = nullptr;
    DoorDialog* door = nullptr;
    ScrollMapDialog* scrollMap = nullptr;
    CellMoveWindow* cellMove = nullptr;
    AboutDialog* about = nullptr;
};

class EditorApp {
public:
    struct Options {
        std::string folder;       // working folder; empty: the current one
        bool interactive = true;  // false: messages are logged, not shown
        // Settings file (recent files, window places); empty: nothing is
        // remembered between runs.
        std::string settingsFile;
    };
    explicit EditorApp(const Options& options);
    ~EditorApp();
    EditorApp(const EditorApp&) = delete;
    EditorApp& operator=(const EditorApp&) = delete;

    GuiHost& host() { return host_; }
    EditorSession& session() { return session_; }
    MainWindow& mainWindow() { return *main_; }
    const AppWindows& windows() const { return windows_; }
    // The watch over the files the map shows.
    ShownFilesWatch* fileWatch() const { return fileWatch_; }
    QSettings* settings() const { return settings_.get(); }
    // The places kept from the last run. The main window's before its first
    // showing (false: none kept); the palettes' after it.
    bool restoreMainWindowState();
    void restorePaletteState();

private:
    std::unique_ptr<QSettings> settings_;
    GuiHost host_;
    EditorSession session_;
    std::unique_ptr<MainWindow> main_;
    AppWindows windows_;
    ShownFilesWatch* fileWatch_ = nullptr;
};

} // namespace mapedit
