/*
 * Holds the mode, a drag in progress and the paste hover cell, and turns mouse steps into
 * RegionEditing calls. press starts a Drag, or pastes in Paste mode. move updates the drag and the
 * hover. release decides between a rectangle selection and a click. setMode is the one place the
 * mode changes: it drops any drag and any hover not needed, ends a waiting Pick, and notifies the
 * host. The previews reuse the same rectangle and origin rules as the real commands, so what is
 * drawn matches what a release or click does.
 */
#include "core/session/region_tool.h"

#include "core/session/editor_session.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace mapedit {
namespace {

// Far enough outside the grid for any drag, small enough for every sum.
constexpr long double kCellLimit = 1 << 20;

// Floor, not truncation, keeps pixels left of or above the grid on negative cells. For example,
// pixel -1 at zoom 1 gives -1/48, about -0.02, which floors to cell -1 rather than 0. The result
// is clamped to ±2^20.
int FloorCell(int pixel, int cellSize, double zoom) {
    const long double cell = std::floor(static_cast<long double>(pixel) / cellSize / static_cast<long double>(zoom));
    return int(std::clamp(cell, -kCellLimit, kCellLimit));
}

} // namespace

void RegionTool::setMode(RegionToolMode mode) {
    // Choosing the current mode again returns at once, so a drag in progress survives and the host
    // hears nothing.
    if (mode == mode_) return;
    mode_ = mode;
    drag_.reset();
    // The hover cell only matters for the paste preview.
    if (mode_ != RegionToolMode::Paste) hover_.reset();
    // Select mode and a paste take the map's clicks: a Pick waiting for one
    // ends.
    if (mode_ != RegionToolMode::Off) session_.pickMode_ = false;
    session_.host().toolStateChanged();
}

void RegionTool::startSelect() { setMode(RegionToolMode::Select); }

RegionResult RegionTool::startPaste() {
    if (session_.regions().clipboard().empty()) return RegionResult::EmptyClipboard;
    // Starting a paste while already pasting keeps the earlier mode, so Esc still returns to the
    // mode before the first paste.
    if (mode_ != RegionToolMode::Paste) beforePaste_ = mode_;
    setMode(RegionToolMode::Paste);
    return RegionResult::Done;
}

void RegionTool::stop() { setMode(RegionToolMode::Off); }

bool RegionTool::escape() {
    if (mode_ == RegionToolMode::Paste) {
        setMode(beforePaste_);
        return true;
    }
    if (drag_) {
        drag_.reset();
        session_.host().toolStateChanged();
        return true;
    }
    if (session_.regions().selection().empty()) return false;
    session_.regions().selectNone();
    return true;
}

std::pair<int, int> RegionTool::cellAt(int x, int y) const {
    const double zoom = session_.view().zoomRate;
    // Cells are 48 pixels wide and 32 high before zoom. For example, x = 100 at zoom 2 gives
    // 100/48/2, about 1.04, which is column 1.
    return {FloorCell(x, 48, zoom), FloorCell(y, 32, zoom)};
}

void RegionTool::press(MouseButton button, const ShiftState& shift, int col, int row) {
    // Only the left button in Select or Paste mode does anything.
    if (button != MouseButton::Left || mode_ == RegionToolMode::Off) return;
    session_.eraseFocus(); // the cells below it may be drawn anew
    if (mode_ == RegionToolMode::Paste) {
        // The hover follows the click so the preview stays on the stamped cell.
        hover_ = {col, row};
        session_.regions().paste(col, row, skipEmpty_);
        return;
    }
    Drag drag;
    drag.anchorCol = drag.col = col;
    drag.anchorRow = drag.row = row;
    // Ctrl wins when both are held: taking away is the safer of the two.
    drag.op = shift.ctrl ? SelectOp::Remove : shift.shift ? SelectOp::Add : SelectOp::Set;
    drag_ = drag;
}

void RegionTool::move(const ShiftState& shift, int col, int row) {
    (void)shift;
    if (mode_ == RegionToolMode::Off) return;
    if (drag_) {
        drag_->col = col;
        drag_->row = row;
        // Once set, moved stays true, so dragging back to the anchor still ends as a drag, not a
        // click.
        drag_->moved |= col != drag_->anchorCol || row != drag_->anchorRow;
    }
    if (mode_ == RegionToolMode::Paste) hover_ = {col, row};
    session_.showCellUnderMouse(col, row);
}

void RegionTool::release(int col, int row) {
    if (!drag_) return;
    // The drag is copied and cleared before selecting, so dragBox reports nothing during the
    // selection callbacks.
    Drag drag = *drag_;
    drag_.reset();
    drag.col = col;
    drag.row = row;
    drag.moved |= col != drag.anchorCol || row != drag.anchorRow;
    if (drag.moved)
        finishDrag(drag);
    else
        clickAt(drag);
}

void RegionTool::finishDrag(const Drag& drag) {
    const int x = std::min(drag.anchorCol, drag.col), y = std::min(drag.anchorRow, drag.row);
    // For example, an anchor column of 5 and a release column of 2 give x = 2 and w = 4.
    const int w = std::abs(drag.col - drag.anchorCol) + 1, h = std::abs(drag.row - drag.anchorRow) + 1;
    session_.regions().select(x, y, w, h, drag.op);
}

void RegionTool::clickAt(const Drag& drag) {
    RegionEditing& regions = session_.regions();
    // A Shift or Ctrl click adds or removes the one cell as a 1×1 rectangle.
    if (drag.op != SelectOp::Set) {
        regions.select(drag.col, drag.row, 1, 1, drag.op);
        return;
    }
    const MapDocument& doc = session_.doc();
    const bool inMap = drag.col >= 0 && drag.row >= 0 && drag.col < doc.width && drag.row < doc.height;
    const bool inSelection = inMap && regions.selection().contains(drag.col, drag.row);
    // A plain click inside the selection keeps it, so a click does not undo a selection the user
    // is about to act on.
    if (!inSelection && !regions.selection().empty()) regions.selectNone();
}

void RegionTool::doubleClick(MouseButton button, const ShiftState& shift, int col, int row) {
    if (mode_ == RegionToolMode::Paste) {
        press(button, shift, col, row); // a quick second click stamps once more
        return;
    }
    if (button != MouseButton::Left || mode_ != RegionToolMode::Select) return;
    drag_.reset();
    // A double click outside the map, or on a cell where no chosen layer is filled, beeps.
    if (session_.regions().selectSame(col, row, shift.shift) != RegionResult::Done) session_.host().beep();
}

std::optional<CellBox> RegionTool::dragBox() const {
    if (!drag_ || mode_ != RegionToolMode::Select) return std::nullopt;
    const int x = std::min(drag_->anchorCol, drag_->col), y = std::min(drag_->anchorRow, drag_->row);
    const int w = std::abs(drag_->col - drag_->anchorCol) + 1, h = std::abs(drag_->row - drag_->anchorRow) + 1;
    const MapDocument& doc = session_.doc();
    const bool bigTiles = session_.regions().layers().has(RegionLayer::Background);
    // The same SelectionRect rule as select, with the same big-tile widening and clipping.
    return SelectionRect(x, y, w, h, bigTiles, doc.width, doc.height);
}

std::optional<PastePoint> RegionTool::previewOrigin() const {
    if (mode_ != RegionToolMode::Paste || !hover_ || session_.regions().clipboard().empty()) return std::nullopt;
    return session_.regions().pasteOrigin(hover_->first, hover_->second);
}

std::optional<CellBox> RegionTool::previewBox() const {
    const std::optional<PastePoint> at = previewOrigin();
    if (!at) return std::nullopt;
    const CellBox& box = session_.regions().clipboard().box;
    // PastePoint coordinates are cast straight to int.
    const int x = int(at->x), y = int(at->y);
    // The box is as wide and high as the clipboard's box, with right and bottom one past the last
    // cell.
    return CellBox{x, y, x + box.width(), y + box.height()};
}

} // namespace mapedit
