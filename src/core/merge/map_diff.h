#pragma once
// The cell-level difference of two maps or segments: the sizes, and every
// cell whose stored fields differ, with the layers that differ. Cells outside
// one side's size count as empty there, so growing or shrinking a map shows
// as the cells it added or dropped.

#include "core/segments/file_cells.h"
#include "core/segments/map_cells_stream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mapedit {

struct CellChange {
    int x = 0, y = 0;
    uint8_t layers = 0; // one bit per RegionLayer
    MapCell before{};
    MapCell after{};
};

struct MapDiff {
    int widthA = 0, heightA = 0, widthB = 0, heightB = 0;
    std::vector<CellChange> changes; // column by column
    bool sizeChanged() const { return widthA != widthB || heightA != heightB; }
    bool equal() const { return !sizeChanged() && changes.empty(); }
};

MapDiff DiffCells(const FileCells& a, const FileCells& b);
// The same of two opened map files, read side by side a block of columns at
// a time: only the columns that differ are looked at cell by cell.
FileResult DiffMapStreams(MapCellsStream& a, MapCellsStream& b, MapDiff& diff);

// Cells at most this far apart share a rectangle of the text report.
inline constexpr int kDiffGroupGap = 1;

// The text report: the size change first, then per layer (table order) one
// line per group of changed cells, "objects 40,12–47,15: 9 cells", then a
// summary line. Every line starts with `prefix`. Nothing when equal.
std::string DiffText(const MapDiff& diff, const std::string& prefix = {});
// The summary alone: "12 cells differ (background 3, objects 9)".
std::string DiffSummary(const MapDiff& diff);

// One JSON object: "sizeA", "sizeB" and every changed cell with the layers
// that differ and all its fields before and after.
std::string DiffJson(const MapDiff& diff);

} // namespace mapedit
