#include "core/tools/cell_move.h"

#include "core/util/text_utils.h"

#include <cstdint>

namespace mapedit {
namespace {

constexpr int kInsertLast = 990; // last column and row that Insert scans
constexpr int kDeleteLast = 999; // last column and row that Delete scans
constexpr int kMaxOffset = 9;

// Widened: the stored value is picture + 1 and the picture may be any int.
bool Matches(const MapCell& cell, int64_t stored) { return (cell.frontObject & kIndexMask) == stored; }

void RemoveObject(MapCell& cell) { cell.frontObject = uint16_t(cell.frontObject & kMarkBit); }

} // namespace

bool CellMoveInsert(MapGrid& grid, const std::string& pictureText, const std::string& offsetText) {
    const int picture = ParseIntDef(pictureText, -1);
    const int offset = ParseIntDef(offsetText, 0);
    if (picture < 0 || offset > kMaxOffset) return false;
    grid.saveUndo();
    const int64_t stored = int64_t(picture) + 1;
    for (int c = 0; c <= kInsertLast; ++c)
        for (int r = kInsertLast; r >= 0; --r) {
            MapCell& cell = grid.at(c, r);
            if (!Matches(cell, stored)) continue;
            RemoveObject(cell);
            // r + offset never passes 999; a target above row 0 loses the object.
            const int64_t target = int64_t(r) + offset;
            if (target < 0) continue;
            MapCell& dest = grid.at(c, int(target));
            dest.frontObject = uint16_t((dest.frontObject & kMarkBit) | stored);
        }
    return true;
}

bool CellMoveDelete(MapGrid& grid, const std::string& pictureText) {
    const int picture = ParseIntDef(pictureText, -1);
    if (picture < 0) return false;
    grid.saveUndo();
    const int64_t stored = int64_t(picture) + 1;
    for (int c = 0; c <= kDeleteLast; ++c)
        for (int r = kDeleteLast; r >= 0; --r)
            if (Matches(grid.at(c, r), stored)) RemoveObject(grid.at(c, r));
    return true;
}

} // namespace mapedit
