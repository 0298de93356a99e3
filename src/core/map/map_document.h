#pragma once
// The open map: its grid with the undo copy, its size, file name and flags.

#include "core/map/map_grid.h"

#include <string>

namespace mapedit {

struct MapDocument {
    MapGrid grid;
    int32_t width = 200;
    int32_t height = 200;
    std::string fileName;
    bool modified = false;
    bool segmentEditing = false;
};

} // namespace mapedit
