/*
 * Stamps an object set in two passes: first every record with an object is checked against the
 * map, and only if none collides are the records written. Each target is the sum of the origin and
 * the record's offset, taken in 64 bits and checked against the map before any narrowing to int.
 * Big tiles go to a separate even-aligned origin, while object, mark, animation, light and door
 * data go to the record's own cell.
 */
#include "core/objects/object_set_placement.h"

#include <cstdint>

namespace mapedit {
namespace {

// Set offsets come from files and may be anything: add without overflow.
bool InMap64(int64_t x, int64_t y) { return x >= 0 && x < kMapLimit && y >= 0 && y < kMapLimit; }

// Only records with an object (objectNum >= 0) can collide, and targets off the map are not
// checked.
bool Conflicts(const MapGrid& grid, int col, int row, const ObjectSet& set) {
    for (const ObjSetCell& c : set) {
        if (c.objectNum < 0) continue;
        const int64_t x = int64_t(col) + c.x, y = int64_t(row) + c.y;
        if (InMap64(x, y) && HasObject(grid, int(x), int(y))) return true;
    }
    return false;
}

void PlaceTile(ToolContext& ctx, int col, int row, const ObjSetCell& c) {
    // The origin of the 2 x 2 slot is even: with col 5, row 8 and X 2, x = 4 + 2 = 6 and y = 8 +
    // Y.
    const int64_t x = 2 * int64_t(col / 2) + c.x, y = 2 * int64_t(row / 2) + c.y;
    if (!InMap64(x, y)) return;
    // The whole word: a background mark on the target goes.
    ctx.grid().at(int(x), int(y)).backTile = uint16_t(int64_t(c.tileImage) + 1);
    ctx.host.redrawCells(int(x), int(y), 1, 1);
}

void PlaceCell(ToolContext& ctx, int x, int y, const ObjSetCell& c) {
    MapGrid& grid = ctx.grid();
    if (c.objectNum >= 0) {
        // Object numbers are stored plus one, as tile images are.
        grid.setObject(x, y, int(int64_t(c.objectNum) + 1));
        ctx.host.redrawObject(x, y);
    }
    MapCell& cell = grid.at(x, y);
    if (c.marks & kSetBackMark) cell.backTile |= kMarkBit;
    if (c.marks & kSetFrontMark) cell.frontObject |= kMarkBit;
    // The record's alpha flag is kept in the high bit of the frame byte.
    cell.aniFrame = uint8_t(c.aniFrame | (c.alpha ? 0x80 : 0));
    cell.aniTick = c.aniTick;
    // A zero light or door leaves the cell's current value in place.
    if (c.light != 0) cell.light = c.light;
    if (c.door != 0) {
        cell.door = c.door;
        cell.doorOffset = c.doorOffset;
    }
}

} // namespace

bool HasObject(const MapGrid& grid, int x, int y) {
    return MapGrid::inMap(x, y) && (grid.at(x, y).frontObject & kIndexMask) != 0;
}

void PutObjectSet(ToolContext& ctx, int col, int row, const ObjectSet* set) {
    if (!set) return;
    if (Conflicts(ctx.grid(), col, row, *set)) {
        ctx.host.beep();
        return;
    }
    for (const ObjSetCell& c : *set) {
        const int64_t x = int64_t(col) + c.x, y = int64_t(row) + c.y;
        // A negative target skips the tile as well, even though the tile's own position is
        // computed differently.
        if (x < 0 || y < 0) continue;
        if (c.tileImage >= 0) PlaceTile(ctx, col, row, c);
        if (InMap64(x, y)) PlaceCell(ctx, int(x), int(y), c);
    }
}

} // namespace mapedit
