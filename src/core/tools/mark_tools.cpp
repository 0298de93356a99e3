/*
 * Sets or clears one mark bit on a square of cells. MarkedWord picks the background or front word.
 * PaintMarks builds each in-range cell's new word and compares it with the old one to report a
 * change.
 */
#include "core/tools/mark_tools.h"

namespace mapedit {
namespace {

uint16_t& MarkedWord(MapCell& cell, int which) {
    return which == 0 ? cell.backTile : cell.frontObject;
}

} // namespace

bool PaintMarks(ToolContext& ctx, int col, int row, int which, const ShiftState& shift) {
    // Any other value of which, such as 2, changes nothing and returns false.
    if (which != 0 && which != 1) return false;
    bool changed = false;
    const int r = shift.shift ? 2 : 0;
    MapGrid& grid = ctx.grid();
    for (int dx = -r; dx <= r; ++dx)
        for (int dy = -r; dy <= r; ++dy) {
            // Widened so that a coordinate near the int limits cannot overflow.
            const long long x = (long long)col + dx, y = (long long)row + dy;
            if (x < 0 || y < 0 || x >= kMapLimit || y >= kMapLimit) continue;
            uint16_t& word = MarkedWord(grid.at(int(x), int(y)), which);
            // Ctrl clears the bit, otherwise it is set; the other 15 bits stay.
            const uint16_t marked = shift.ctrl ? uint16_t(word & ~kMarkBit) : uint16_t(word | kMarkBit);
            changed |= marked != word;
            word = marked;
        }
    return changed;
}

} // namespace mapedit
