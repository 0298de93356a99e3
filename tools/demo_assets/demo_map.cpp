/*
 * Builds demo cells from a fixed formula of world coordinates, scaled to the libraries found in a
 * folder. countsOf opens the libraries once and turns their picture counts into set and object
 * counts. fillCell maps one world cell to grid cells using those counts. WriteDemoMap fills one
 * grid and saves it as a map. WriteDemoWorld refills a single grid per segment, offsetting world
 * coordinates by the segment's position, so a map and a world of the same size hold the same
 * cells.
 */
#include "demo_map.h"

#include "core/images/library_set.h"
#include "core/map/map_file.h"
#include "core/map/map_grid.h"
#include "core/segments/project_file.h"
#include "core/segments/segment_files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace demo {
namespace {

using namespace mapedit;

// Every count defaults to at least 1, so the modulos in fillCell never divide by zero when a
// library is missing or empty.
struct Counts {
    int sets = 1, smallSets = 1;
    int objects[8] = {1, 1, 1, 1, 1, 1, 1, 1};
};

Counts countsOf(const std::string& libraryDir) {
    LibrarySet libraries;
    // A slash is appended unless the path is empty or already ends in one.
    libraries.openAll(libraryDir.empty() || libraryDir.back() == '/' ? libraryDir : libraryDir + "/");
    Counts c;
    // A big-tile set is 50 pictures and a small-tile set is 60, with the result rounded down. For
    // example, 400 big tiles give 8 sets and 30 small tiles give max(0, 1) = 1.
    c.sets = std::max(libraries.tiles().imageCount() / 50, 1);
    c.smallSets = std::max(libraries.smallTiles().imageCount() / 60, 1);
    for (int i = 0; i < 8; ++i) c.objects[i] = std::max(libraries.objects(i).imageCount(), 1);
    return c;
}

// The demo content of world cell (x, y), written into `grid` at (gx, gy).
void fillCell(MapGrid& grid, const Counts& c, int x, int y, int gx, int gy) {
    MapCell& cell = grid.at(gx, gy);
    // Rounding down to even makes each 2x2 block share one back tile. For example, x = 5, y = 3
    // gives bx = 4, by = 2, which is place (28 + 6) % 24 + 1 = 11 of set (2 + 1) % sets.
    const int bx = x & ~1, by = y & ~1;
    cell.backTile = uint16_t(((bx / 2 + by / 2) % c.sets) * 50 + (bx * 7 + by * 3) % 24 + 1);
    if ((x + y) % 2 == 0) cell.middleTile = uint16_t(((x / 8) % c.smallSets) * 60 + (x + y * 5) % 56 + 1);
    if (x % 2 == 0 && y % 2 == 1) {
        // Library 7 is left out: saving a map renumbers its objects into
        // library 6, and maps and worlds should hold the same cells.
        const int lib = (x / 2 + y) % 7;
        cell.objectLibrary = uint8_t(lib);
        // The object number wraps at the library's picture count, and the +1 keeps it from ever
        // being 0.
        cell.frontObject = uint16_t((x * 13 + y) % c.objects[lib] + 1);
    }
    // Each feature below uses a different modulus of the same hash, so marks, lights, doors and
    // animations fall on rare, mostly different cells.
    const unsigned h = unsigned(x) * 2654435761u ^ unsigned(y) * 40503u;
    if (h % 97 == 0) cell.backTile |= kMarkBit;
    if (h % 89 == 0) cell.frontObject |= kMarkBit;
    if (h % 83 == 0) cell.light = uint8_t(1 + h % 4);
    if (h % 101 == 0) cell.door = uint8_t(1 + h % 20), cell.doorOffset = uint8_t(h % 7);
    if (h % 79 == 0) cell.aniFrame = uint8_t(2 + h % 5), cell.aniTick = uint8_t(h % 9);
}

} // namespace

bool WriteDemoMap(const std::string& libraryDir, const std::string& mapPath, int width, int height) {
    const Counts c = countsOf(libraryDir);
    auto grid = std::make_unique<MapGrid>();
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) fillCell(*grid, c, x, y, x, y);
    const FileResult r = SaveMapFile(mapPath, *grid, width, height);
    if (!r) std::fprintf(stderr, "%s\n", r.reason.c_str());
    return r.ok;
}

bool WriteDemoWorld(const std::string& libraryDir, const std::string& projectPath, int cols, int rows) {
    const Counts c = countsOf(libraryDir);
    FileResult r = WriteProjectFile(projectPath, {"W", cols, rows});
    const std::string folder = std::filesystem::path(projectPath).parent_path().string();
    auto grid = std::make_unique<MapGrid>();
    // Testing r in both loop conditions stops at the first failure; a failed project file writes
    // no segment at all.
    for (int row = 0; r && row < rows; ++row)
        for (int col = 0; r && col < cols; ++col) {
            for (int x = 0; x < kSegmentCells; ++x)
                for (int y = 0; y < kSegmentCells; ++y) {
                    // The grid is reused for every segment, so each cell is cleared before
                    // fillCell sets only some of its fields.
                    grid->at(x, y) = MapCell{};
                    fillCell(*grid, c, col * kSegmentCells + x, row * kSegmentCells + y, x, y);
                }
            // An empty parent folder, as for a bare file name, becomes the current folder.
            r = SaveSegment(*grid, 0, 0, SegmentPath(folder.empty() ? "." : folder, SegmentName("W", col, row)));
        }
    if (!r) std::fprintf(stderr, "%s\n", r.reason.c_str());
    return r.ok;
}

} // namespace demo
