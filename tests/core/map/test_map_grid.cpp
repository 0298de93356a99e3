/*
 * Exercises MapGrid, a column-major array of 1011 * 1011 twelve-byte cells (12265452 bytes) with a
 * one-step undo copy. Tile writes accept coordinates up to 999, while big-tile, object and light
 * writes stop at 998, and reads outside give values below -1 so they can't be mistaken for an
 * empty cell. Clears and undo copies only cover columns up to the furthest one written in either
 * grid, so every way of writing must push that limit out. The tests depend on that bookkeeping
 * staying in step.
 */
#include "core/map/map_grid.h"

#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include <ostream>

#include <cstring>
#include <memory>

using namespace mapedit;

class MapGridTest : public ::testing::Test {
protected:
    // Allocated on the heap because the grid and its undo copy are large.
    std::unique_ptr<MapGrid> grid = std::make_unique<MapGrid>();
};

TEST_F(MapGridTest, EmptyCellReadsAsNothing) {
    // An empty cell reads as image -1 in set 0; -1 means nothing is placed.
    EXPECT_EQ(grid->getBackImage(3, 3), -1);
    EXPECT_EQ(grid->getBackSet(3, 3), 0);
    EXPECT_EQ(grid->getBackInSet(3, 3), -1);
    EXPECT_EQ(grid->getMiddleImage(3, 3), -1);
    EXPECT_EQ(grid->getObjectNumber(3, 3), -1);
    EXPECT_EQ(grid->getFrontMark(3, 3), 0);
}

// Bit 0x8000 of backTile is a mark that tile writes keep: 0x8001 reads as image 0, and writing
// tile 0 leaves 0x8000.
TEST_F(MapGridTest, BackgroundMarkSurvivesTileWrites) {
    grid->at(4, 4).backTile = 0x8001;
    EXPECT_EQ(grid->getBackImage(4, 4), 0);
    EXPECT_EQ(grid->getBackTileRaw(4, 4), 0x8001);
    grid->setBackTile(4, 4, 0);
    EXPECT_EQ(grid->at(4, 4).backTile, 0x8000);
    // The big tile keeps the mark in its own cell (0x8000 + 156) and also writes 156 into the
    // diagonal neighbour (5, 5).
    grid->setBigTile(4, 4, 156);
    EXPECT_EQ(grid->at(4, 4).backTile, 0x8000 + 156);
    EXPECT_EQ(grid->at(5, 5).backTile, 156);
}

// setObject splits the number by 65535: 2 * 65535 + 6 gives library 2 and index 6; reading it back
// gives 2 * 65535 + 6 - 1 = 131075, and the preset front mark stays set.
TEST_F(MapGridTest, ObjectNumberUsesMultiplier65535AndKeepsFrontMark) {
    grid->at(2, 2).frontObject = 0x8000;
    grid->setObject(2, 2, 2 * 65535 + 6);
    EXPECT_EQ(grid->at(2, 2).objectLibrary, 2);
    EXPECT_EQ(grid->at(2, 2).frontObject, 0x8000 | 6);
    EXPECT_EQ(grid->getObjectNumber(2, 2), 131075);
    EXPECT_EQ(grid->getFrontMark(2, 2), 32768);
}

// With frontObject 0, library 3 reads as 3 * 65535 - 1 = 196604, which objectLibraryIndex maps
// back to library 2.
TEST_F(MapGridTest, LibraryWithoutIndexReadsBeyondEveryLibrary) {
    grid->at(1, 1).objectLibrary = 3;
    EXPECT_EQ(grid->getObjectNumber(1, 1), 3 * 65535 - 1);
    EXPECT_EQ(objectLibraryIndex(3 * 65535 - 1), 2);
}

// The flags say which writes the cell at (x, y) must accept: tile and middle tile, big tile, and
// object and light.
struct RangeCase {
    const char* name;
    int x, y;
    bool backTileWrites, bigTileWrites, otherWrites;
};

// Test names in listings show the case's name, not its bytes.
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class MapGridRange : public ::testing::TestWithParam<RangeCase> {};

// The cell is cleared between the two rounds so the second round's checks see only the writes made
// in that round.
TEST_P(MapGridRange, EachOperationTestsItsOwnRange) {
    auto grid = std::make_unique<MapGrid>();
    const RangeCase& c = GetParam();
    grid->setBackTile(c.x, c.y, 7);
    grid->setMiddleTile(c.x, c.y, 7);
    const bool inside = c.x >= 0 && c.y >= 0 && c.x < kGridSize && c.y < kGridSize;
    if (inside) {
        EXPECT_EQ(grid->at(c.x, c.y).backTile, c.backTileWrites ? 7 : 0);
        EXPECT_EQ(grid->at(c.x, c.y).middleTile, c.backTileWrites ? 7 : 0);
        grid->at(c.x, c.y) = MapCell{};
    }
    grid->setBigTile(c.x, c.y, 9);
    grid->setObject(c.x, c.y, 5);
    grid->setLight(c.x, c.y, 3);
    if (inside) {
        EXPECT_EQ(grid->at(c.x, c.y).backTile, c.bigTileWrites ? 9 : 0);
        EXPECT_EQ(grid->at(c.x, c.y).frontObject, c.otherWrites ? 5 : 0);
        EXPECT_EQ(grid->at(c.x, c.y).light, c.otherWrites ? 3 : 0);
    }
    // -7 marks the out parameters so the test can see that a refused read leaves them untouched.
    int light = -7, door = -7, offset = -7;
    EXPECT_EQ(grid->getLightDoor(c.x, c.y, light, door, offset), c.otherWrites);
    if (!c.otherWrites) {
        EXPECT_EQ(light, -7);
        EXPECT_LT(grid->getBackImage(c.x, c.y), -1000);
        EXPECT_LT(grid->getObjectNumber(c.x, c.y), -1);
        EXPECT_EQ(grid->getFrontMark(c.x, c.y), 0);
    }
}

// Column 999 still takes single tiles but refuses big tiles, objects and lights; 1000 and beyond,
// and negative coordinates, refuse everything.
INSTANTIATE_TEST_SUITE_P(Edges, MapGridRange,
                         ::testing::Values(RangeCase{"inside", 998, 998, true, true, true},
                                           RangeCase{"col999", 999, 999, true, false, false},
                                           RangeCase{"col1000", 1000, 5, false, false, false},
                                           RangeCase{"negative", -1, 5, false, false, false},
                                           RangeCase{"far", 5000, -5000, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// From (998, 998) the big tile reaches (999, 999); at x = 999 it is refused, so (999, 0) stays 0.
TEST_F(MapGridTest, BigTileAt998ReachesRowAndColumn999) {
    grid->setBigTile(998, 998, 11);
    EXPECT_EQ(grid->at(999, 999).backTile, 11);
    grid->setBigTile(999, 0, 12);
    EXPECT_EQ(grid->at(999, 0).backTile, 0);
}

// Every outside read must be below -1, so it matches neither set 0 nor the -1 of an empty cell.
TEST_F(MapGridTest, OutsideValueMatchesNoSetPlaceOrObject) {
    for (int v : {grid->getBackSet(-2, 0), grid->getBackInSet(-2, 0), grid->getMiddleImage(1000, 0),
                  grid->getObjectNumber(0, 999), grid->getAniFrames(-1, -1)}) {
        EXPECT_LT(v, -1);
    }
}

// Restoring brings back both the edited cell and the margin column 1010; a second restore changes
// nothing, and the two grids end byte for byte equal.
TEST_F(MapGridTest, UndoIsOneStepAndRestoringTwiceEqualsOnce) {
    grid->setBackTile(1, 1, 5);
    grid->saveUndo();
    grid->setBackTile(1, 1, 6);
    grid->at(1010, 1010).light = 9; // the margin belongs to the snapshot too
    grid->restoreUndo();
    EXPECT_EQ(grid->at(1, 1).backTile, 5);
    EXPECT_EQ(grid->at(1010, 1010).light, 0);
    grid->restoreUndo();
    EXPECT_EQ(grid->at(1, 1).backTile, 5);
    EXPECT_EQ(std::memcmp(grid->cells(), grid->undoCells(), kGridBytes), 0);
}

// Clears and undo copies stop after the last column anything may have
// written; every way of writing either grid must move that limit.
namespace {

// Checks every byte of a full grid, including columns past the map and the margin.
bool allZero(const MapCell* cells) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(cells);
    for (size_t i = 0; i < kGridBytes; ++i)
        if (bytes[i] != 0) return false;
    return true;
}

} // namespace

// The writers run in turn on the same grid, each one after the previous one was cleared, so each
// must extend the limit on its own.
TEST_F(MapGridTest, ClearsReachWhateverWroteEitherGrid) {
    const std::pair<const char*, std::function<void(MapGrid&)>> writers[] = {
        {"cell", [](MapGrid& g) { g.at(1010, 1010).light = 3; }},
        {"column", [](MapGrid& g) { g.column(700)[5].door = 1; }},
        {"whole grid", [](MapGrid& g) { g.cells()[kGridCells - 1].light = 3; }},
        {"tile", [](MapGrid& g) { g.setBackTile(999, 999, 4); }},
        {"big tile", [](MapGrid& g) { g.setBigTile(998, 2, 4); }},
        {"object", [](MapGrid& g) { g.setObject(600, 1, 70000); }},
        {"undo direct", [](MapGrid& g) { g.undoCells()[kGridCells - 1].light = 3; }},
        {"snapshot", [](MapGrid& g) { g.at(950, 0).light = 1; g.saveUndo(); }},
        {"restore", [](MapGrid& g) { g.at(950, 0).light = 1; g.saveUndo(); g.zeroCells(); g.restoreUndo(); }},
    };
    for (const auto& [name, write] : writers) {
        SCOPED_TRACE(name);
        // A small write and snapshot first, so the limit starts low before the writer reaches
        // further out.
        grid->at(0, 0).backTile = 7; // a small map's worth of use first
        grid->saveUndo();
        write(*grid);
        grid->zeroCells();
        grid->zeroUndo();
        const MapGrid& g = *grid;
        EXPECT_TRUE(allZero(g.cells()));
        EXPECT_TRUE(allZero(g.undoCells()));
        // A second clear right after the first must still leave the undo grid all zero.
        grid->zeroUndo(); // twice in a row: still clear
        EXPECT_TRUE(allZero(g.undoCells()));
    }
}

// A snapshot and its restore copy as far as the wider of the two grids: what
// the other grid held further out must not survive either.
TEST_F(MapGridTest, UndoCopiesReachTheWiderGrid) {
    // Column 900 exists only in the snapshot; restoring must bring it back and also clear (2, 2),
    // which the snapshot does not hold.
    grid->at(900, 3).light = 5;
    grid->saveUndo();
    grid->zeroCells();
    grid->at(2, 2).light = 1;
    grid->restoreUndo();
    const MapGrid& g = *grid;
    EXPECT_EQ(g.at(900, 3).light, 5);
    EXPECT_EQ(g.at(2, 2).light, 0);

    grid->zeroCells();
    grid->at(2, 2).light = 1;
    // The new snapshot comes from a grid used only up to column 2, yet it must wipe the old column
    // 900 from the undo copy.
    grid->saveUndo();
    EXPECT_EQ(g.undoCells()[size_t(900) * kGridSize + 3].light, 0);
    EXPECT_EQ(g.undoCells()[size_t(2) * kGridSize + 2].light, 1);
    grid->at(950, 0).light = 4;
    // Column 950 was written after the snapshot, so restoring must clear it even though the
    // snapshot never reached that far.
    grid->restoreUndo();
    EXPECT_EQ(g.at(950, 0).light, 0);
}

TEST_F(MapGridTest, ClearingFromAColumnKeepsTheColumnsBefore) {
    grid->at(3, 4).light = 1;
    grid->at(900, 4).light = 2;
    // Columns 0 to 499 stay; column 900 is cleared.
    grid->zeroColumnsFrom(500);
    const MapGrid& g = *grid;
    EXPECT_EQ(g.at(3, 4).light, 1);
    EXPECT_EQ(g.at(900, 4).light, 0);
    // Column 900 was already cleared, so nothing at or beyond 700 is left to clear.
    grid->zeroColumnsFrom(700); // beyond anything written: nothing to do
    EXPECT_EQ(g.at(3, 4).light, 1);
    grid->zeroCells();
    EXPECT_TRUE(allZero(g.cells()));
}

TEST(MapCellLayout, GridIsColumnMajor) {
    auto grid = std::make_unique<MapGrid>();
    // Moving one column skips kGridSize cells, while moving one row moves one cell.
    EXPECT_EQ(&grid->at(1, 0) - &grid->at(0, 0), kGridSize);
    EXPECT_EQ(&grid->at(0, 1) - &grid->at(0, 0), 1);
    // 1011 * 1011 cells * 12 bytes = 12265452.
    EXPECT_EQ(kGridBytes, 12265452u);
}
