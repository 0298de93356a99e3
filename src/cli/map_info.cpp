/*
 * Loads a map file whole and prints its size, its title and counts of filled cells per layer, with
 * objects also counted per library.
 */
#include "map_info.h"

#include "core/map/map_file.h"

#include <map>
#include <memory>
#include <ostream>

namespace mapedit::cli {

int RunInfo(const std::string& path, std::ostream& out, std::ostream& err) {
    auto grid = std::make_unique<MapGrid>();
    int width = 0, height = 0;
    FileResult loaded = LoadMapFile(path, *grid, width, height);
    if (!loaded) {
        err << loaded.reason << "\n";
        return 1;
    }
    MapHeader header;
    // The header read's result is not tested; the title printed is whatever header holds
    // afterwards.
    ReadMapHeader(path, header);
    long background = 0, middle = 0, backMarks = 0, frontMarks = 0, lights = 0, doors = 0;
    std::map<int, long> objects;
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            const MapCell& c = grid->at(x, y);
            // Only the index bits count as a tile or object, so a cell with just its mark bit set
            // counts as a mark but not as a tile.
            background += (c.backTile & kIndexMask) != 0;
            middle += c.middleTile != 0;
            // std::map keeps the libraries in ascending number order for the listing below.
            if ((c.frontObject & kIndexMask) != 0) ++objects[c.objectLibrary];
            backMarks += (c.backTile & kMarkBit) != 0;
            frontMarks += (c.frontObject & kMarkBit) != 0;
            lights += c.light != 0;
            doors += c.door != 0;
        }
    out << "width: " << width << "\nheight: " << height << "\ntitle: " << header.title
        << "\nbackground tiles: " << background << "\nmiddle tiles: " << middle << "\n";
    long objectTotal = 0;
    for (const auto& [lib, n] : objects) objectTotal += n;
    out << "objects: " << objectTotal << "\n";
    for (const auto& [lib, n] : objects) out << "  library " << lib << ": " << n << "\n";
    out << "background marks: " << backMarks << "\nfront marks: " << frontMarks
        << "\nlights: " << lights << "\ndoors: " << doors << "\n";
    return 0;
}

} // namespace mapedit::cli
