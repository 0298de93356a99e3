#pragma once
// A map file whose every cell holds the same big tile, for tests that open
// and replace maps.

#include "core/map/map_file.h"

#include <memory>
#include <string>

namespace mapedit::test {

inline bool WriteFilledMap(const std::string& path, int w, int h, uint16_t tile) {
    auto grid = std::make_unique<MapGrid>();
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) grid->at(x, y).backTile = tile;
    return bool(SaveMapFile(path, *grid, w, h));
}

} // namespace mapedit::test
