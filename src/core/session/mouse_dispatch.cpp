// From mouse and keys to tools: the cell under the mouse, which tool a click
// reaches, the undo snapshot before each change, the focus cursor and the
// coordinates in the status bar.

#include "core/tools/big_tile_painter.h"
#include "core/session/editor_session.h"
#include "core/tools/erase_tool.h"
#include "core/tools/fill_tools.h"
#include "core/tools/light_door_tools.h"
#include "core/tools/mark_tools.h"
#include "core/tools/small_tile_painter.h"
#include "core/util/zoom_math.h"

#include <cstdio>

namespace mapedit {

// A new mode also leaves pick mode and stops the region tool before the host refreshes its tool
// controls.
void EditorSession::setEditMode(EditMode mode) {
    tools_.editMode = mode;
    pickMode_ = false;
    regionTool_.stop();
    host_.toolStateChanged();
}

void EditorSession::drawTargetItemClicked(DrawTarget target) {
    // Clicking the checked target again unchecks it, but drawTarget takes the clicked target
    // either way.
    checkedTarget_ = checkedTarget_ == target ? std::nullopt : std::optional<DrawTarget>(target);
    tools_.drawTarget = target;
    host_.toolStateChanged();
}

void EditorSession::setDrawTarget(DrawTarget target) {
    tools_.drawTarget = target;
    regionTool_.stop();
    host_.toolStateChanged();
}

std::pair<int, int> EditorSession::mouseToCell(int x, int y) const {
    const long double zoom = view_.zoomRate;
    // The cast to uint16_t turns a negative coordinate into a large one. Cells are 48 by 32 pixels
    // at zoom 1: x = 100 gives 100 / 48 ≈ 2.08, column 2, and at zoom 2 it gives 100 / 96, column
    // 1.
    const long double ux = uint16_t(x), uy = uint16_t(y);
    return {int(TruncToInt(ux / 48 / zoom)), int(TruncToInt(uy / 32 / zoom))};
}

bool EditorSession::middleButtonFree() const {
    if (regionTool_.active()) return true; // it answers the left button only
    const EditMode mode = tools_.editMode;
    // Erase and Attrib read the middle button as a third choice, and a big-tile Limit fill answers
    // every button in mouseDownAtCell.
    if (mode == EditMode::Erase || mode == EditMode::Attrib) return false;
    return !(tools_.drawTarget == DrawTarget::BigTile && mode == EditMode::Limit);
}

void EditorSession::mapPaintMouseDown(MouseButton button, const ShiftState& shift, int x, int y) {
    auto [col, row] = mouseToCell(x, y);
    pressAtCell(button, shift, col, row);
}

void EditorSession::mapPaintMouseMove(const ShiftState& shift, int x, int y) {
    auto [col, row] = mouseToCell(x, y);
    mouseMoveAtCell(shift, col, row);
}

void EditorSession::pressAtCell(MouseButton button, const ShiftState& shift, int col, int row) {
    if (pickMode_) {
        // In pick mode the press only picks: a failed pick beeps, pick mode ends either way, and
        // no stroke begins.
        if (!pickAt(col, row)) host_.beep();
        setPickMode(false);
        return;
    }
    // Opens the stroke that noteStrokeStep uses to fold every step of this press into one History
    // row.
    beginStroke();
    if (button == MouseButton::Left && !regionTool_.active()) notePaintedPick();
    mouseDownAtCell(button, shift, col, row);
}

void EditorSession::eraseFocus() {
    if (!tools_.focusShown) return;
    host_.drawFocus(tools_.focusCol, tools_.focusRow);
    tools_.focusShown = false;
}

void EditorSession::mouseDownAtCell(MouseButton button, const ShiftState& pressed, int col,
                                    int row) {
    // Adds the pressed button to the held ones, so tools see the same state on a press as on a
    // later move.
    ShiftState shift = pressed; // the pressed button counts as held
    shift.left |= button == MouseButton::Left;
    shift.right |= button == MouseButton::Right;
    shift.middle |= button == MouseButton::Middle;
    eraseFocus();
    ToolContext ctx = toolContext();
    // Erase and Attrib take no undo snapshot, but what they change counts as
    // an edit so that the save prompt protects it.
    if (tools_.editMode == EditMode::Erase) {
        if (EraseCells(ctx, col, row, shift)) doc_.modified = true;
        noteStrokeStep("Erase", col, row);
        return;
    }
    if (tools_.editMode == EditMode::Attrib) {
        // which is 0 for the left button, 1 for the right and 2 for any other.
        const int which = button == MouseButton::Left ? 0 : button == MouseButton::Right ? 1 : 2;
        if (PaintMarks(ctx, col, row, which, shift)) doc_.modified = true;
        noteStrokeStep("Attrib", col, row);
        return;
    }
    // This fill answers every button. Afterwards a left click still reaches dispatchLeftClick,
    // where big-tile Limit has no case.
    if (tools_.drawTarget == DrawTarget::BigTile && tools_.editMode == EditMode::Limit) {
        // The fill counter restarts at zero for each fill.
        tools_.fillCount = 0;
        doc_.grid.saveUndo();
        FillMarks(ctx, col, row, shift);
        doc_.modified = true;
        noteStrokeStep("Limit", col, row);
    }
    if (button != MouseButton::Left) return;
    dispatchLeftClick(shift, col, row);
}

void EditorSession::dispatchLeftClick(const ShiftState& shift, int col, int row) {
    ToolContext ctx = toolContext();
    // Each tool edit takes the undo snapshot first, then marks the map modified and notes the step
    // under the tool's name at the given cell.
    auto edit = [&](const char* name, int c, int r, auto&& tool) {
        doc_.grid.saveUndo();
        tool();
        doc_.modified = true;
        noteStrokeStep(name, c, r);
    };
    const EditMode mode = tools_.editMode;
    // Objects, object sets, lights and doors are placed in any of these four modes.
    const bool placingMode = mode == EditMode::Area || mode == EditMode::Block ||
                             mode == EditMode::Fill || mode == EditMode::Limit;
    switch (tools_.drawTarget) {
    case DrawTarget::BigTile:
        if (mode == EditMode::Area) {
            // Area works on 4x4 blocks, so column 9, row 6 becomes 8, 4.
            const int c = (col / 4) * 4, r = (row / 4) * 4;
            edit("Area", c, r, [&] { PaintBigArea(ctx, c, r); });
        } else if (mode == EditMode::Block) {
            edit("Block", col, row, [&] { PutBigTile(ctx, col, row, shift); });
        } else if (mode == EditMode::Fill) {
            const int c = (col / 2) * 2, r = (row / 2) * 2;
            // The source set is read before the fill changes the cell. Image 137 gives set 137 /
            // 50 = 2, and a cell with no image gives -1.
            const int image = doc_.grid.getBackImage(c, r);
            tools_.fillSourceSet = image < 0 ? -1 : image / 50;
            edit("Fill", c, r, [&] { FillBigTiles(ctx, c, r); });
        }
        break;
    case DrawTarget::SmallTile:
        if (mode == EditMode::Area)
            edit("Small Tile", col, row, [&] { PaintSmallArea(ctx, col, row); });
        break;
    // This target has no tool.
    case DrawTarget::Unnamed2:
        break;
    case DrawTarget::Object:
        if (placingMode) edit("Object", col, row, [&] { putObjectAt(col, row, shift); });
        break;
    case DrawTarget::ObjectSet:
        if (placingMode) edit("Object Tile Set", col, row, [&] { putObjectSet(col, row); });
        break;
    case DrawTarget::Light:
        if (placingMode)
            edit("Light Effect", col, row,
                 [&] { shift.alt ? EditLightAt(ctx, col, row) : SetLightAt(ctx, col, row); });
        break;
    case DrawTarget::Door:
        if (placingMode) edit("Update Door", col, row, [&] { EditDoorAt(ctx, col, row); });
        break;
    }
}

void EditorSession::mouseMoveAtCell(const ShiftState& shift, int col, int row) {
    eraseFocus();
    ToolContext ctx = toolContext();
    const EditMode mode = tools_.editMode;
    if (mode == EditMode::Attrib) {
        // With no button held, which stays 2. The right button overrides the left when both are
        // held.
        int which = 2;
        if (shift.left) which = 0;
        if (shift.right) which = 1;
        // A move notes a step only when marks actually changed.
        if (PaintMarks(ctx, col, row, which, shift)) {
            doc_.modified = true;
            noteStrokeStep("Attrib", col, row);
        }
        return;
    }
    // Area shows the top-left cell of its 4x4 block as the cell under the mouse.
    int shownCol = col, shownRow = row;
    if (mode == EditMode::Erase) {
        if (shift.left && EraseCells(ctx, col, row, shift)) {
            doc_.modified = true;
            noteStrokeStep("Erase", col, row);
        }
    } else if (tools_.drawTarget == DrawTarget::BigTile) {
        if (mode == EditMode::Area) {
            shownCol = (col / 4) * 4;
            shownRow = (row / 4) * 4;
            // Dragging with Ctrl, or for Block with Ctrl or Alt, repeats a left press on each cell
            // passed.
            if (shift.left && shift.ctrl) mouseDownAtCell(MouseButton::Left, shift, col, row);
        } else if (mode == EditMode::Block) {
            if (shift.left && (shift.ctrl || shift.alt))
                mouseDownAtCell(MouseButton::Left, shift, col, row);
        }
    } else if (tools_.drawTarget == DrawTarget::SmallTile && mode == EditMode::Area &&
               shift.left && shift.ctrl) {
        // A small-tile Area drag with Ctrl paints each cell passed, with its own snapshot before
        // each one.
        doc_.grid.saveUndo();
        PaintSmallArea(ctx, col, row);
        doc_.modified = true;
        noteStrokeStep("Small Tile", col, row);
    }
    showCoords(shownCol, shownRow);
    // eraseFocus at the top cleared focusShown, so the focus is drawn again here.
    setFocusAt(shownCol, shownRow);
}

void EditorSession::showCoords(int col, int row) {
    // In segment editing the status shows map coordinates, offset by the segment's origin.
    if (doc_.segmentEditing) {
        col += segmentOriginX;
        row += segmentOriginY;
    }
    char text[64];
    std::snprintf(text, sizeof text, "(x:%d, y:%d)", col, row);
    setStatus(StatusPanel::Coord, text);
}

void EditorSession::showCellUnderMouse(int col, int row) {
    eraseFocus();
    showCoords(col, row);
    setFocusAt(col, row);
}

void EditorSession::setFocusAt(int col, int row) {
    // Callers erase the old focus first. eraseFocus removes it by calling drawFocus again at the
    // old cell.
    if (tools_.focusShown) return;
    tools_.focusCol = col;
    tools_.focusRow = row;
    host_.drawFocus(col, row);
    tools_.focusShown = true;
}

void EditorSession::formKeyDown(int key, const ShiftState& shift) {
    // Ctrl+Z and Ctrl+F11 undo, and F5 only repaints.
    if ((key == kKeyZ || key == kKeyF11) && shift.ctrl)
        undo();
    else if (key == kKeyF5)
        host_.repaintMap();
}

void EditorSession::undo() {
    // The undo is recorded as an "Undo" row. always is set when undoing changed conflict
    // resolutions, and rowAdded follows.
    doc_.grid.restoreUndo();
    shownFiles_.undone();
    const bool resolutions = conflicts_.undone();
    noteEdit("Undo", -1, -1, resolutions);
    if (resolutions) conflicts_.rowAdded();
    host_.repaintMap();
}

void EditorSession::clearSelection() { tools_.selRects.fill(CellRect{}); }

void EditorSession::setSelection(const std::vector<SelectionCell>* cells) {
    clearSelection();
    if (!cells) return;
    size_t next = 0;
    for (const SelectionCell& cell : *cells) {
        // At most selRects.size() cells are kept, and cells without an object are skipped.
        if (next >= tools_.selRects.size()) break;
        if (!cell.hasObject) continue;
        tools_.selRects[next++] = CellRect{cell.x, cell.y, cell.x + 1, cell.y + 1};
    }
}

std::vector<PixelRect> EditorSession::focusRects(int col, int row) const {
    const long double zoom = view_.zoomRate;
    // The pixel origin is truncated and the size rounded half to even. At zoom 1.25 a cell is 60
    // by 40 pixels.
    const int px = int(TruncToInt((long double)col * 48 * zoom));
    const int py = int(TruncToInt((long double)row * 32 * zoom));
    const int w = int(RoundHalfEven(48 * zoom));
    const int h = int(RoundHalfEven(32 * zoom));
    std::vector<PixelRect> rects;
    // Select mode outlines the one cell whatever the draw target.
    if (!regionTool_.active() && tools_.editMode != EditMode::Erase && tools_.drawTarget == DrawTarget::ObjectSet &&
        !tools_.selRects[0].empty()) {
        for (const CellRect& r : tools_.selRects) {
            // The first empty rectangle ends the list, since setSelection fills it from the front.
            if (r.empty()) break;
            // Each rectangle is offset from the focus cell by the selected cell's coordinates, one
            // cell size per unit.
            const int left = px + w * r.left, top = py + h * r.top;
            rects.push_back({left, top, left + w, top + h});
        }
    } else {
        rects.push_back({px, py, px + w, py + h});
    }
    return rects;
}

} // namespace mapedit
