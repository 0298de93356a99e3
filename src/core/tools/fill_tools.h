#pragma once
// The two flood fills: the Fill tool, which replaces a connected patch of
// centre pieces (or empty slots) of one big-tile set by random centre pieces of
// the current set, and the Limit tool, which spreads a mark over the connected
// unmarked cells around a click.
//
// Both visit depth-first in the order left, up, right, down, exactly as a
// recursive visit would, but keep their path on an explicit stack: a fill over
// a whole 999 x 999 map must not depend on the size of the call stack.

#include "core/tools/tool_context.h"
#include "core/tools/tool_state.h"

#include <cstddef>
#include <cstdint>

namespace mapedit {

// FillCount at or above this refuses a visit (and lowers the count again).
inline constexpr int32_t kFillCountLimit = 65535;

// Fill tool on big tiles. col and row arrive rounded down to even numbers;
// ctx.tools.fillSourceSet holds the set of the clicked slot (-1 when empty).
void FillBigTiles(ToolContext& ctx, int col, int row);

// Limit tool: the left button spreads the background mark, the right button
// the front mark, the middle button nothing. ctx.tools.fillCount arrives at 0.
void FillMarks(ToolContext& ctx, int col, int row, const ShiftState& shift);

// FillMarks with another counter limit, so that the effect of the limit on the
// visiting order can be checked on small maps.
void FillMarksWithLimit(ToolContext& ctx, int col, int row, const ShiftState& shift, int32_t limit);

// What the last fill's explicit stack needed: its deepest point and the room
// reserved for it, in frames of kFillStackFrameBytes each. For measurements.
struct FillStackUse {
    size_t peakFrames = 0;
    size_t reservedFrames = 0;
};
inline constexpr size_t kFillStackFrameBytes = 4;
FillStackUse LastFillStackUse();

} // namespace mapedit
