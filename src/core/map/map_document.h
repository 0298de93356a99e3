#pragma once
// The open map: its grid with the undo copy, its size, file name and flags.

#include "core/map/map_grid.h"

#include <string>

namespace mapedit {

struct MapDocument {
    static constexpr int32_t kNewSize = 200; // columns and rows of a new map

    MapGrid grid;
    int32_t width = kNewSize;
    int32_t height = kNewSize;
    std::string fileName;
    bool modified = false;
    bool segmentEditing = false;

    // Everything but the grid back to a new document's values.
    void resetFields() {
        width = height = kNewSize;
        fileName.clear();
        modified = segmentEditing = false;
    }
};

} // namespace mapedit
