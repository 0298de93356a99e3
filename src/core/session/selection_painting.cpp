// Paint Selection: the click of the current mode and pick at every selected
// cell, or once per big-tile block the selection touches, as one edit.

#include "core/session/editor_session.h"
#include "core/tools/big_tile_painter.h"
#include "core/tools/erase_tool.h"
#include "core/tools/mark_tools.h"
#include "core/tools/small_tile_painter.h"

#include <algorithm>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace mapedit {
namespace {

// The selected cells, by row, then column: the order a hand paints a patch.
std::vector<std::pair<int, int>> SelectedCells(const CellSelection& selection) {
    std::vector<std::pair<int, int>> cells;
    cells.reserve(selection.count());
    const CellBox box = selection.bounds();
    for (int x = box.left; x < box.right; ++x)
        selection.forEachRunInColumn(x, [&](int first, int end) {
            for (int y = first; y < end; ++y) cells.emplace_back(y, x);
        });
    std::sort(cells.begin(), cells.end());
    for (auto& [a, b] : cells) std::swap(a, b); // (col, row) again
    return cells;
}

// The blocks of `size` x `size` cells the cells touch, each once, by their
// top-left cell, in row order.
std::vector<std::pair<int, int>> Blocks(const std::vector<std::pair<int, int>>& cells, int size) {
    std::set<std::pair<int, int>> seen;
    std::vector<std::pair<int, int>> blocks;
    for (const auto& [x, y] : cells)
        if (seen.insert({y / size * size, x / size * size}).second) blocks.emplace_back(x / size * size, y / size * size);
    return blocks;
}

} // namespace

bool EditorSession::paintSelection() {
    const CellSelection& selection = regions_.selection();
    if (selection.empty()) return false;
    const EditMode mode = tools_.editMode;
    const DrawTarget target = tools_.drawTarget;
    const bool placing = mode == EditMode::Area || mode == EditMode::Block || mode == EditMode::Fill ||
                         mode == EditMode::Limit;
    // What one cell (or block) gets, true when it changed a cell the save
    // prompt must protect; none: this mode and target paint nothing by a
    // plain click, or only through a dialog or a flood.
    std::function<bool(ToolContext&, int, int)> paint;
    int block = 1;
    bool snapshot = true;
    if (mode == EditMode::Erase) {
        paint = [](ToolContext& ctx, int x, int y) { return EraseCells(ctx, x, y, ShiftState{.left = true}); };
        snapshot = false;
    } else if (mode == EditMode::Attrib) {
        paint = [](ToolContext& ctx, int x, int y) { return PaintMarks(ctx, x, y, 0, ShiftState{.left = true}); };
        snapshot = false;
    } else if (target == DrawTarget::BigTile && mode == EditMode::Area) {
        paint = [](ToolContext& ctx, int x, int y) { return PaintBigArea(ctx, x, y), true; };
        block = 4;
    } else if (target == DrawTarget::BigTile && mode == EditMode::Block) {
        paint = [](ToolContext& ctx, int x, int y) { return PutBigTile(ctx, x, y, ShiftState{.left = true}), true; };
        block = 2;
    } else if (target == DrawTarget::SmallTile && mode == EditMode::Area) {
        paint = [](ToolContext& ctx, int x, int y) { return PaintSmallArea(ctx, x, y), true; };
    } else if (target == DrawTarget::Object && placing) {
        paint = [this](ToolContext&, int x, int y) { return putObjectAt(x, y, ShiftState{.left = true}), true; };
    }
    if (!paint) return false;

    const std::vector<std::pair<int, int>> cells = SelectedCells(selection);
    const std::vector<std::pair<int, int>> targets = block == 1 ? cells : Blocks(cells, block);
    eraseFocus();
    // Erase and Attrib take no undo snapshot by a click either.
    if (snapshot) doc_.grid.saveUndo();
    ToolContext ctx = toolContext();
    bool changed = false;
    for (const auto& [x, y] : targets) changed = paint(ctx, x, y) || changed;
    if (changed) doc_.modified = true;
    noteEdit("Paint Selection", targets.front().first, targets.front().second);
    host_.repaintMap();
    return true;
}

} // namespace mapedit
