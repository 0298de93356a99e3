#pragma once
// The main window: menus, tool bar, map view and status bar over the editing
// session. Every widget event becomes one session call; the window shows the
// session's state and holds no rules of its own.

#include "app/host/host_window.h"
#include "core/session/editor_session.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <array>
#include <functional>
#include <string>

class QAction;
class QActionGroup;
class QButtonGroup;
class QLabel;
class QMenu;
class QSettings;
class QToolBar;
class QTimer;
class QToolButton;

namespace mapedit {

class CellInspectorDock;
class ConflictsDock;
class EditMenu;
class GuiHost;
class HistoryDock;
class KeysHelpWindow;
class MapView;
class OverviewDock;
class RecentFiles;
class RecentPicksBar;
struct AppWindows;

class MainWindow : public QMainWindow, public HostWindow {
    Q_OBJECT
public:
    // Runs the session's creation step with `folder` as working folder
    // (empty: the current one).
    MainWindow(EditorSession& session, GuiHost& host, const std::string& folder,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // The windows made after this one, for the menu items that show them.
    void setWindows(const AppWindows* windows) { windows_ = windows; }
    // Where recent files and window places are kept; none: nothing is kept.
    void setSettings(QSettings* settings);

    // What the host shows through this window.
    QWidget* dialogParent() override { return this; }
    void showStatus(StatusPanel panel, const std::string& text) override;
    void syncToolState() override;
    // During segment editing Save As writes the segment window: the map's
    // own file is not offered for it.
    std::string mapFileName() const override {
        return session_.doc().segmentEditing ? std::string() : session_.doc().fileName;
    }

    MapView* mapView() const { return mapView_; }
    OverviewDock* overviewDock() const { return overviewDock_; }
    CellInspectorDock* cellInspectorDock() const { return cellInspectorDock_; }
    RecentPicksBar* recentPicksBar() const { return recentPicks_; }
    QLabel* statusLabel(StatusPanel panel) const { return status_[size_t(panel)]; }
    // After the specified panels: the mode, the draw target and the pick.
    QLabel* toolStatus() const { return toolStatus_; }
    // After the specified buttons: the draw target in force, chosen from its
    // menu like a palette click chooses it (the Tools menu's own check marks
    // stay as its items set them).
    QToolButton* targetButton() const { return targetButton_; }
    // "Pick": the next click on the map picks instead of painting.
    QToolButton* pickButton() const { return pickButton_; }
    QAction* targetButtonAction(DrawTarget target) const { return targetButtonActions_[size_t(target)]; }
    QToolButton* modeButton(EditMode mode) const { return modeButtons_[size_t(mode)]; }
    // "Select", after the specified buttons: the region tool's Select mode.
    QToolButton* selectButton() const { return selectButton_; }
    EditMenu* editMenu() const { return editMenu_; }
    QAction* drawTargetAction(DrawTarget target) const;
    QAction* layerAction(Layer layer) const { return layerActions_[size_t(layer)]; }
    QTimer* timer1() const { return timer1_; }
    // The menu item with this text, searched through all menus.
    QAction* findAction(const QString& text) const;
    HistoryDock* historyDock() const { return historyDock_; }
    ConflictsDock* conflictsDock() const { return conflictsDock_; }
    RecentFiles* recentFiles() const { return recent_; }

    // Library Folder… chose `folder`: after the save question a new editor
    // starts on it (with the open map's file) and this one closes; Cancel
    // keeps this one as it is.
    void applyLibraryFolder(const QString& folder);
    // How the new editor is started (a detached process by default); false
    // when it could not be.
    using Restarter = std::function<bool(const QString& program, const QStringList& arguments)>;
    void setRestarter(Restarter restarter) { restarter_ = std::move(restarter); }

    // Open as the menu's Open does, with the file already chosen (drops,
    // recent files).
    bool openFile(const QString& path);

    // Menu handlers that need more than one call.
    void batchConvertOld();
    void saveToBmp();
    void exportPicture();
    void showAbout();
    // "Keys and Mouse" (F1): made at the first showing, then shown again.
    void showKeysHelp();
    KeysHelpWindow* keysHelp() const { return keysHelp_; }
    // The grid over the map view, as "Grid" in the Show menu sets it (kept
    // in the settings).
    void setGridShown(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void goToCell();
    void addViewExtraItems(QMenu* show);
    void buildMenus();
    void buildFileMenu();
    void buildEditMenu();
    void buildPaletteMenu();
    void buildToolsMenu();
    void buildShowMenu();
    void buildHelpMenu();
    void addHistoryDock();
    void addConflictsDock();
    void addWorldItem();
    // After Open or Save As: the map's file becomes the newest recent file.
    void rememberFile(bool done);
    void buildToolBar();
    void buildTargetButton(QToolBar* bar);
    void showToolStatus();
    void buildStatusBar();
    void addNavigationDocks();
    void showWindow(QWidget* window);
    bool firstReceiver(QObject* watched, QEvent* event);

    EditorSession& session_;
    GuiHost& host_;
    const AppWindows* windows_ = nullptr;
    MapView* mapView_ = nullptr;
    OverviewDock* overviewDock_ = nullptr;
    CellInspectorDock* cellInspectorDock_ = nullptr;
    RecentPicksBar* recentPicks_ = nullptr;
    std::array<QLabel*, 4> status_{};
    std::array<QToolButton*, 6> modeButtons_{};
    QToolButton* selectButton_ = nullptr;
    QToolButton* targetButton_ = nullptr;
    QToolButton* pickButton_ = nullptr;
    std::array<QAction*, 7> targetButtonActions_{};
    QLabel* toolStatus_ = nullptr;
    EditMenu* editMenu_ = nullptr;
    QButtonGroup* modeGroup_ = nullptr;
    std::array<QAction*, 7> targetActions_{};
    QActionGroup* targetGroup_ = nullptr;
    std::array<QAction*, 5> layerActions_{};
    QAction* gridAction_ = nullptr;
    QMenu* showMenu_ = nullptr; // the docks are added to it
    KeysHelpWindow* keysHelp_ = nullptr;
    QTimer* timer1_ = nullptr;
    HistoryDock* historyDock_ = nullptr;
    ConflictsDock* conflictsDock_ = nullptr;
    RecentFiles* recent_ = nullptr;
    QSettings* settings_ = nullptr;
    Restarter restarter_;
    bool shownOnce_ = false;
    // Key preview: the last key event seen and where, so that its travel up
    // the parent chain is handled once.
    const QEvent* lastKeyEvent_ = nullptr;
    quint64 lastKeyTime_ = 0;
    QPointer<QObject> lastKeyReceiver_;
};

} // namespace mapedit
