#pragma once
// Small (middle) tiles: the Area tool puts a random centre piece of the
// current small-tile set at a cell and then rewrites the cells around it,
// pass by pass, until the painted region has a closed border of edge, corner
// and inner-corner pieces.
//
// A small-tile set is 60 consecutive pictures. A cell's kind is what its
// piece is within the current set:
//   0 centre (places 0-7)
//   1 top edge, 2 top-right corner, 3 right edge, 4 bottom-right corner,
//   5 bottom edge, 6 bottom-left corner, 7 left edge, 8 top-left corner
//   9..12 inner corners (region above-right, below-right, below-left,
//         above-left)
//   13 places 56-59, never chosen but part of the set
//   -1 empty, another set's piece, or outside the map
// Kind k >= 1 covers places 8 + 4(k-1) .. 8 + 4(k-1) + 3.

#include "core/tools/tool_context.h"

namespace mapedit {

inline constexpr int kSmallTileSetSize = 60;

// Kind of the piece at (x, y) within small-tile set `set`.
int SmallKind(const MapGrid& grid, int set, int x, int y);

// Stored MiddleTile value of a fresh random variant of kind k (k <= 0: centre).
int SmallPiece(int set, int k);

// The tool: paints (x, y) with the current small-tile set.
void PaintSmallArea(ToolContext& ctx, int x, int y);

} // namespace mapedit
