#pragma once
// What a tool works on: the map, the tool state and the host for redraws,
// beeps and dialogs. The session builds one per dispatched call.

#include "core/host/editor_host.h"
#include "core/map/map_document.h"
#include "core/tools/tool_state.h"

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
