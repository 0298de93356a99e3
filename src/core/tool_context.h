#pragma once
// What a tool works on: the map, the tool state and the host for redraws,
// beeps and dialogs. The session builds one per dispatched call.

#include "editor_host.h"
#include "map_document.h"
#include "tool_state.h"

namespace mapedit {

struct ToolContext {
    MapDocument& doc;
    ToolState& tools;
    EditorHost& host;
    // The picture under the tile detail palette's current cell, or -1.
    int selectedTile = -1;

    MapGrid& grid() { return doc.grid; }
};

} // namespace mapedit
