// Cells from the system clipboard: bytes that another window (or anything
// else) put there under the editor's MIME type. What the reader accepts must
// write back to the same bytes (the layers' bits only), keep its promises
// (runs in the grid, in order, inside the box) and paste onto a map.

#include "fuzz_support.h"

#include "core/regions/clipboard_bytes.h"

#include <memory>
#include <string>

using namespace mapedit;
using namespace mapedit::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::unique_ptr<MapGrid> grid = std::make_unique<MapGrid>();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Clipboard clip;
    std::vector<std::string> names;
    if (!ClipboardFromBytes(bytes, clip, names)) {
        if (!clip.empty() || !names.empty()) Fail("a refused clipboard changed what it was given");
        return 0;
    }
    if (clip.empty()) Fail("an accepted clipboard holds no cells");
    size_t cells = 0;
    for (const CellRun& r : clip.runs) {
        if (r.x < clip.box.left || r.x >= clip.box.right || r.y < clip.box.top || r.y + r.length > clip.box.bottom)
            Fail("a run outside the box");
        cells += size_t(r.length);
    }
    if (cells != clip.cells.size()) Fail("runs and cells disagree");
    const CellBits fields = clip.layers.fields();
    for (const MapCell& c : clip.cells)
        if (!(CellBits::of(c) & ~fields).zero()) Fail("bits outside the layers");

    Clipboard again;
    std::vector<std::string> namesAgain;
    if (!ClipboardFromBytes(ClipboardToBytes(clip, names), again, namesAgain)) Fail("the written clipboard is refused");
    if (again.runs != clip.runs || namesAgain != names || !(again.box == clip.box)) Fail("the written clipboard differs");

    // Pasting anywhere stays in the map; the targets are the cells it kept.
    CellSelection targets;
    const int at = int(size % 300) - 100;
    PasteCells(*grid, 120, 90, clip, at, -at, size % 2 == 0, targets);
    if (!targets.empty() && (targets.bounds().right > 120 || targets.bounds().bottom > 90))
        Fail("a paste reached outside the map");
    if (targets.count() > clip.cells.size()) Fail("more targets than cells");
    return 0;
}
