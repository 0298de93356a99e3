/*
 * Writes a fixed set of sample files into one folder: five image libraries of generated pictures,
 * a map, an object-set file, a tile attribute file and a two-by-two segment project. Each writer
 * whose result is checked ends the run through Fail on failure, so a missing asset stops the
 * fuzzer at once.
 */
#include "script_assets.h"

#include "fuzz_support.h"

#include "core/images/orb_writer.h"
#include "core/map/map_file.h"
#include "core/objects/object_set_file.h"
#include "core/segments/segment_files.h"
#include "core/session/segment_project.h"

#include <memory>

namespace mapedit::fuzz {
namespace {

// Small pictures in a few colours, black among them (the transparent one).
std::vector<OrbPicture> pictures(int count, int w, int h, uint32_t seed) {
    std::vector<OrbPicture> out;
    for (int i = 0; i < count; ++i) {
        OrbPicture p{w, h, 0, 0, {}};
        // Each pixel with k % 5 == 0 is 0, so an 8 x 6 picture has 10 black pixels at 0, 5, ...,
        // 45; the others mix seed, picture and pixel index, masked to 24 bits.
        for (int k = 0; k < w * h; ++k)
            p.pixels.push_back(k % 5 == 0 ? 0u : (seed * 2654435761u + uint32_t(i) * 40503u + uint32_t(k) * 97u) & 0xFFFFFFu);
        out.push_back(std::move(p));
    }
    return out;
}

void library(const std::string& path, int count, int w, int h, uint32_t seed, OrbFormat format) {
    if (!WriteOrbLibrary(path, pictures(count, w, h, seed), format)) Fail("cannot write " + path);
}

void sampleMap(const std::string& path) {
    auto grid = std::make_unique<MapGrid>();
    // Only the 12 x 10 corner is filled and saved: big tiles on even x and y with numbers 1 to 19
    // (x + y is at most 18 there), middle tiles 1 to 60, objects 1 to 20.
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 10; ++y) {
            if (x % 2 == 0 && y % 2 == 0) grid->setBigTile(x, y, (x + y) % 100 + 1);
            if ((x + y) % 3 == 0) grid->setMiddleTile(x, y, (x * y) % 60 + 1);
            if ((x * 7 + y) % 5 == 0) grid->setObject(x, y, (x + y) % 20 + 1);
        }
    grid->at(3, 3).door = 0x81;
    grid->at(4, 4).light = 3;
    if (!SaveMapFile(path, *grid, 12, 10)) Fail("cannot write " + path);
}

void sampleSets(const std::string& path) {
    SetList sets;
    sets.push_back(ObjectSet{{0, 0, 12, 3, 2, 0, true, 0, 0, 0, 1}, {1, 0, -1, 65535 + 2, 1, 2, false, 4, 0x85, 1, 2}});
    // The empty entry leaves a gap between the two sets in the saved list.
    sets.push_back(std::nullopt);
    sets.push_back(ObjectSet{{-1, -1, 51, -1, 0, 0, false, 0, 0, 0, 3}});
    if (!SaveSetFile(path, sets)) Fail("cannot write " + path);
}

void sampleProject(const std::string& dir) {
    // Identifier "S", 2 columns, 2 rows, as "保存" writes it.
    std::string mp(kProjectFileSize, '\0');
    mp[0] = 1;
    mp[1] = 'S';
    mp[16] = 2;
    mp[20] = 2;
    WriteFile(dir + "/s.mp", mp);
    auto grid = std::make_unique<MapGrid>();
    // Big tiles on the diagonal (0,0) to (38,38) with numbers 1 to 39; all four segments are
    // written from this one grid at origin 0, 0.
    for (int x = 0; x < 40; x += 2) grid->setBigTile(x, x, x % 50 + 1);
    grid->setObject(5, 5, 3);
    for (int col = 0; col < 2; ++col)
        for (int row = 0; row < 2; ++row)
            if (!SaveSegment(*grid, 0, 0, SegmentPath(dir, SegmentName("S", col, row))))
                Fail("cannot write a segment file");
}

} // namespace

void WriteScriptAssets(const std::string& dir) {
    // Counts, sizes, seeds and formats differ, so both Rgb565 and Palette8 libraries are written.
    library(dir + "/Tiles.orb", 100, 8, 6, 1, OrbFormat::Rgb565);
    library(dir + "/SmTiles.Orb", 120, 6, 4, 2, OrbFormat::Palette8);
    library(dir + "/Objects.orb", 20, 4, 9, 3, OrbFormat::Rgb565);
    library(dir + "/Objects2.orb", 5, 7, 3, 4, OrbFormat::Palette8);
    library(dir + "/objects9.orb", 3, 2, 2, 5, OrbFormat::Rgb565);
    sampleMap(dir + "/a.map");
    sampleSets(dir + "/qor.set");
    WriteFile(dir + "/Tile.atr", "0\r\n1\r\n");
    sampleProject(dir);
}

} // namespace mapedit::fuzz
