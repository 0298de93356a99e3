// A .map file of either variant: loaded as "Open" and as "Open Old Format"
// load it, then saved again. What was saved must be exactly the map loaded.

#include "fuzz_support.h"

#include "core/map/map_file.h"

#include <cstring>

using namespace mapedit;
using namespace mapedit::fuzz;

namespace {

MapGrid& grid() {
    static MapGrid* g = new MapGrid; // kept for the whole run: 24 MB
    return *g;
}

// The saved file is the header and the map's columns exactly as they lie in
// the grid (after the library-7 renumbering, which the save does in the grid).
void checkSaved(const std::string& path, int w, int h) {
    const std::vector<uint8_t> bytes = ReadFile(path);
    const size_t columnBytes = size_t(h) * sizeof(MapCell);
    if (bytes.size() != kMapHeaderSize + size_t(w) * columnBytes) Fail("the saved map has the wrong length");
    unsigned char header[kMapHeaderSize];
    BuildMapHeader(header, w, h);
    if (std::memcmp(bytes.data(), header, kMapHeaderSize) != 0) Fail("the saved map has another header");
    for (int x = 0; x < w; ++x)
        if (std::memcmp(bytes.data() + kMapHeaderSize + size_t(x) * columnBytes, grid().column(x), columnBytes) != 0)
            Fail("the saved map holds other cells");
}

} // namespace

// Every load clears both grids whatever the size; saving and checking cost
// what the map holds. Maps of more cells than this are left out so that one
// input stays cheap: they take no other path through the reader and writer.
constexpr int64_t kMaxCells = 65536;

int headerNumber(const uint8_t* data, size_t size, size_t at) {
    return (at < size ? data[at] : 0) | (at + 1 < size ? data[at + 1] : 0) << 8;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int64_t cells = int64_t(headerNumber(data, size, 0)) * headerNumber(data, size, 2);
    if (cells > kMaxCells && headerNumber(data, size, 0) <= kGridSize && headerNumber(data, size, 2) <= kGridSize)
        return -1;
    static const std::string in = ScratchFile("in.map"), out = ScratchFile("out.map");
    WriteFile(in, data, size);
    int w = 0, h = 0;
    if (!LoadMapFile(in, grid(), w, h)) return 0;
    // "Open Old Format" is the same load followed by the conversion.
    for (bool old : {false, true}) {
        if (old) ConvertOldCells(grid(), w, h);
        if (!SaveMapFile(out, grid(), w, h)) Fail("a loaded map cannot be saved");
        checkSaved(out, w, h);
    }
    return 0;
}
