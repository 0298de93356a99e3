/*
 * Builds a clipboard from selected cells and writes it back into a grid. CopyCellsInto appends one
 * run per stretch from the selection's forEachRun, with that run's cells in the same order. A
 * run's cells therefore start at the sum of the earlier runs' lengths, and PasteCells walks the
 * runs with that running offset. PasteOrigin shifts the paste point for background parity.
 * writeRun writes each in-map piece of a run and returns the changed stretch, which PasteCells
 * gathers into its result.
 */
#include "core/regions/region_clipboard.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace mapedit {

Clipboard CopyCells(const MapGrid& grid, const CellSelection& selection, LayerSet layers) {
    Clipboard clip;
    CopyCellsInto(grid, selection, layers, clip);
    return clip;
}

void CopyCellsInto(const MapGrid& grid, const CellSelection& selection, LayerSet layers, Clipboard& clip) {
    clip.layers = layers;
    clip.box = selection.bounds();
    clip.runs.clear();
    clip.cells.clear();
    clip.cells.reserve(selection.count());
    const CellBits fields = layers.fields();
    // When the chosen layers cover every bit, each run is copied whole with one insert instead of
    // masking cell by cell.
    const bool whole = fields.full();
    selection.forEachRun([&](int x, int first, int last) {
        clip.runs.push_back({x, first, last - first});
        const MapCell* column = grid.column(x);
        if (whole) {
            clip.cells.insert(clip.cells.end(), column + first, column + last);
            return;
        }
        for (int y = first; y < last; ++y) clip.cells.push_back((CellBits::of(column[y]) & fields).cell());
    });
}

PastePoint PasteOrigin(const Clipboard& clip, int x, int y) {
    PastePoint p{x, y};
    if (clip.layers.has(RegionLayer::Background)) {
        // The & 1 test also holds for a negative difference. With box.left 4 and x 7, the
        // difference 3 is odd, so the origin moves to 6 and every column keeps its parity.
        if ((p.x - clip.box.left) & 1) --p.x;
        if ((p.y - clip.box.top) & 1) --p.y;
    }
    return p;
}

namespace {

bool sameCell(const MapCell& a, const MapCell& b) { return CellBits::of(a) == CellBits::of(b); }

// Writes n clipboard cells over a column's cells; the first and last that
// changed, or -1. The column is taken for writing only on a change.
std::pair<int, int> writeRun(MapGrid& grid, int x, int y, const MapCell* from, int n, const Clipboard& clip,
                             const CellBits& fields, bool skipEmpty) {
    const MapCell* read = std::as_const(grid).column(x) + y;
    if (fields.full() && !skipEmpty) {
        // Whole cells: find the changed stretch and copy it in one go.
        int first = 0, last = n - 1;
        while (first < n && sameCell(read[first], from[first])) ++first;
        if (first == n) return {-1, -1};
        while (sameCell(read[last], from[last])) --last;
        std::memcpy(static_cast<void*>(grid.column(x) + y + first), from + first,
                    size_t(last - first + 1) * sizeof(MapCell));
        return {first, last};
    }
    MapCell* write = nullptr;
    int first = -1, last = -1;
    for (int i = 0; i < n; ++i) {
        // With skipEmpty, each source cell writes only the layers filled in it, so a layer that is
        // empty in the clipboard leaves the map's bits alone.
        const CellBits mask = skipEmpty ? clip.layers.filledFields(from[i]) : fields;
        const MapCell after = MergeBits(read[i], from[i], mask);
        if (sameCell(after, read[i])) continue;
        if (!write) write = grid.column(x) + y;
        write[i] = after;
        if (first < 0) first = i;
        last = i;
    }
    return {first, last};
}

} // namespace

PasteResult PasteCells(MapGrid& grid, int mapWidth, int mapHeight, const Clipboard& clip, int x, int y,
                       bool skipEmpty, CellSelection& targets) {
    PasteResult result;
    targets.clear();
    const PastePoint origin = PasteOrigin(clip, x, y);
    const int64_t dx = origin.x - clip.box.left, dy = origin.y - clip.box.top;
    const CellBox map = MapBox(mapWidth, mapHeight);
    const CellBits fields = clip.layers.fields();
    size_t offset = 0;
    for (const CellRun& run : clip.runs) {
        const size_t at = offset;
        // The offset advances before any skip, so cells stay matched with their runs when some
        // runs lie outside the map.
        offset += size_t(run.length);
        const int64_t tx = run.x + dx, ty = run.y + dy;
        if (tx < map.left || tx >= map.right) continue;
        // The run is clipped to the map's rows, and the source pointer skips the cells above the
        // top. For example, a run at y 2 of length 5 with dy -4 has ty -2, so rows 0 to 2 are
        // written starting from its third cell.
        const int64_t first = std::max<int64_t>(ty, map.top);
        const int64_t last = std::min<int64_t>(ty + run.length, map.bottom);
        if (first >= last) continue;
        result.anyInMap = true;
        targets.addRun(int(tx), int(first), int(last));
        const auto [lo, hi] = writeRun(grid, int(tx), int(first), clip.cells.data() + at + (first - ty),
                                       int(last - first), clip, fields, skipEmpty);
        if (lo < 0) continue;
        // lo and hi are relative to the first written row, hence the added int(first).
        result.changed = result.changed.united({int(tx), int(first) + lo, int(tx) + 1, int(first) + hi + 1});
        result.stretches.push_back({int(tx), int(first) + lo, hi - lo + 1});
    }
    // The clipboard's runs come by column, then row; kept so whatever order.
    const auto before = [](const CellRun& a, const CellRun& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
    if (!std::is_sorted(result.stretches.begin(), result.stretches.end(), before))
        std::sort(result.stretches.begin(), result.stretches.end(), before);
    return result;
}

} // namespace mapedit
