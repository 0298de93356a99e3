/*
 * Clears cells around a click. EraseCells walks a square clipped to the grid and hands each cell
 * to EraseCell. EraseCell clears one word, the animation and the door fields, and reports a change
 * by comparing the cell's bytes before and after.
 */
#include "core/tools/erase_tool.h"

#include <cstring>

namespace mapedit {
namespace {

// True when the cell changed.
bool EraseCell(MapCell& cell, const ShiftState& shift) {
    const MapCell before = cell;
    if (shift.alt)
        cell.middleTile = 0;
    else
        cell.frontObject = 0;
    if (shift.ctrl) cell.backTile = uint16_t(cell.backTile & ~kMarkBit);
    cell.aniFrame = 0;
    cell.aniTick = 0;
    cell.door = 0;
    cell.doorOffset = 0;
    return std::memcmp(&before, &cell, sizeof cell) != 0;
}

} // namespace

bool EraseCells(ToolContext& ctx, int col, int row, const ShiftState& shift) {
    int r = 0;
    if (shift.ctrl) r = 1;
    // Checked after Ctrl, so Shift sets the size when both are held.
    if (shift.shift) r = 10;
    MapGrid& grid = ctx.grid();
    bool changed = false;
    for (long long x = (long long)col - r; x <= (long long)col + r; ++x)
        for (long long y = (long long)row - r; y <= (long long)row + r; ++y)
            if (x >= 0 && y >= 0 && x < kMapLimit && y < kMapLimit) changed |= EraseCell(grid.at(int(x), int(y)), shift);
    return changed;
}

} // namespace mapedit
