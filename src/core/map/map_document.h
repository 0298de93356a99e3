#pragma once
// The open map: its grid with the undo copy, its size, file name and flags.

#include "core/map/file_stamp.h"
#include "core/map/map_grid.h"

#include <string>

namespace mapedit {

struct MapDocument {
    static constexpr int32_t kNewSize = 200; // columns and rows of a new map

    MapGrid grid;
    int32_t width = kNewSize;
    int32_t height = kNewSize;
    std::string fileName;
    // The file as the map was read from it or saved into it, so that a
    // change by another program can be told.
    FileStamp fileStamp;
    bool modified = false;
    bool segmentEditing = false;

    // Everything but the grid back to a new document's values.
    void resetFields() {
        width = height = kNewSize;
        fileName.clear();
        fileStamp = {};
        modified = segmentEditing = false;
    }
};

} // namespace mapedit
