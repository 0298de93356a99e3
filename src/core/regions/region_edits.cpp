/*
 * Delete and select-same work on the grid through the const column accessor, taking a column for
 * writing only at its first change. Select-same has two steps: SameValueAt takes a mask and value
 * from one cell, then AddSameCells or FindNextSame test every map cell with SameValue::matches.
 */
#include "core/regions/region_edits.h"

#include <utility>

namespace mapedit {

CellBox ClearLayers(MapGrid& grid, const CellSelection& selection, LayerSet layers) {
    // The complement of the chosen fields clears them with one AND per cell and leaves other
    // layers' bits unchanged.
    const CellBits keep = ~layers.fields();
    CellBox changed;
    selection.forEachRun([&](int x, int first, int last) {
        const MapCell* read = std::as_const(grid).column(x);
        MapCell* write = nullptr; // taken on the first change, see MapGrid::column
        int lo = -1, hi = -1;
        for (int y = first; y < last; ++y) {
            const CellBits before = CellBits::of(read[y]);
            const CellBits after = before & keep;
            if (after == before) continue;
            if (!write) write = grid.column(x);
            write[y] = after.cell();
            if (lo < 0) lo = y;
            hi = y;
        }
        // The box grows by the column's span from its first to its last changed row.
        if (lo >= 0) changed = changed.united({x, lo, x + 1, hi + 1});
    });
    return changed;
}

std::optional<SameValue> SameValueAt(const MapGrid& grid, int mapWidth, int mapHeight, int x, int y,
                                     LayerSet layers) {
    const CellBox map = MapBox(mapWidth, mapHeight);
    if (x < map.left || x >= map.right || y < map.top || y >= map.bottom) return std::nullopt;
    const CellBits cell = CellBits::of(grid.at(x, y));
    for (RegionLayer layer : kSameOrder) {
        if (!layers.has(layer)) continue;
        const LayerInfo& info = InfoOf(layer);
        // A layer whose filled bits are all 0 is passed over, and the next layer in kSameOrder is
        // tried.
        if ((cell & info.filled).zero()) continue;
        return SameValue{layer, info.value, cell & info.value};
    }
    return std::nullopt;
}

void AddSameCells(const MapGrid& grid, int mapWidth, int mapHeight, const SameValue& same,
                  CellSelection& selection) {
    const CellBox map = MapBox(mapWidth, mapHeight);
    if (map.empty()) return;
    uint64_t words[CellSelection::kWordsPerColumn];
    for (int x = map.left; x < map.right; ++x) {
        const MapCell* column = grid.column(x);
        bool any = false;
        for (uint64_t& w : words) w = 0;
        for (int y = map.top; y < map.bottom; ++y)
            if (same.matches(column[y])) {
                // Row y sets bit y & 63 of word y >> 6, so row 70 sets bit 6 of word 1.
                words[y >> 6] |= uint64_t(1) << (y & 63);
                any = true;
            }
        if (any) selection.orColumn(x, words);
    }
}

std::optional<std::pair<int, int>> FindNextSame(const MapGrid& grid, int mapWidth, int mapHeight,
                                                const SameValue& same, int x, int y) {
    const CellBox map = MapBox(mapWidth, mapHeight);
    if (map.empty()) return std::nullopt;
    const int64_t w = map.right, count = int64_t(map.right) * map.bottom;
    // A start outside the map begins before its first cell.
    const int64_t start = x >= 0 && y >= 0 && x < map.right && y < map.bottom ? int64_t(y) * w + x : -1;
    for (int64_t step = 1; step <= count; ++step) {
        // The loop takes exactly count steps, so the last step returns to the start cell itself.
        // With a 10 x 5 map, a start at (9, 4) is index 49, and step 1 wraps to (0, 0).
        const int64_t i = ((start + step) % count + count) % count;
        const int cx = int(i % w), cy = int(i / w);
        if (same.matches(grid.column(cx)[cy])) return std::pair{cx, cy};
    }
    return std::nullopt;
}

} // namespace mapedit
