#pragma once
// The Object Tile Set tool: stamps an object set onto the map with its origin
// at the clicked cell, refusing with a beep when one of its objects would land
// on a cell that already holds an object.

#include "core/objects/object_set.h"
#include "core/tools/tool_context.h"

namespace mapedit {

// True inside 0..998 when the cell's object picture bits (not the library,
// not the front mark) are set.
bool HasObject(const MapGrid& grid, int x, int y);

// Places `set` (none: nothing happens) at (col, row). Big tiles go to the
// even-aligned origin of the clicked 2 x 2 slot; everything else to
// (col + X, row + Y). Records with a negative target are skipped and every
// write outside 0..998 is dropped.
void PutObjectSet(ToolContext& ctx, int col, int row, const ObjectSet* set);

} // namespace mapedit
