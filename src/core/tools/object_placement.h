#pragma once
// The Object tool: puts the object browser's picture on a cell, or removes
// the cell's object with Alt.

#include "core/tools/tool_context.h"
#include "core/tools/tool_state.h"

namespace mapedit {

// `selectedObjectNumber` is the browser's current object number (-1: none).
// Ctrl flips bit 15 of the object number, which for pictures of the first
// library toggles the front mark together with placing the picture.
void PutObjectAt(ToolContext& ctx, int col, int row, const ShiftState& shift,
                 int selectedObjectNumber);

} // namespace mapedit
