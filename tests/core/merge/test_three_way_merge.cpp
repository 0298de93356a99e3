// The three-way merge: per cell and layer, one-sided and equal changes merge,
// different changes conflict (OURS kept), sizes follow the same rule, and
// seams between nearby changes of the two sides are warned of.

#include "core/merge/three_way_merge.h"
#include "merge_fixture.h"

#include <gtest/gtest.h>

using namespace mapedit;
using namespace mapedit::test;

namespace {

// One row of the per-layer table. Merged is the value expected at (1, 1) after the merge, and
// conflict says whether exactly one conflict or none is listed.
struct LayerCase {
    const char* name;
    int base, ours, theirs; // the layer's value at (1, 1) in each version
    int merged;
    bool conflict;
};

// The parameter pairs a layer with a table row, so Combine below runs every row once for each of
// the five layers listed: thirty runs.
class LayerMerge : public ::testing::TestWithParam<std::tuple<RegionLayer, LayerCase>> {};

TEST_P(LayerMerge, TakesTheChangedSideOrConflicts) {
    const auto [layer, c] = GetParam();
    // The three maps are built alike, so the only differences are the values SetLayer writes into
    // the one layer at (1, 1).
    FileCells base = SmallMap(4, 3), ours = SmallMap(4, 3), theirs = SmallMap(4, 3);
    SetLayer(base, 1, 1, layer, uint32_t(c.base));
    SetLayer(ours, 1, 1, layer, uint32_t(c.ours));
    SetLayer(theirs, 1, 1, layer, uint32_t(c.theirs));
    const MergeOutcome out = MergeCells(base, ours, theirs);
    ASSERT_TRUE(out.result.ok) << out.result.reason;
    // LayerOf reads just that layer's fields, so the check holds whatever else the cell carries.
    EXPECT_EQ(LayerOf(out.merged, 1, 1, layer), uint32_t(c.merged)) << c.name;
    ASSERT_EQ(out.conflicts.size(), c.conflict ? 1u : 0u) << c.name;
    if (c.conflict) {
        EXPECT_EQ(out.conflicts[0].layer, layer);
        EXPECT_EQ(out.conflicts[0].x, 1);
        EXPECT_EQ(out.conflicts[0].y, 1);
    }
}

// The last two rows show the conflict rule: merged equals OURS' value (1, then 0). A side clearing
// a layer to 0 counts as a change and conflicts, rather than giving way.
const LayerCase kLayerCases[] = {
    {"nobody changed", 3, 3, 3, 3, false},
    {"ours only", 3, 5, 3, 5, false},
    {"theirs only", 3, 3, 1, 1, false},
    {"both the same way", 3, 1, 1, 1, false},
    {"both differently", 3, 1, 0, 1, true},
    {"ours cleared, theirs changed", 3, 0, 1, 0, true},
};

// Marks hold two one-bit fields: their own case below.
INSTANTIATE_TEST_SUITE_P(EveryLayer, LayerMerge,
                         ::testing::Combine(::testing::Values(RegionLayer::Background, RegionLayer::Middle,
                                                              RegionLayer::Objects, RegionLayer::Lights,
                                                              RegionLayer::Doors),
                                            ::testing::ValuesIn(kLayerCases)));

// The back mark is bit 0x8000 of backTile and the front mark is bit 0x8000 of frontObject. Both
// belong to the one Marks layer, so ours setting one and theirs the other changes that layer
// differently on each side and conflicts, though no bit is touched twice.
TEST(ThreeWayMerge, TheTwoMarksAreOneLayer) {
    FileCells base = SmallMap(2, 2), ours = SmallMap(2, 2), theirs = SmallMap(2, 2);
    ours.at(1, 1).backTile = 0x8000;
    theirs.at(1, 1).frontObject = 0x8000;
    MergeOutcome out = MergeCells(base, ours, theirs);
    ASSERT_EQ(out.conflicts.size(), 1u);
    EXPECT_EQ(ConflictLine(out.conflicts[0]), "1,1 marks: base BackMark=0 FrontMark=0; ours BackMark=1 FrontMark=0; "
                                              "theirs BackMark=0 FrontMark=1");
    // Theirs now matches ours exactly (back mark only), which is an equal change. It merges
    // without conflict and the back bit arrives.
    theirs.at(1, 1).frontObject = 0;
    theirs.at(1, 1).backTile = 0x8000; // the same mark on both sides
    out = MergeCells(base, ours, theirs);
    EXPECT_TRUE(out.conflicts.empty());
    EXPECT_EQ(out.merged.at(1, 1).backTile, 0x8000);
}

TEST(ThreeWayMerge, LayersOfOneCellMergeApart) {
    // Ours moves the object, theirs lights the cell and sets its mark: no
    // conflict, every bit of each change arrives, nothing else moves.
    FileCells base = SmallMap(2, 2), ours = SmallMap(2, 2), theirs = SmallMap(2, 2);
    // Fields in dump order: backTile 0x10, middleTile 7, frontObject 4 and objectLibrary 2. The
    // other fields are zero.
    base.at(0, 0) = ours.at(0, 0) = theirs.at(0, 0) = MapCell{0x0010, 7, 0x0004, 0, 0, 0, 0, 2, 0};
    ours.at(0, 0).frontObject = 0x0009;
    ours.at(0, 0).objectLibrary = 3;
    theirs.at(0, 0).light = 4;
    // Only the mark bit differs from 0x0010, so theirs changes the Marks layer and leaves the
    // Background layer's BackTile as it is.
    theirs.at(0, 0).backTile = 0x8010;
    const MergeOutcome out = MergeCells(base, ours, theirs);
    EXPECT_TRUE(out.conflicts.empty());
    // backTile 0x8010 joins base's BackTile 0x10 with theirs' mark bit. Ours' object and library
    // (9, 3) and theirs' light 4 sit beside them.
    const MapCell want{0x8010, 7, 0x0009, 0, 0, 0, 0, 3, 4};
    EXPECT_EQ(CellText(out.merged.at(0, 0)), CellText(want));
}

TEST(ThreeWayMerge, ConflictKeepsOursAndRecordsTheThreeVersions) {
    FileCells base = SmallMap(3, 3), ours = SmallMap(3, 3), theirs = SmallMap(3, 3);
    // Door and DoorOffset are one layer, so ours' pair (5, 1) is kept whole against theirs' door 6
    // and DoorOffset 0.
    ours.at(2, 1).door = 5;
    ours.at(2, 1).doorOffset = 1;
    theirs.at(2, 1).door = 6;
    theirs.at(2, 1).light = 2; // another layer: merges
    const MergeOutcome out = MergeCells(base, ours, theirs);
    ASSERT_EQ(out.conflicts.size(), 1u);
    const MergeConflict& c = out.conflicts[0];
    EXPECT_EQ(c.layer, RegionLayer::Doors);
    EXPECT_EQ(ConflictLine(c), "2,1 doors: base Door=0 DoorOffset=0; ours Door=5 DoorOffset=1; theirs Door=6 DoorOffset=0");
    EXPECT_EQ(out.merged.at(2, 1).door, 5);
    EXPECT_EQ(out.merged.at(2, 1).doorOffset, 1);
    EXPECT_EQ(out.merged.at(2, 1).light, 2);
}

// Widths and heights of base, ours and theirs. Ok is whether the merge succeeds, and mw and mh are
// the merged size expected when it does.
struct SizeCase {
    const char* name;
    int bw, bh, ow, oh, tw, th;
    bool ok;
    int mw, mh;
};

class SizeMerge : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeMerge, OneSidedOrEqualSizeChangesAreTaken) {
    const SizeCase& c = GetParam();
    const MergeOutcome out = MergeCells(SmallMap(c.bw, c.bh), SmallMap(c.ow, c.oh), SmallMap(c.tw, c.th));
    ASSERT_EQ(out.result.ok, c.ok) << c.name;
    if (!c.ok) {
        EXPECT_NE(out.result.reason.find("Both sides changed the map's size differently"), std::string::npos);
        return;
    }
    EXPECT_EQ(out.merged.width, c.mw) << c.name;
    EXPECT_EQ(out.merged.height, c.mh) << c.name;
    // The cell store must be resized too, not just the recorded width and height. For example, 8 x
    // 6 needs 48 cells.
    EXPECT_EQ(out.merged.cells.size(), size_t(c.mw) * size_t(c.mh));
}

// In "base of another size" both sides agree on 7 x 7, so that equal change is taken even though
// base is 9 x 2. In "both differently", 6 x 5 against 5 x 6 fails with the size message.
INSTANTIATE_TEST_SUITE_P(Sizes, SizeMerge,
                         ::testing::Values(SizeCase{"same", 5, 5, 5, 5, 5, 5, true, 5, 5},
                                           SizeCase{"ours grew", 5, 5, 8, 6, 5, 5, true, 8, 6},
                                           SizeCase{"theirs shrank", 5, 5, 5, 5, 3, 4, true, 3, 4},
                                           SizeCase{"both alike", 5, 5, 7, 7, 7, 7, true, 7, 7},
                                           SizeCase{"base of another size", 9, 2, 7, 7, 7, 7, true, 7, 7},
                                           SizeCase{"both differently", 5, 5, 6, 5, 5, 6, false, 0, 0}));

TEST(ThreeWayMerge, GrownCellsOfOneSideArrive) {
    // Only ours changed the size, so the merged map is 5 x 3. Cell (4, 2) exists only in ours,
    // while theirs' change at (1, 1) lies inside base.
    FileCells base = SmallMap(3, 3), ours = SmallMap(5, 3), theirs = SmallMap(3, 3);
    ours.at(4, 2).light = 3;
    theirs.at(1, 1).light = 1;
    const MergeOutcome out = MergeCells(base, ours, theirs);
    EXPECT_EQ(out.merged.at(4, 2).light, 3);
    EXPECT_EQ(out.merged.at(1, 1).light, 1);
    EXPECT_TRUE(out.clean());
}

// A side's change that the other side's smaller size leaves out stops the
// merge as a cut cell, with every layer that side holds there, so it can be
// kept; what the shrinking side itself cut away is no one's loss.
struct CutCase {
    const char* name;
    // Base is fixed at 6 x 6. Each side's size decides whether (4, 4) is inside it.
    int ow, oh, tw, th;      // base is 6 x 6
    MergeSide changer;       // who changes (4, 4)
    // The number of conflict entries expected. It is 2 when (4, 4) falls outside the merged size:
    // one for Background and one for Lights.
    size_t cut;              // entries listed
};

class CutCells : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutCells, ChangesOutsideTheMergedSizeAreListed) {
    const CutCase& c = GetParam();
    FileCells base = SmallMap(6, 6), ours = SmallMap(c.ow, c.oh), theirs = SmallMap(c.tw, c.th);
    // Every side that has (4, 4) holds the same BackTile 5 as base. Only the changer's light 9
    // differs, yet the cut lists the unchanged background too, because that side still holds it
    // there.
    base.at(4, 4).backTile = 5;
    for (FileCells* f : {&ours, &theirs})
        if (f->contains(4, 4)) f->at(4, 4).backTile = 5;
    FileCells& changer = c.changer == MergeSide::Ours ? ours : theirs;
    // For example, "theirs shrank" to 4 x 4 is a one-sided size change, so the merged size is 4 x
    // 4 and ours' light at (4, 4) falls outside it.
    changer.at(4, 4).light = 9;
    const MergeOutcome out = MergeCells(base, ours, theirs);
    ASSERT_TRUE(out.result.ok);
    ASSERT_EQ(out.conflicts.size(), c.cut) << c.name;
    EXPECT_EQ(out.cutCount(), c.cut);
    EXPECT_EQ(out.clean(), c.cut == 0);
    if (c.cut == 0) return;
    // The light the side added and the background it still holds there.
    EXPECT_EQ(out.conflicts[0].layer, RegionLayer::Background) << c.name;
    // Entries come in layer order, Background before Lights. No Marks entry appears because
    // BackTile 5 has no mark bit.
    EXPECT_EQ(out.conflicts[1].layer, RegionLayer::Lights);
    for (const MergeConflict& e : out.conflicts) {
        EXPECT_EQ(e.kind, ConflictKind::Cut);
        EXPECT_EQ(e.side, c.changer);
        EXPECT_EQ(e.x, 4);
        EXPECT_EQ(e.y, 4);
        // Each entry keeps the changer's whole cell, so even the Background entry reads back light
        // 9.
        EXPECT_EQ(e.of(c.changer).light, 9);
    }
    EXPECT_NE(ConflictLine(out.conflicts[1]).find("cut off by the merged size"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, CutCells,
    ::testing::Values(CutCase{"theirs shrank, ours changed beyond", 6, 6, 4, 4, MergeSide::Ours, 2},
                      CutCase{"ours shrank, theirs changed beyond", 6, 3, 6, 6, MergeSide::Theirs, 2},
                      CutCase{"theirs shrank, ours changed within", 6, 6, 5, 5, MergeSide::Ours, 0},
                      CutCase{"theirs grew, ours changed", 6, 6, 8, 8, MergeSide::Ours, 0}));

struct NearCase {
    const char* name;
    RegionLayer oursLayer, theirsLayer;
    // Ours' change is at (ox, oy) and theirs' at (tx, ty). Warnings is how many near warnings are
    // expected: one for each side, or none.
    int ox, oy, tx, ty;
    size_t warnings;
};

class NearEdits : public ::testing::TestWithParam<NearCase> {};

TEST_P(NearEdits, SeamsWithinTwoCellsAreWarnedOf) {
    const NearCase& c = GetParam();
    FileCells base = SmallMap(10, 10), ours = SmallMap(10, 10), theirs = SmallMap(10, 10);
    SetLayer(ours, c.ox, c.oy, c.oursLayer, 7);
    SetLayer(theirs, c.tx, c.ty, c.theirsLayer, 9);
    const MergeOutcome out = MergeCells(base, ours, theirs);
    EXPECT_TRUE(out.conflicts.empty()) << c.name;
    EXPECT_EQ(out.near.size(), c.warnings) << c.name;
    for (const MergeConflict& n : out.near) {
        EXPECT_EQ(n.kind, ConflictKind::Near);
        // A warning is attributed by position: the one at ours' changed cell must name Ours, and
        // any other must name Theirs.
        const bool isOurs = n.x == c.ox && n.y == c.oy;
        EXPECT_EQ(n.side, isOurs ? MergeSide::Ours : MergeSide::Theirs);
    }
}

// The rows show that distance counts per axis up to two: (4, 4) and (6, 6) warn, but three columns
// apart does not. They also show that tile layers mix (Middle beside Background warns), while
// objects beside objects and lights beside a tile do not.
INSTANTIATE_TEST_SUITE_P(
    Distances, NearEdits,
    ::testing::Values(NearCase{"neighbours", RegionLayer::Background, RegionLayer::Background, 4, 4, 5, 4, 2},
                      NearCase{"two apart diagonally", RegionLayer::Middle, RegionLayer::Background, 4, 4, 6, 6, 2},
                      NearCase{"three apart", RegionLayer::Background, RegionLayer::Middle, 4, 4, 7, 4, 0},
                      NearCase{"same cell, other layers", RegionLayer::Background, RegionLayer::Middle, 4, 4, 4, 4, 0},
                      NearCase{"objects do not join", RegionLayer::Objects, RegionLayer::Objects, 4, 4, 5, 4, 0},
                      NearCase{"lights next to a tile", RegionLayer::Lights, RegionLayer::Background, 4, 4, 5, 4, 0},
                      NearCase{"at the map's edge", RegionLayer::Background, RegionLayer::Background, 0, 0, 1, 1, 2}));

// Two designers painting one patch differently: the conflicts say it all,
// so their cells get no near warnings; a cell beside the patch still does.
TEST(ThreeWayMerge, CellsInConflictGetNoNearWarnings) {
    FileCells base = SmallMap(10, 10), ours = SmallMap(10, 10), theirs = SmallMap(10, 10);
    // A 4 x 4 patch, cells 2..5 in each direction, painted 3 by ours and 4 by theirs, gives one
    // conflict per cell: 16.
    for (int x = 2; x < 6; ++x)
        for (int y = 2; y < 6; ++y) {
            ours.at(x, y).backTile = 3;
            theirs.at(x, y).backTile = 4;
        }
    MergeOutcome out = MergeCells(base, ours, theirs);
    EXPECT_EQ(out.conflicts.size(), 16u);
    // Patch cells neighbour each other's changes on both sides, yet none gets a near warning,
    // because each is already in conflict.
    EXPECT_TRUE(out.near.empty());

    // Column 6 borders the patch's last column, 5. Only ours' new cell is warned of, because its
    // theirs-side neighbours are all in conflict.
    ours.at(6, 3).middleTile = 8; // only ours, beside the patch
    out = MergeCells(base, ours, theirs);
    ASSERT_EQ(out.near.size(), 1u);
    EXPECT_EQ(out.near[0].x, 6);
    EXPECT_EQ(out.near[0].side, MergeSide::Ours);
}

} // namespace
