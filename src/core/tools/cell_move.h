#pragma once
// Cell Move: two bulk operations on the object word of every cell, selected by
// picture number whatever the object library. "Insert" moves the objects down
// a few rows in their column, "Delete" removes them. Each takes its own undo
// snapshot when it runs; neither redraws nor marks the map modified.

#include "core/map/map_grid.h"

#include <string>

namespace mapedit {

// "Insert": picture index from pictureText (nothing without one), rows to move
// from offsetText (0 when empty or not a number; 10 or more does nothing).
// Scans columns 0..990, each from row 990 up to row 0, so an object moved down
// is not met again, while a negative offset moves objects up row by row and
// off the top. Returns true when it ran (and took its snapshot).
bool CellMoveInsert(MapGrid& grid, const std::string& pictureText, const std::string& offsetText);

// "Delete": removes every object of the picture index in pictureText from
// columns and rows 0..999; front marks stay. Returns true when it ran.
bool CellMoveDelete(MapGrid& grid, const std::string& pictureText);

} // namespace mapedit
