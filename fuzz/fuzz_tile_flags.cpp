// "Tile.atr": read as the "Tile" palette reads it at start, grown and
// toggled as the palette does, then written and read back.

#include "fuzz_support.h"

#include "core/session/tile_flags.h"

#include <filesystem>

using namespace mapedit;
using namespace mapedit::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = ScratchFile("flags"), saved = ScratchFile("saved");
    // Both folders are made once per process; the result is not needed.
    static const bool made = std::filesystem::create_directories(folder) &&
                             std::filesystem::create_directories(saved);
    (void)made;
    WriteFile(folder + "/" + kTileFlagsReadName, data, size);

    TileFlags flags;
    if (!flags.loadSetFlags(folder)) Fail("an existing flag file was not read");
    // Every loaded flag must be 0 or 1.
    for (int set = 0; set < flags.count(); ++set)
        if (flags.entries()[size_t(set)] > 1) Fail("a flag is neither 0 nor 1");
    // The input length picks a set count from 0 to 63; 100 bytes gives 36.
    flags.growForSetCount(int(size % 64));
    flags.flip(0);
    flags.flip(flags.count() - 1);
    if (!flags.saveSetFlags(saved)) Fail("the flags cannot be written");

    TileFlags again;
    if (!again.loadSetFlags(saved)) Fail("the written flags are not found");
    // Writing and reading again must give exactly the flags held after growing and flipping.
    if (again.entries() != flags.entries()) Fail("the written flags read back differently");
    return 0;
}
