#pragma once
// Big tiles (2 x 2 cells, stored in the slot's top-left "anchor" cell): the
// Area tool, which paints a 4 x 4-cell block of the current tile set and then
// picks edge, joint and corner pieces around it so the patch gets a closed
// border, and the Block tool, which puts one picture into one slot as it is.
//
// A tile set is 50 consecutive pictures; the place within the set says what a
// piece is:
//   0-4   centre variants          10-13 diagonal joints (TL, TR, BL, BR)
//   5-8   outer corners (TL, TR, BL, BR)
//   15/16 top edge, 17/18 bottom edge, 20/22 left edge, 21/23 right edge
// Slot neighbours are two cells away: L (a-2, b), U (a, b-2), R (a+2, b),
// D (a, b+2).

#include "core/tools/tool_context.h"
#include "core/tools/tool_state.h"

namespace mapedit {

inline constexpr int kBigTileSetSize = 50;

// How strongly a piece holds its slot against ring and corner pieces, and
// whether it counts as ground when deciding on a centre piece.
int PiecePriority(int place);

// Writes place `place` of tile set `set` into the anchor cell (a, b), keeping
// its background mark, and redraws the slot's 2 x 2 cells.
void PutPiece(ToolContext& ctx, int a, int b, int set, int place);

// True when (a, b) holds a piece of `set` at least as strong as `place`.
bool KeepsPiece(const MapGrid& grid, int a, int b, int set, int place);

// PutPiece unless the slot keeps what it has.
void PutPieceIfHigher(ToolContext& ctx, int a, int b, int set, int place);

// Area tool; col and row arrive rounded down to multiples of 4.
void PaintBigArea(ToolContext& ctx, int col, int row);

// Block tool: the tile detail palette's picture into the slot holding
// (col, row); Alt clears the slot instead.
void PutBigTile(ToolContext& ctx, int col, int row, const ShiftState& shift);

} // namespace mapedit
