// Copy and paste on a grid: only the chosen layers travel, the parity rule
// keeps big tiles on even cells, clipping to the map, skip-empty per layer,
// and the selection the paste leaves.

#include "cell_text.h"
#include "core/regions/region_clipboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace mapedit;

namespace {

using test::CellOf;
const auto fields = test::Fields;

// A cell whose every field is filled and tells its place.
MapCell tagged(int x, int y) {
    const uint16_t t = uint16_t(x * 100 + y + 1);
    return MapCell{uint16_t(kMarkBit | t), uint16_t(t + 1), uint16_t(kMarkBit | t), 3, 4, 5, 6, 7, 8};
}

struct Grid {
    std::unique_ptr<MapGrid> grid = std::make_unique<MapGrid>();
    MapGrid& operator*() { return *grid; }
    void fill(const CellBox& b) {
        for (int x = b.left; x < b.right; ++x)
            for (int y = b.top; y < b.bottom; ++y) grid->at(x, y) = tagged(x, y);
    }
};

TEST(RegionClipboard, CopyKeepsTheSelectedCellsChosenFieldsOnly) {
    Grid g;
    g.fill({0, 0, 10, 10});
    CellSelection sel;
    sel.apply({3, 2, 5, 4}, SelectOp::Set);
    sel.apply({6, 7, 7, 8}, SelectOp::Add);
    LayerSet layers;
    layers.add(RegionLayer::Middle);
    layers.add(RegionLayer::Doors);
    const Clipboard clip = CopyCells(*g, sel, layers);
    EXPECT_EQ(clip.box, (CellBox{3, 2, 7, 8}));
    const std::vector<CellRun> runs{{3, 2, 2}, {4, 2, 2}, {6, 7, 1}};
    EXPECT_EQ(clip.runs, runs);
    ASSERT_EQ(clip.cells.size(), 5u);
    EXPECT_EQ(fields(clip.cells[0]), "0 304 0 3 4 0 0 0 0");
    EXPECT_EQ(fields(clip.cells[4]), "0 609 0 3 4 0 0 0 0");
    // All layers: the cells as they are.
    const Clipboard whole = CopyCells(*g, sel, LayerSet::all());
    EXPECT_EQ(fields(whole.cells[1]), fields(tagged(3, 3)));
}

// The origin a paste at (x, y) uses, for a clipboard whose box starts at
// (bx, by): lowered by one where the distance is odd, with background only.
struct ParityCase {
    bool background;
    int bx, by, x, y;
    int64_t ox, oy;
};

const ParityCase kParityCases[] = {
    {true, 2, 4, 10, 10, 10, 10},  {true, 2, 4, 11, 10, 10, 10}, {true, 2, 4, 10, 13, 10, 12},
    {true, 3, 5, 10, 10, 9, 9},    {true, 3, 5, 11, 11, 11, 11}, {true, 3, 4, 0, 0, -1, 0},
    {true, 0, 0, -3, -1, -4, -2},  {false, 3, 5, 10, 10, 10, 10}, {false, 2, 4, 11, 13, 11, 13},
    {true, 1, 0, INT32_MIN, 0, int64_t(INT32_MIN) - 1, 0},
};

TEST(RegionClipboard, PasteOriginKeepsEveryCellsParity) {
    for (const ParityCase& c : kParityCases) {
        Clipboard clip;
        clip.layers = c.background ? LayerSet::all() : LayerSet::of(RegionLayer::Middle);
        clip.box = {c.bx, c.by, c.bx + 1, c.by + 1};
        const PastePoint p = PasteOrigin(clip, c.x, c.y);
        EXPECT_EQ(p.x, c.ox) << c.bx << " " << c.x;
        EXPECT_EQ(p.y, c.oy) << c.by << " " << c.y;
    }
}

TEST(RegionClipboard, PasteWritesOnlyTheClipboardsLayers) {
    Grid g;
    g.fill({0, 0, 4, 4});
    CellSelection sel;
    sel.apply({0, 0, 2, 2}, SelectOp::Set);
    const Clipboard clip = CopyCells(*g, sel, LayerSet::of(RegionLayer::Lights));
    (*g).at(20, 20) = tagged(50, 50);
    (*g).at(0, 0).light = 99;
    const PasteResult r = PasteCells(*g, 100, 100, clip, 20, 20, false, sel);
    EXPECT_TRUE(r.anyInMap);
    MapCell expected = tagged(50, 50);
    expected.light = 8;
    EXPECT_EQ(fields((*g).at(20, 20)), fields(expected));
    EXPECT_EQ(fields((*g).at(21, 21)), "0 0 0 0 0 0 0 0 8");
    EXPECT_EQ((*g).at(0, 0).light, 99) << "the clipboard holds the copy, not the map";
    // Cells whose bytes changed: (20,20) had light 8 already.
    EXPECT_EQ(r.changed, (CellBox{20, 20, 22, 22}));
    EXPECT_EQ(sel.count(), 4u);
    EXPECT_TRUE(sel.contains(21, 21));
}

TEST(RegionClipboard, PasteClipsToTheMapAndSelectsTheTargetsInIt) {
    Grid g;
    g.fill({0, 0, 6, 6});
    CellSelection sel;
    sel.apply({0, 0, 6, 6}, SelectOp::Set);
    const Clipboard clip = CopyCells(*g, sel, LayerSet::all());
    std::unique_ptr<MapGrid> target = std::make_unique<MapGrid>();
    // Two columns and rows hang off the left and top; of the rest, the map of
    // 10 x 3 cells keeps four columns and three rows.
    PasteResult r = PasteCells(*target, 10, 3, clip, -2, -2, false, sel);
    EXPECT_TRUE(r.anyInMap);
    EXPECT_EQ(sel.count(), 12u);
    EXPECT_EQ(sel.bounds(), (CellBox{0, 0, 4, 3}));
    EXPECT_EQ(r.changed, (CellBox{0, 0, 4, 3}));
    EXPECT_EQ(fields(target->at(0, 0)), fields(tagged(2, 2)));
    EXPECT_EQ(fields(target->at(3, 2)), fields(tagged(5, 4)));
    EXPECT_EQ(fields(target->at(0, 3)), fields(MapCell{})) << "row 3 is outside the map";
    // Wholly outside: nothing written, no target, the selection empty.
    r = PasteCells(*target, 10, 3, clip, 10, 0, false, sel);
    EXPECT_FALSE(r.anyInMap);
    EXPECT_TRUE(r.changed.empty());
    EXPECT_TRUE(sel.empty());
}

TEST(RegionClipboard, SkipEmptyLeavesLayersEmptyInTheClipboardCell) {
    Grid g;
    (*g).at(0, 0) = CellOf("0 7 32768 0 0 2 0 0 0");
    CellSelection sel;
    sel.apply({0, 0, 1, 1}, SelectOp::Set);
    const Clipboard clip = CopyCells(*g, sel, LayerSet::all());
    const MapCell old = tagged(9, 9);
    (*g).at(10, 10) = old;
    (*g).at(12, 12) = old;
    PasteCells(*g, 100, 100, clip, 10, 10, true, sel);
    // Background, objects (animation without picture), lights and doors are
    // empty in the clipboard cell; middle and marks are filled.
    MapCell expected = old;
    expected.middleTile = 7;
    expected.backTile = uint16_t(old.backTile & kIndexMask);
    EXPECT_EQ(fields((*g).at(10, 10)), fields(expected));
    // Without skip-empty every layer is written.
    PasteCells(*g, 100, 100, clip, 12, 12, false, sel);
    EXPECT_EQ(fields((*g).at(12, 12)), fields(clip.cells[0]));
}

TEST(RegionClipboard, PasteOfNothingChangedReportsNoChange) {
    Grid g;
    g.fill({0, 0, 4, 4});
    CellSelection sel;
    sel.apply({0, 0, 4, 4}, SelectOp::Set);
    const Clipboard clip = CopyCells(*g, sel, LayerSet::all());
    const PasteResult r = PasteCells(*g, 100, 100, clip, 0, 0, false, sel);
    EXPECT_TRUE(r.anyInMap);
    EXPECT_TRUE(r.changed.empty());
    EXPECT_EQ(sel.count(), 16u);
}

} // namespace
