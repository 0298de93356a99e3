#pragma once
// "Edit(&E)": the region commands of the window. Copy, Cut, Delete and Paste
// (Ctrl+C, Ctrl+X, Delete, Ctrl+V) with the system clipboard, "Skip Empty"
// for pastes, Select mode, Select All (Ctrl+A) and Select None, "Replace…",
// and the layer choice the commands work on. Each item is one session call;
// a command that finds nothing to work on beeps, as the tools do. After them
// "Step Back" and "Step Forward" (Alt+Left, Alt+Right) walk the History one
// row at a time, "Pick" takes the next clicked cell's picture, and "Paint
// Selection" paints every selected cell with the current mode and pick.

#include "core/session/editor_session.h"

#include <QObject>
#include <QString>

#include <array>
#include <optional>

class QAction;
class QMenu;
class QWidget;

namespace mapedit {

class ReplaceDialog;
class SystemClipboard;

class EditMenu : public QObject {
    Q_OBJECT
public:
    static constexpr char kMenu[] = "Edit(&E)";

    // Fills `menu`; dialogs open over `parent`.
    EditMenu(EditorSession& session, QMenu* menu, QWidget* parent);

    void copy();
    void cut();
    void deleteCells();
    void paste();
    // The Replace dialog, starting from a cell's value when given.
    void replace(const std::optional<LayerValueAt>& start = std::nullopt);
    // Check marks follow the session (mode, skip-empty, layer choice).
    void sync();
    // The layers the region commands work on, "Objects+Lights"; empty while
    // they work on all.
    QString chosenLayersText() const;

    QMenu* menu() const { return menu_; }
    QAction* selectModeAction() const { return selectMode_; }
    QAction* skipEmptyAction() const { return skipEmpty_; }
    QAction* layerAction(RegionLayer layer) const { return layers_[size_t(layer)]; }
    QAction* allLayersAction() const { return allLayers_; }
    QAction* stepBackAction() const { return stepBack_; }
    QAction* stepForwardAction() const { return stepForward_; }
    QAction* pickAction() const { return pick_; }
    ReplaceDialog* replaceDialog();
    SystemClipboard* systemClipboard() const { return clipboard_; }

private:
    void buildLayerMenu();
    void layerToggled(RegionLayer layer, bool on);

    EditorSession& session_;
    QMenu* menu_;
    QWidget* parent_;
    SystemClipboard* clipboard_;
    ReplaceDialog* replaceDialog_ = nullptr;
    QAction* selectMode_ = nullptr;
    QAction* skipEmpty_ = nullptr;
    QAction* allLayers_ = nullptr;
    QAction* stepBack_ = nullptr;
    QAction* stepForward_ = nullptr;
    QAction* pick_ = nullptr;
    std::array<QAction*, kRegionLayerCount> layers_{};
};

} // namespace mapedit
