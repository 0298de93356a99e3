#pragma once
// The session's host made of widgets: message boxes, file dialogs, the
// editor's dialogs, the map view's drawing and the status bar.

#include "app/host/host_window.h"
#include "core/host/editor_host.h"

#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>

#include <memory>

class QWidget;

namespace mapedit {

class DoorDialog;
class LightDialog;
class MapView;
class MapSizeDialog;
class ScrollMapDialog;

class GuiHost : public EditorHost {
public:
    // `interactive` false: messages go to the log instead of modal boxes
    // (tests and unattended runs; missing libraries only warn).
    explicit GuiHost(bool interactive = true);
    ~GuiHost() override;

    // The window served and its map view; null: nothing is drawn or shown
    // and boxes have no parent.
    void setWindow(HostWindow* window, MapView* view) {
        window_ = window;
        view_ = view;
    }
    void setDialogs(MapSizeDialog* size, LightDialog* light, DoorDialog* door,
                    ScrollMapDialog* scroll);
    // Around a batch conversion: many files get a progress dialog.
    void beginBatch() { batch_ = true; }
    void endBatch();
    // The batch's progress dialog for this many files, owned by the main
    // window like every other dialog (null when there is none).
    void startBatchProgress(int files);
    QProgressDialog* batchProgress() const { return progress_; }
    // The texts of the boxes shown, newest last (all modes).
    const std::vector<std::string>& shownMessages() const { return shown_; }

    void repaintMap() override;
    void redrawCells(int x0, int y0, int w, int h) override;
    void redrawObject(int x, int y) override;
    void cellsChanged(int x0, int y0, int x1, int y1) override;
    void drawFocus(int col, int row) override;
    void mapViewResized() override;
    void scrollStepsChanged(int dx, int dy) override;
    void statusChanged(StatusPanel panel, const std::string& text) override;
    void toolStateChanged() override;
    void selectionChanged() override;

    void beep() override;
    void showMessage(const std::string& text) override;
    void showWarning(const std::string& text) override;
    void showError(const std::string& text) override;

    SaveAnswer askSave(const std::string& question) override;
    bool askSaveOver(const std::string& question) override;
    std::optional<std::string> chooseOpenFile() override;
    std::vector<std::string> chooseOpenFiles() override;
    std::optional<std::string> chooseSaveFile() override;
    std::optional<std::string> chooseProjectFileToOpen() override;
    std::optional<std::string> chooseProjectFileToSave() override;
    std::optional<std::string> chooseSetFileToOpen() override;
    std::optional<std::string> chooseSetFileToSave() override;
    bool askMapSize(std::string& width, std::string& height) override;
    std::string askLight(const std::string& shown) override;
    bool askDoor(DoorAnswer& answer) override;
    void askShift(std::string& dx, std::string& dy) override;

private:
    enum class BoxKind { Plain, Warning, Error };
    void box(BoxKind kind, const std::string& text);
    int messageBox(BoxKind kind, const std::string& text, QMessageBox::StandardButtons buttons,
                   QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    QWidget* parentWidget() const;

    bool interactive_;
    bool batch_ = false;
    HostWindow* window_ = nullptr;
    MapView* view_ = nullptr;
    MapSizeDialog* sizeDialog_ = nullptr;
    LightDialog* lightDialog_ = nullptr;
    DoorDialog* doorDialog_ = nullptr;
    ScrollMapDialog* scrollDialog_ = nullptr;
    QPointer<QProgressDialog> progress_; // owned by its parent; cleared when it goes
    std::vector<std::string> shown_;
};

} // namespace mapedit
