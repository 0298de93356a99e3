#pragma once
// Delete and select-same on the grid: clearing the chosen layers of the
// selected cells, and finding every cell of the map that holds the value of
// one cell's first filled layer.

#include "core/regions/cell_selection.h"
#include "core/regions/region_layers.h"

#include <optional>
#include <utility>

namespace mapedit {

// Sets every field of `layers` to 0 in every selected cell; returns the box
// of the cells whose bytes changed.
CellBox ClearLayers(MapGrid& grid, const CellSelection& selection, LayerSet layers);

// What select-same looks for: the bits of one layer's value and the value.
struct SameValue {
    RegionLayer layer = RegionLayer::Background;
    CellBits mask;
    CellBits value;
    bool matches(const MapCell& cell) const { return (CellBits::of(cell) & mask) == value; }
};

// The order in which select-same tries the chosen layers (marks have no value).
inline constexpr RegionLayer kSameOrder[] = {RegionLayer::Background, RegionLayer::Middle,
                                             RegionLayer::Objects, RegionLayer::Lights,
                                             RegionLayer::Doors};

// The value of the first layer of kSameOrder that is in `layers` and filled
// at (x, y); nothing when (x, y) is outside the map or no such layer is filled.
std::optional<SameValue> SameValueAt(const MapGrid& grid, int mapWidth, int mapHeight, int x, int y,
                                     LayerSet layers);

// Every cell of the map that holds `same` joins `selection`.
void AddSameCells(const MapGrid& grid, int mapWidth, int mapHeight, const SameValue& same,
                  CellSelection& selection);

// The next cell of the map holding `same` after (x, y) in reading order (left
// to right, then the next row), going round to the top; (x, y) itself comes
// last. Nothing when no cell holds it.
std::optional<std::pair<int, int>> FindNextSame(const MapGrid& grid, int mapWidth, int mapHeight,
                                                const SameValue& same, int x, int y);

} // namespace mapedit
