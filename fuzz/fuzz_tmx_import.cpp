// A TMX map for import-tmx: the input holds a .tsx tileset and the .tmx map
// (see SplitInput); every tileset file the map names reads as that tileset.
// The map is read with the XML reader and built into a grid as import-tmx
// builds it, with and without --strict.
//
// What the import promises: nothing outside the map's size is written; a
// strict build succeeds exactly when the lenient one warned of nothing, and
// then both give the same cells.

#include "fuzz_support.h"

#include "core/images/library_set.h"
#include "core/map/map_grid.h"
#include "render/tmx_import.h"
#include "render/tmx_reader.h"

#include <cstring>
#include <memory>

using namespace mapedit;
using namespace mapedit::fuzz;

namespace {

// The libraries by name only: none of their files exists.
LibrarySet& libraries() {
    static LibrarySet set = [] {
        LibrarySet s;
        s.openAll(ScratchFile("no-libraries"));
        return s;
    }();
    return set;
}

void clear(MapGrid& grid, int width, int height) {
    for (int x = 0; x < std::min(width + 2, kGridSize); ++x)
        std::memset(static_cast<void*>(grid.column(x)), 0, sizeof(MapCell) * size_t(std::min(height + 2, kGridSize)));
}

bool emptyBeyond(const MapGrid& grid, int width, int height) {
    const MapCell zero{};
    for (int x = 0; x < std::min(width + 2, kGridSize); ++x)
        for (int y = 0; y < std::min(height + 2, kGridSize); ++y)
            if ((x >= width || y >= height) && std::memcmp(&grid.at(x, y), &zero, sizeof zero) != 0) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto lenient = std::make_unique<MapGrid>();
    static auto strict = std::make_unique<MapGrid>();
    const TwoFiles files = SplitInput(data, size);
    const std::string tsx(files.first), tmx(files.second);
    const TmxFileLoader load = [&](const std::string&, std::string& bytes) {
        bytes = tsx;
        return FileResult::success();
    };
    TmxDocument doc;
    if (!ReadTmxBytes(tmx, "fuzz/map.tmx", load, doc)) return 0;
    if (doc.width < 1 || doc.height < 1 || doc.width > kMapLimit || doc.height > kMapLimit)
        Fail("the reader let a map of " + std::to_string(doc.width) + " x " + std::to_string(doc.height) + " through");
    int w = 0, h = 0, sw = 0, sh = 0;
    std::vector<std::string> warnings, strictWarnings;
    const FileResult built = BuildMapFromTmx(doc, {"map.tmx", &libraries(), false}, *lenient, w, h, warnings);
    const FileResult strictBuilt =
        BuildMapFromTmx(doc, {"map.tmx", &libraries(), true}, *strict, sw, sh, strictWarnings);
    if (built) {
        if (w != doc.width || h != doc.height) Fail("the built map has another size than the document");
        if (!emptyBeyond(*lenient, w, h)) Fail("a cell outside the map was written");
        if (bool(strictBuilt) != warnings.empty()) Fail("--strict disagrees with the warnings");
        if (strictBuilt)
            for (int x = 0; x < w; ++x)
                if (std::memcmp(lenient->column(x), strict->column(x), sizeof(MapCell) * size_t(h)) != 0)
                    Fail("--strict built other cells");
    } else if (strictBuilt) {
        Fail("--strict accepted a map the lenient import refused");
    }
    clear(*lenient, doc.width, doc.height);
    clear(*strict, doc.width, doc.height);
    return 0;
}
