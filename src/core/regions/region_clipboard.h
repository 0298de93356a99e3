#pragma once
// The clipboard of region commands: the selected cells with the chosen
// layers' fields, kept as runs of cells down each column (so a whole map
// costs one run per column and its cells one after the other), the layers
// and the bounding box whose left column and top row (BX, BY) the paste's
// parity rule is measured from.

#include "core/regions/cell_selection.h"
#include "core/regions/region_layers.h"

#include <cstdint>
#include <vector>

namespace mapedit {

// Rows y..y + length - 1 of column x.
struct CellRun {
    int32_t x = 0, y = 0, length = 0;
    bool operator==(const CellRun&) const = default;
};

struct Clipboard {
    LayerSet layers;
    CellBox box;                // the copied cells' bounding box: BX = box.left, BY = box.top
    std::vector<CellRun> runs;  // column by column, top to bottom, in grid coordinates
    std::vector<MapCell> cells; // the layers' fields (other bits 0), in the order of the runs

    bool empty() const { return cells.empty(); }
    // Calls f(x, y, cell) for every cell, in the order of the runs.
    template <class F>
    void forEachCell(F&& f) const {
        size_t i = 0;
        for (const CellRun& run : runs)
            for (int32_t k = 0; k < run.length; ++k, ++i) f(run.x, run.y + k, cells[i]);
    }
};

// The selected cells of the grid with the fields of `layers`.
Clipboard CopyCells(const MapGrid& grid, const CellSelection& selection, LayerSet layers);
// The same into a clipboard whose memory is reused: a copy of a whole map
// then costs about a memcpy of its cells.
void CopyCellsInto(const MapGrid& grid, const CellSelection& selection, LayerSet layers, Clipboard& clip);

// Where a paste asked for at (x, y) puts the clipboard's top-left corner:
// with background among its layers, one column (row) lower when x - BX
// (y - BY) is odd, so that every cell keeps the parity of its column and row.
struct PastePoint {
    int64_t x = 0, y = 0;
};
PastePoint PasteOrigin(const Clipboard& clip, int x, int y);

struct PasteResult {
    bool anyInMap = false; // some target cell lies in the map
    CellBox changed;       // the cells whose bytes changed
    // Per column written, the stretch from its first to its last changed
    // cell (x, first row, length), by column then row: every cell the paste
    // changed lies in one, so the History files the paste without
    // comparing the map.
    std::vector<CellRun> stretches;
};

// Writes every clipboard cell (BX + i, BY + j) to (X + i, Y + j), (X, Y) the
// paste origin, where that cell is in the map of mapWidth x mapHeight: every
// clipboard layer, or with `skipEmpty` the layers filled in the clipboard
// cell. `targets` becomes the target cells in the map.
PasteResult PasteCells(MapGrid& grid, int mapWidth, int mapHeight, const Clipboard& clip, int x, int y,
                       bool skipEmpty, CellSelection& targets);

} // namespace mapedit
