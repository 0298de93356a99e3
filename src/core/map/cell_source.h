#pragma once
// Read access to the cells of a whole map for the jobs that walk it row band
// by row band (the overview export): an open map grid, the cells of a map
// file, or a world of segment files that is never held whole.

#include "core/map/map_cell.h"

namespace mapedit {

class CellSource {
public:
    virtual ~CellSource() = default;

    // Size in cells.
    virtual int width() const = 0;
    virtual int height() const = 0;

    // Makes rows first..last readable through cell(); rows outside that
    // range may be dropped. The caller asks for one band at a time.
    virtual void keepRows(int first, int last) = 0;

    // The cell at (x, y) of a kept row, or null when the cell holds nothing
    // the editor would read (outside the map, or beyond row and column 998 of
    // a single map, which the editor never draws).
    virtual const MapCell* cell(int x, int y) const = 0;
};

} // namespace mapedit
