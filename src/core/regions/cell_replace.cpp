/*
 * CellReplacer turns a rule into three whole-cell bit patterns: the layer's value mask, and FROM
 * and TO placed within that mask. A cell matches when its masked bits equal FROM. It is rewritten
 * by clearing the mask and or-ing in TO. ReplaceInGrid and CountReplace feed the replacer runs of
 * rows, column by column, taken from the selection or from the whole map. Both stop at once when
 * the rule is unmatchable.
 */
#include "core/regions/cell_replace.h"

#include <utility>

namespace mapedit {

std::optional<std::string> ReplaceMisfit(const ReplaceRule& rule) {
    if (std::optional<std::string> from = LayerValueMisfit(rule.layer, rule.from)) return from;
    return LayerValueMisfit(rule.layer, rule.to);
}

CellReplacer::CellReplacer(const ReplaceRule& rule) {
    mask_ = InfoOf(rule.layer).value;
    const std::optional<MapCell> from = ValueCell(rule.layer, rule.from);
    const std::optional<MapCell> to = ValueCell(rule.layer, rule.to);
    // A layer without a value, or a FROM or TO that does not fit, makes every count and apply
    // return 0.
    matchable_ = HasValue(rule.layer) && from && to;
    if (!matchable_) return;
    from_ = CellBits::of(*from);
    to_ = CellBits::of(*to);
}

size_t CellReplacer::count(const MapCell* cells, size_t n) const {
    if (!matchable_) return 0;
    size_t matched = 0;
    for (size_t i = 0; i < n; ++i) matched += (CellBits::of(cells[i]) & mask_) == from_;
    return matched;
}

size_t CellReplacer::apply(MapCell* cells, size_t n, size_t* firstChanged, size_t* lastChanged) const {
    if (!matchable_) return 0;
    size_t matched = 0;
    for (size_t i = 0; i < n; ++i) {
        const CellBits c = CellBits::of(cells[i]);
        if ((c & mask_) != from_) continue;
        ++matched;
        const CellBits after = (c & ~mask_) | to_;
        // When TO equals FROM, the match is counted but no bytes change, so the changed range is
        // not touched.
        if (after == c) continue;
        cells[i] = after.cell();
        // The first index is set only while it still holds size_t(-1), so the caller must preset
        // it to that.
        if (firstChanged && *firstChanged == size_t(-1)) *firstChanged = i;
        if (lastChanged) *lastChanged = i;
    }
    return matched;
}

namespace {

// Calls f(x, first, last) for the runs of rows first..last - 1 the command
// covers: the selection's, or every column of the map.
template <class F>
void forEachTargetRun(int mapWidth, int mapHeight, const CellSelection* within, F&& f) {
    if (within) {
        within->forEachRun(f);
        return;
    }
    const CellBox map = MapBox(mapWidth, mapHeight);
    if (map.empty()) return;
    // With no selection, each map column is a single run from the top to the bottom of the map.
    for (int x = map.left; x < map.right; ++x) f(x, map.top, map.bottom);
}

} // namespace

ReplaceCount ReplaceInGrid(MapGrid& grid, int mapWidth, int mapHeight, const ReplaceRule& rule,
                           const CellSelection* within) {
    const CellReplacer replacer(rule);
    ReplaceCount count;
    if (!replacer.matchesAny()) return count;
    forEachTargetRun(mapWidth, mapHeight, within, [&](int x, int first, int last) {
        // Only a column with a match is taken for writing, so the grid's
        // record of the columns in use stays as small as the map's content.
        const MapCell* read = std::as_const(grid).column(x);
        int y = first;
        while (y < last && !replacer.matches(read[y])) ++y;
        if (y == last) return;
        size_t lo = size_t(-1), hi = size_t(-1);
        count.matched += replacer.apply(grid.column(x) + y, size_t(last - y), &lo, &hi);
        // A run that starts writing at y = 10 with lo 2 and hi 5 adds rows 12..15 of column x, as
        // the box {x, 12, x + 1, 16}.
        if (lo != size_t(-1))
            count.changed = count.changed.united({x, y + int(lo), x + 1, y + int(hi) + 1});
    });
    return count;
}

size_t CountReplace(const MapGrid& grid, int mapWidth, int mapHeight, const ReplaceRule& rule,
                    const CellSelection* within) {
    const CellReplacer replacer(rule);
    size_t matched = 0;
    if (!replacer.matchesAny()) return matched;
    forEachTargetRun(mapWidth, mapHeight, within, [&](int x, int first, int last) {
        // Counting reads through the const grid, so no column is taken for writing.
        matched += replacer.count(grid.column(x) + first, size_t(last - first));
    });
    return matched;
}

} // namespace mapedit
