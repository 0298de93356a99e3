#pragma once
// Lights and doors, one cell at a time through two small modal dialogs: the
// light dialog (a number; closing it any way stores what it holds) and the
// door dialog (core flag, door number and offset; only OK stores them).

#include "core/host/editor_host.h"
#include "core/tools/tool_context.h"

namespace mapedit {

// Shows the light dialog with `value` and returns the number in its field when
// it closes (0 for anything that is not a number).
int AskLight(EditorHost& host, int value);

// Shows the door dialog for `door` (bit 7 the core flag, bits 0-6 the number)
// and `offset`. On OK writes the answers back and returns true; otherwise
// leaves both as they were and returns false.
bool AskDoor(EditorHost& host, int& door, int& offset);

// Light Effect click: asks for the cell's light and stores it.
void SetLightAt(ToolContext& ctx, int col, int row);
// Light Effect click with Alt: like SetLightAt, but a cell without light only beeps.
void EditLightAt(ToolContext& ctx, int col, int row);
// Update Door click: asks for the cell's door data and stores it on OK.
void EditDoorAt(ToolContext& ctx, int col, int row);

} // namespace mapedit
