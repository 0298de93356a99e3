/*
 * Edits lights and doors through the host's dialogs. AskLight and AskDoor turn cell values into
 * text fields and parse the answers back. Each click handler first checks that the cell is in the
 * map, then asks, then stores; the light handlers also redraw.
 */
#include "core/tools/light_door_tools.h"

#include "core/util/text_utils.h"

#include <string>

namespace mapedit {
namespace {

// Bit 7 of the door byte, which the dialog shows as a separate flag next to the number in bits
// 0-6.
constexpr int kCoreFlag = 128;

// The light symbol reaches into the cells up and to the left of its own.
void RedrawAroundLight(ToolContext& ctx, int col, int row) { ctx.host.redrawCells(col - 1, row - 1, 1, 1); }

} // namespace

int AskLight(EditorHost& host, int value) {
    return ParseIntDef(host.askLight(std::to_string(value)), 0);
}

bool AskDoor(EditorHost& host, int& door, int& offset) {
    DoorAnswer answer;
    answer.core = (door & kCoreFlag) != 0;
    answer.index = std::to_string(door & 127);
    answer.offset = std::to_string(offset);
    if (!host.askDoor(answer)) return false;
    door = ParseIntDef(answer.index, 0) | (answer.core ? kCoreFlag : 0);
    offset = ParseIntDef(answer.offset, 0);
    return true;
}

void SetLightAt(ToolContext& ctx, int col, int row) {
    if (!MapGrid::inMap(col, row)) return;
    // The dialog opens on the cell's current light value.
    const int value = AskLight(ctx.host, ctx.grid().at(col, row).light);
    ctx.grid().setLight(col, row, value);
    RedrawAroundLight(ctx, col, row);
}

void EditLightAt(ToolContext& ctx, int col, int row) {
    if (!MapGrid::inMap(col, row)) return;
    MapCell& cell = ctx.grid().at(col, row);
    // An Alt-click on a cell with no light only beeps and never creates one.
    if (cell.light == 0) {
        ctx.host.beep();
        return;
    }
    const int value = AskLight(ctx.host, cell.light);
    // Written straight into the byte, so an answer of 300 is kept as 44.
    ctx.grid().at(col, row).light = uint8_t(value);
    RedrawAroundLight(ctx, col, row);
}

void EditDoorAt(ToolContext& ctx, int col, int row) {
    if (!MapGrid::inMap(col, row)) return;
    MapCell& cell = ctx.grid().at(col, row);
    int door = cell.door;
    int offset = cell.doorOffset;
    if (!AskDoor(ctx.host, door, offset)) return;
    // Both answers are cut to a byte when stored.
    cell.door = uint8_t(door);
    cell.doorOffset = uint8_t(offset);
}

} // namespace mapedit
