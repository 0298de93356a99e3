#pragma once
// Everything the editing session needs from a person or a screen. The window
// implements it with widgets, the script runner with script answers, and the
// tests with a recording fake. Defaults do nothing, so a host overrides only
// what it has.

#include <optional>
#include <string>
#include <vector>

namespace mapedit {

enum class SaveAnswer { Yes, No, Cancel };

// The four panels of the status bar, left to right.
enum class StatusPanel { Coord, ZoomRate, MapName, FileName };

struct DoorAnswer {
    bool core = false;
    std::string index;
    std::string offset;
};

class EditorHost {
public:
    virtual ~EditorHost() = default;

    // Drawing requests.
    virtual void repaintMap() {}                              // full repaint of the map view
    virtual void redrawCells(int x0, int y0, int w, int h) { (void)x0, (void)y0, (void)w, (void)h; }
    virtual void redrawObject(int x, int y) { (void)x, (void)y; }
    virtual void drawFocus(int col, int row) { (void)col, (void)row; } // XOR: twice erases
    // A command changed cells, all of them within columns x0..x1 and rows
    // y0..y1 (inclusive), whatever it redrew itself: sent once as it ends, so
    // a view can show those cells as a full repaint would. Only while the
    // session keeps a History, which is what finds the changes.
    virtual void cellsChanged(int x0, int y0, int x1, int y1) { (void)x0, (void)y0, (void)x1, (void)y1; }
    virtual void mapViewResized() {}                          // the paint box size changed
    virtual void scrollStepsChanged(int dx, int dy) { (void)dx, (void)dy; }
    virtual void statusChanged(StatusPanel panel, const std::string& text) { (void)panel, (void)text; }
    // The edit mode, draw target or a palette selection changed (buttons and
    // check marks follow).
    virtual void toolStateChanged() {}
    // The region selection changed (its outline follows).
    virtual void selectionChanged() {}

    // Feedback.
    virtual void beep() {}
    virtual void showMessage(const std::string& text) { (void)text; }  // plain box with OK
    virtual void showWarning(const std::string& text) { (void)text; }  // warning box with OK
    virtual void showError(const std::string& text) { (void)text; }    // error box with OK

    // Questions and dialogs. Texts are what the user typed; the session parses them.
    virtual SaveAnswer askSave(const std::string& question) { (void)question; return SaveAnswer::No; }
    // Whether to write over files that someone else changed: true saves over
    // them; the default keeps them (nothing is written).
    virtual bool askSaveOver(const std::string& question) { (void)question; return false; }
    virtual std::optional<std::string> chooseOpenFile() { return std::nullopt; }
    virtual std::vector<std::string> chooseOpenFiles() { return {}; }
    virtual std::optional<std::string> chooseSaveFile() { return std::nullopt; }
    // The segment project's file dialogs (default extension "mp").
    virtual std::optional<std::string> chooseProjectFileToOpen() { return std::nullopt; }
    virtual std::optional<std::string> chooseProjectFileToSave() { return std::nullopt; }
    // The object set palette's open and save dialogs (".set" files).
    virtual std::optional<std::string> chooseSetFileToOpen() { return std::nullopt; }
    virtual std::optional<std::string> chooseSetFileToSave() { return std::nullopt; }
    // The size dialog; false when cancelled.
    virtual bool askMapSize(std::string& width, std::string& height) { (void)width, (void)height; return false; }
    // The light dialog: returns the field's text when it closes (it cannot be cancelled).
    virtual std::string askLight(const std::string& shown) { return shown; }
    // The door dialog: filled in and true on OK, false when closed otherwise.
    virtual bool askDoor(DoorAnswer& answer) { (void)answer; return false; }
    // The map scroll dialog: the two fields' texts (it cannot be cancelled).
    virtual void askShift(std::string& dx, std::string& dy) { dx.clear(), dy.clear(); }
};

} // namespace mapedit
