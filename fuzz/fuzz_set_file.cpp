// A .set file: loaded as the object set palette loads it, every set stamped
// onto a map as the Object Tile Set tool does, then saved; the saved file must
// load back to the same sets.

#include "fuzz_support.h"

#include "core/objects/object_set_file.h"
#include "core/objects/object_set_placement.h"

#include <algorithm>

using namespace mapedit;
using namespace mapedit::fuzz;

namespace {

constexpr int kOriginCol = 101, kOriginRow = 57;

MapDocument& doc() {
    static MapDocument* d = new MapDocument; // kept for the whole run: 24 MB
    return *d;
}

// Empties the cells a set can have written, so that every input starts from
// an empty map without clearing all of it.
void clearPlaced(const ObjectSet& set) {
    MapGrid& grid = doc().grid;
    for (const ObjSetCell& c : set) {
        const int64_t x = int64_t(kOriginCol) + c.x, y = int64_t(kOriginRow) + c.y;
        const int64_t tx = 2 * int64_t(kOriginCol / 2) + c.x, ty = 2 * int64_t(kOriginRow / 2) + c.y;
        if (MapGrid::inMap(int(std::clamp<int64_t>(x, -1, kMapLimit)), int(std::clamp<int64_t>(y, -1, kMapLimit))))
            grid.at(int(x), int(y)) = MapCell{};
        if (MapGrid::inMap(int(std::clamp<int64_t>(tx, -1, kMapLimit)), int(std::clamp<int64_t>(ty, -1, kMapLimit))))
            grid.at(int(tx), int(ty)) = MapCell{};
    }
}

// The list as saving and loading it again gives it: no empty slots, and no
// set without records at the end.
SetList afterRoundTrip(const SetList& list) {
    SetList kept;
    for (const SetEntry& entry : list)
        if (entry) kept.push_back(entry);
    if (!kept.empty() && kept.back()->empty()) kept.pop_back();
    return kept;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string in = ScratchFile("in.set"), out = ScratchFile("out.set");
    WriteFile(in, data, size);
    SetList list;
    if (!LoadSetFile(in, list)) Fail("an existing set file was not read");

    ToolState tools;
    EditorHost host;
    ToolContext ctx{doc(), tools, host};
    for (const SetEntry& entry : list) {
        if (!entry) continue;
        PutObjectSet(ctx, kOriginCol, kOriginRow, &*entry);
        clearPlaced(*entry);
    }

    if (!SaveSetFile(out, list)) Fail("the sets cannot be written");
    SetList again;
    if (!LoadSetFile(out, again)) Fail("the written sets cannot be read");
    if (again != afterRoundTrip(list)) Fail("the written sets read back differently");
    return 0;
}
