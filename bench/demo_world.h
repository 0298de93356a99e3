#pragma once
// The map the drawing benchmarks share: 999 x 999 cells built from the demo
// libraries, every slot a big tile, every other cell a small tile, every
// fourth cell an object. The libraries come from MAPEDIT_DEMO_DIR, or are
// generated into a temporary folder with the mapedit-demo-assets program of
// this build.

#include "core/images/library_set.h"
#include "core/map/map_document.h"
#include "core/session/view_settings.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace mapedit::bench {

namespace fs = std::filesystem;

inline std::string demoFolder() {
    if (const char* env = std::getenv("MAPEDIT_DEMO_DIR")) return env;
    const fs::path dir = fs::temp_directory_path() / "mapedit_bench_demo";
    if (!fs::exists(dir / "Tiles.orb")) {
        const fs::path tool = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" / "mapedit-demo-assets";
        std::string command = "'";
        command.append(tool.string()).append("' '").append(dir.string()).append("'");
        if (std::system(command.c_str()) != 0) std::abort();
    }
    return dir.string();
}

struct World {
    LibrarySet libraries;
    MapDocument doc;
    ViewSettings view;
    World() {
        libraries.openAll(demoFolder());
        doc.width = doc.height = 999;
        const int sets = std::max(libraries.tiles().imageCount() / 50, 1);
        const int smallSets = std::max(libraries.smallTiles().imageCount() / 60, 1);
        for (int x = 0; x < 999; ++x)
            for (int y = 0; y < 999; ++y) {
                if (x % 2 == 0 && y % 2 == 0) doc.grid.setBackTile(x, y, ((x / 2 + y / 2) % sets) * 50 + (x * 7 + y * 3) % 24 + 1);
                if ((x + y) % 2 == 0) doc.grid.setMiddleTile(x, y, ((x / 8) % smallSets) * 60 + (x + y * 5) % 56 + 1);
                if (x % 2 == 0 && y % 2 == 1) {
                    const int lib = (x / 2 + y) % 8;
                    const int count = std::max(libraries.objects(lib).imageCount(), 1);
                    doc.grid.setObject(x, y, lib * kObjectMultiplier + (x * 13 + y) % count + 1);
                }
            }
    }
};

inline World& world() {
    static World w;
    return w;
}

} // namespace mapedit::bench
