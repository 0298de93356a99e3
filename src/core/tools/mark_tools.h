#pragma once
// The Attrib tool: a brush that sets or clears the background mark or the
// front mark on one cell, or on a 5 x 5 square with Shift.

#include "core/tools/tool_context.h"
#include "core/tools/tool_state.h"

namespace mapedit {

// which: 0 background mark, 1 front mark, 2 nothing. Ctrl clears instead of
// setting. Only cells in 0..998 are touched, whatever the map's size. True
// when at least one mark changed.
bool PaintMarks(ToolContext& ctx, int col, int row, int which, const ShiftState& shift);

} // namespace mapedit
