#pragma once
// The window's Select mode and its paste stamp, as mouse steps on cells. The
// view turns its events into these calls (pixels into cells with cellAt) and
// draws what dragBox() and previewBox() give; every rule of what a drag, a
// click or a double click does lives here, so it is tested without a window.
//
// Select mode: a left drag from one cell to another selects the rectangle
// between them (Shift: adds it, Ctrl: removes it) as the selection's
// rectangle rule has it; a left click on one cell with Shift or Ctrl adds or
// removes that cell (its big tile when background is chosen), and a plain
// click outside the selection (also outside the map) empties it. A double
// click selects the same cells (with Shift: adds them).
//
// Paste mode: the clipboard follows the mouse with its top-left corner at
// the paste origin of the cell under it; each left click pastes it there, and
// the mode stays until Esc (back to the mode before it) or another mode.
//
// Every change of the mode tells the host (toolStateChanged), so buttons and
// the view's overlay follow.

#include "core/regions/cell_selection.h"
#include "core/session/region_editing.h"
#include "core/tools/tool_state.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace mapedit {

class EditorSession;

enum class RegionToolMode : uint8_t { Off, Select, Paste };

class RegionTool {
public:
    explicit RegionTool(EditorSession& session) : session_(session) {}
    RegionTool(const RegionTool&) = delete;
    RegionTool& operator=(const RegionTool&) = delete;

    RegionToolMode mode() const { return mode_; }
    bool active() const { return mode_ != RegionToolMode::Off; }

    // The Select button or menu item; ends a paste.
    void startSelect();
    // Paste mode with the session's clipboard; EmptyClipboard (and nothing
    // changed) when it is empty.
    RegionResult startPaste();
    // Another mode was chosen: the specified modes have the mouse again.
    void stop();
    // Esc: a paste goes back to the mode before it; otherwise the selection
    // is emptied. False when there was nothing to do.
    bool escape();

    // Paste leaves a target cell's layer alone where the copied cell's layer
    // is empty.
    bool skipEmpty() const { return skipEmpty_; }
    void setSkipEmpty(bool on) { skipEmpty_ = on; }

    // Mouse steps in grid cells, which may lie outside the map or the grid.
    void press(MouseButton button, const ShiftState& shift, int col, int row);
    void move(const ShiftState& shift, int col, int row);
    void release(int col, int row);
    void doubleClick(MouseButton button, const ShiftState& shift, int col, int row);

    // The cell under paint-box pixel (x, y), for any pixel (left of and above
    // the paint box too, where a drag may go).
    std::pair<int, int> cellAt(int x, int y) const;

    // The cells a drag in progress would select or remove (empty box when it
    // lies outside the map); nothing when no drag is going on.
    std::optional<CellBox> dragBox() const;
    // Where a click would paste the clipboard's box; nothing outside Paste
    // mode or before the mouse was over the map.
    std::optional<CellBox> previewBox() const;
    // The clipboard's top-left corner for the preview (with previewBox).
    std::optional<PastePoint> previewOrigin() const;

    // Another map is in the grid: a drag in progress ends.
    void mapLoaded() { drag_.reset(); }

private:
    struct Drag {
        int anchorCol = 0, anchorRow = 0;
        int col = 0, row = 0;
        SelectOp op = SelectOp::Set;
        bool moved = false;
    };
    void setMode(RegionToolMode mode);
    void finishDrag(const Drag& drag);
    void clickAt(const Drag& drag);

    EditorSession& session_;
    RegionToolMode mode_ = RegionToolMode::Off;
    RegionToolMode beforePaste_ = RegionToolMode::Off;
    bool skipEmpty_ = false;
    std::optional<Drag> drag_;
    std::optional<std::pair<int, int>> hover_; // the cell under the mouse in Paste mode
};

} // namespace mapedit
