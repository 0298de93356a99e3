// The clipboard's bytes for the system clipboard: a round trip keeps cells,
// layers, box and library names; anything else is refused without touching
// the clipboard.

#include "cell_text.h"
#include "core/regions/clipboard_bytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace mapedit;

namespace {

// An 8x8 grid of identical cells with two disjoint boxes selected: 2 columns of 3 rows plus one
// cell, 7 cells in all. The copy holds only the middle and marks layers.
Clipboard sample() {
    auto grid = std::make_unique<MapGrid>();
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) grid->at(x, y) = test::CellOf("32773 6 32775 8 9 1 2 3 4");
    CellSelection sel;
    sel.apply({1, 2, 3, 5}, SelectOp::Set);
    sel.apply({6, 0, 7, 1}, SelectOp::Add);
    LayerSet layers = LayerSet::of(RegionLayer::Middle);
    layers.add(RegionLayer::Marks);
    return CopyCells(*grid, sel, layers);
}

TEST(ClipboardBytes, RoundTrip) {
    const Clipboard clip = sample();
    // The library names travel with the bytes and must come back in the same order.
    const std::vector<std::string> names{"Tiles.orb", "SmTiles.Orb", "Objects.orb"};
    const std::string bytes = ClipboardToBytes(clip, names);
    Clipboard back;
    std::vector<std::string> namesBack;
    ASSERT_TRUE(ClipboardFromBytes(bytes, back, namesBack));
    EXPECT_EQ(back.layers, clip.layers);
    EXPECT_EQ(back.box, clip.box);
    EXPECT_EQ(back.runs, clip.runs);
    ASSERT_EQ(back.cells.size(), clip.cells.size());
    for (size_t i = 0; i < back.cells.size(); ++i) EXPECT_EQ(test::Fields(back.cells[i]), test::Fields(clip.cells[i]));
    EXPECT_EQ(namesBack, names);
}

TEST(ClipboardBytes, EveryCutShortCopyIsRefused) {
    const std::string bytes = ClipboardToBytes(sample(), {"Tiles.orb"});
    // Every proper prefix, the empty one included, must be refused and leave the passed clipboard
    // and names as they were.
    for (size_t n = 0; n < bytes.size(); ++n) {
        Clipboard clip = sample();
        std::vector<std::string> names{"mine"};
        EXPECT_FALSE(ClipboardFromBytes(bytes.substr(0, n), clip, names)) << n;
        EXPECT_EQ(clip.runs, sample().runs);
        EXPECT_EQ(names, std::vector<std::string>{"mine"});
    }
    Clipboard clip;
    std::vector<std::string> names;
    EXPECT_FALSE(ClipboardFromBytes(bytes + "x", clip, names)) << "bytes after the cells";
}

// Copies whose fields contradict each other.
TEST(ClipboardBytes, InconsistentCopiesAreRefused) {
    const std::string good = ClipboardToBytes(sample(), {});
    // Offsets into a valid copy as this test lays it out. Each case takes a fresh copy of good and
    // overwrites a few bytes, so the cases do not affect one another.
    const size_t layersAt = 16, boxAt = 17, runsAt = 17 + 16 + 2 + 4;
    auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        std::string b = good;
        size_t i = at;
        for (uint8_t v : bytes) b[i++] = char(v);
        return b;
    };
    const std::pair<const char*, std::string> cases[] = {
        {"another magic", with(0, {'M'})},
        {"no layers", with(layersAt, {0})},
        {"an unknown layer bit", with(layersAt, {0x40 | 0x02})},
        {"a box that is not the cells' bounds", with(boxAt, {0})},
        {"a run outside the grid", with(runsAt, {0xF3, 0x03, 0, 0})},
        {"a run of no cells", with(runsAt + 8, {0, 0, 0, 0})},
        {"runs out of order", with(runsAt + 12, {0})},
    };
    for (const auto& [what, bytes] : cases) {
        Clipboard clip;
        std::vector<std::string> names;
        EXPECT_FALSE(ClipboardFromBytes(bytes, clip, names)) << what;
        // A refused copy leaves the output clipboard as empty as it was passed in.
        EXPECT_TRUE(clip.empty()) << what;
    }
}

// Cell bytes are read back through the copy's layer set, so a field outside middle and marks comes
// back 0 even when its byte holds another value.
TEST(ClipboardBytes, BitsOutsideTheLayersAreDropped) {
    Clipboard clip = sample();
    std::string bytes = ClipboardToBytes(clip, {});
    // The last cell's light byte, which the layers (middle, marks) do not hold.
    bytes[bytes.size() - 1] = 7;
    Clipboard back;
    std::vector<std::string> names;
    ASSERT_TRUE(ClipboardFromBytes(bytes, back, names));
    EXPECT_EQ(back.cells.back().light, 0);
}

} // namespace
