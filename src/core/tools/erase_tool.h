#pragma once
// The Erase tool: removes the object (or, with Alt, the middle tile), the
// animation and the door data from one cell or a square of cells.

#include "core/tools/tool_context.h"
#include "core/tools/tool_state.h"

namespace mapedit {

// One cell; Ctrl a 3 x 3 square that also loses its background marks; Shift a
// 21 x 21 square (Shift wins over Ctrl for the size). Without Alt the whole
// object word goes, front mark included. The object library byte, the light
// and the background tile stay. Only cells in 0..998 are touched. True when
// at least one cell changed.
bool EraseCells(ToolContext& ctx, int col, int row, const ShiftState& shift);

} // namespace mapedit
