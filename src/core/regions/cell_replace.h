#pragma once
// Replace: every cell whose layer value equals FROM gets TO in that layer's
// value bits; every other field and bit stays. FROM and TO must fit the
// layer: a rule with a value outside it is refused whole (ReplaceMisfit says
// why) and matches nothing, so nothing is ever cut to the layer's bits.
// The same rule serves the open map (all of it or the selection) and the
// cells of .map and .sem files (replace_files.h).

#include "core/regions/cell_selection.h"
#include "core/regions/layer_values.h"

#include <cstddef>
#include <optional>
#include <string>

namespace mapedit {

struct ReplaceRule {
    RegionLayer layer = RegionLayer::Background;
    LayerValue from;
    LayerValue to;
};

// Nothing when FROM and TO fit the layer; otherwise the message naming the
// layer and its range (FROM's when both are outside).
std::optional<std::string> ReplaceMisfit(const ReplaceRule& rule);

// The rule as masks on whole cells.
class CellReplacer {
public:
    explicit CellReplacer(const ReplaceRule& rule);

    bool matchesAny() const { return matchable_; }
    bool matches(const MapCell& cell) const {
        return matchable_ && (CellBits::of(cell) & mask_) == from_;
    }
    MapCell replaced(const MapCell& cell) const { return ((CellBits::of(cell) & ~mask_) | to_).cell(); }

    // The matches among cells[0..n).
    size_t count(const MapCell* cells, size_t n) const;
    // Rewrites the matches among cells[0..n) and returns their number.
    // `firstChanged`/`lastChanged` (when not null) get the indexes of the
    // first and last cell whose bytes changed, or stay as they were
    // (size_t(-1) for none).
    size_t apply(MapCell* cells, size_t n, size_t* firstChanged = nullptr,
                 size_t* lastChanged = nullptr) const;

private:
    CellBits mask_;
    CellBits from_;
    CellBits to_;
    bool matchable_ = false; // false when FROM or TO does not fit the layer
};

struct ReplaceCount {
    size_t matched = 0;
    CellBox changed; // the cells whose bytes changed
};

// Over the map of mapWidth x mapHeight cells, or over the cells of `within`
// when it is given.
ReplaceCount ReplaceInGrid(MapGrid& grid, int mapWidth, int mapHeight, const ReplaceRule& rule,
                           const CellSelection* within);
// The number of cells ReplaceInGrid would match, the grid only read.
size_t CountReplace(const MapGrid& grid, int mapWidth, int mapHeight, const ReplaceRule& rule,
                    const CellSelection* within);

} // namespace mapedit
