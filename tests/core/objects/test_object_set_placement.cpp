// The Object Tile Set tool: the conflict test, the even-aligned big tiles,
// the fields it writes and skips, and the bounds.

#include "core/objects/object_set_placement.h"

#include "recording_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>
#include <vector>

using namespace mapedit;

namespace {

// Records each redrawObject call on top of RecordingHost, whose beeps and redraws the tests also
// read.
struct PlacementHost : test::RecordingHost {
    std::vector<std::pair<int, int>> objectRedraws;
    void redrawObject(int x, int y) override { objectRedraws.emplace_back(x, y); }
};

ObjSetCell Rec(int x, int y, int tile, int object) {
    ObjSetCell c;
    c.x = x;
    c.y = y;
    c.tileImage = tile;
    c.objectNum = object;
    return c;
}

class PlacementTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so doc, tools and host exist before ctx binds
    // references to them.
    std::unique_ptr<MapDocument> doc = std::make_unique<MapDocument>();
    ToolState tools;
    PlacementHost host;
    ToolContext ctx{*doc, tools, host};
    // Returns a reference, so tests can write the grid directly before placing a set.
    MapCell& cell(int x, int y) { return doc->grid.at(x, y); }
};

// Compares the whole grid, all kGridCells cells, byte for byte with a snapshot such as the undo
// copy, so a change to any field is caught.
bool SameCells(const MapGrid& a, const MapCell* snapshot) {
    return std::equal(reinterpret_cast<const char*>(a.cells()),
                      reinterpret_cast<const char*>(a.cells() + kGridCells),
                      reinterpret_cast<const char*>(snapshot));
}

} // namespace

TEST_F(PlacementTest, NoSetDoesNothing) {
    // A null set returns at once, with no beep and no redraw.
    PutObjectSet(ctx, 3, 3, nullptr);
    EXPECT_EQ(host.beeps, 0);
    EXPECT_TRUE(host.redraws.empty());
}

TEST_F(PlacementTest, ConflictBeepsOnceAndChangesNothing) {
    cell(11, 10).frontObject = 3;
    cell(11, 10).objectLibrary = 1;
    // The undo copy taken here is the snapshot SameCells checks after the rejected placement.
    doc->grid.saveUndo();
    const ObjectSet set{Rec(0, 0, 4, 7), Rec(1, 0, -1, 8), Rec(2, 0, -1, 9)};
    // The second record's object lands on (11, 10), which already holds an object. The whole set
    // is refused, including the first record's tile and object.
    PutObjectSet(ctx, 10, 10, &set);
    EXPECT_EQ(host.beeps, 1);
    EXPECT_TRUE(SameCells(doc->grid, doc->grid.undoCells()));
    EXPECT_TRUE(host.redraws.empty());
}

TEST_F(PlacementTest, OnlyObjectPictureBitsInTheMapConflict) {
    // The front mark and the library byte alone are no object.
    cell(10, 10).frontObject = kMarkBit;
    cell(10, 10).objectLibrary = 3;
    // A record without an object never conflicts.
    cell(12, 10).frontObject = 5;
    // Column 999 is outside the map: a cell there never conflicts.
    cell(999, 10).frontObject = 5;
    // The object goes to (10, 10). The second record places a tile only, so (12, 10) is not
    // checked.
    const ObjectSet set{Rec(0, 0, -1, 7), Rec(2, 0, 6, -1)};
    PutObjectSet(ctx, 10, 10, &set);
    EXPECT_EQ(host.beeps, 0);
    // Object 7 is stored as 8 next to the kept mark bit, and the library byte is reset to 0.
    EXPECT_EQ(cell(10, 10).frontObject, kMarkBit + 8);
    EXPECT_EQ(cell(10, 10).objectLibrary, 0);

    const ObjectSet edge{Rec(1, 0, -1, 7)};
    // Column 998 plus offset 1 gives 999, so the record is neither checked nor written.
    PutObjectSet(ctx, 998, 10, &edge);
    EXPECT_EQ(host.beeps, 0);
    EXPECT_EQ(cell(999, 10).frontObject, 5);
}

TEST_F(PlacementTest, BigTilesGoToTheEvenSlotObjectsToTheClickedCell) {
    cell(10, 6).backTile = kMarkBit | 9;
    // Object 2 * 65535 + 5 is library 2 with picture 5.
    const ObjectSet set{Rec(0, 0, 30, 2 * 65535 + 5)};
    // The tile goes to the cell with x and y rounded down to even, (10, 6), while the object goes
    // to (11, 7) itself.
    PutObjectSet(ctx, 11, 7, &set);
    EXPECT_EQ(cell(10, 6).backTile, 31); // the whole word: the mark is gone
    EXPECT_EQ(cell(11, 7).backTile, 0);
    // Picture 5 is stored plus one as 6 and the library byte holds 2; getObjectNumber joins them
    // back into one number.
    EXPECT_EQ(cell(11, 7).frontObject, 6);
    EXPECT_EQ(cell(11, 7).objectLibrary, 2);
    EXPECT_EQ(doc->grid.getObjectNumber(11, 7), 2 * 65535 + 5);
    // Expects one redraw of the one-cell tile slot and one object redraw of the clicked cell.
    EXPECT_EQ(host.redraws, (std::vector<test::RecordingHost::Redraw>{{10, 6, 1, 1}}));
    EXPECT_EQ(host.objectRedraws, (std::vector<std::pair<int, int>>{{11, 7}}));
}

TEST_F(PlacementTest, ObjectKeepsTheFrontMarkAndMarksAreOnlySet) {
    cell(4, 4).frontObject = kMarkBit;
    cell(4, 4).backTile = kMarkBit | 2;
    ObjSetCell plain = Rec(0, 0, -1, 1);
    ObjSetCell marked = Rec(1, 0, -1, -1);
    // This record carries only marks, which set the mark bit on both words of its own cell, (5,
    // 4).
    marked.marks = kSetBackMark | kSetFrontMark;
    const ObjectSet set{plain, marked};
    PutObjectSet(ctx, 4, 4, &set);
    // The plain record's object 1 is stored as 2 beside the existing mark, and with tile -1 the
    // back word keeps its mark.
    EXPECT_EQ(cell(4, 4).frontObject, kMarkBit + 2);
    EXPECT_EQ(cell(4, 4).backTile, kMarkBit | 2);
    EXPECT_EQ(cell(5, 4).backTile, kMarkBit);
    EXPECT_EQ(cell(5, 4).frontObject, kMarkBit);

    // Marks set after a tile written to the same cell in the same record.
    ObjSetCell tileMark = Rec(0, 0, 3, -1);
    tileMark.marks = kSetBackMark;
    const ObjectSet again{tileMark};
    PutObjectSet(ctx, 8, 8, &again);
    // Tile 3 is written as 4 first and the mark is added after, so the whole-word tile write does
    // not wipe the mark.
    EXPECT_EQ(cell(8, 8).backTile, kMarkBit | 4);
}

TEST_F(PlacementTest, AnimationAlwaysWrittenLightAndDoorOnlyWhenSet) {
    MapCell& c = cell(20, 20);
    c.aniFrame = 7, c.aniTick = 9, c.light = 3, c.door = 5, c.doorOffset = 6;
    ObjSetCell zero = Rec(0, 0, -1, -1);
    const ObjectSet first{zero};
    // A record of zeros writes frame and tick as 0 but leaves light, door and door offset alone.
    PutObjectSet(ctx, 20, 20, &first);
    EXPECT_EQ(c.aniFrame, 0);
    EXPECT_EQ(c.aniTick, 0);
    EXPECT_EQ(c.light, 3);
    EXPECT_EQ(c.door, 5);
    EXPECT_EQ(c.doorOffset, 6);

    ObjSetCell full = Rec(0, 0, -1, -1);
    full.aniFrame = 4, full.alpha = true, full.aniTick = 2, full.light = 1, full.door = 0x83,
    full.doorOffset = 0;
    const ObjectSet second{full};
    PutObjectSet(ctx, 20, 20, &second);
    // Frame 4 with alpha set gives 4 + 128 = 132.
    EXPECT_EQ(c.aniFrame, 132);
    EXPECT_EQ(c.aniTick, 2);
    EXPECT_EQ(c.light, 1);
    EXPECT_EQ(c.door, 0x83);
    // Door 0x83 is non-zero, so the door offset is written too, even though it is 0.
    EXPECT_EQ(c.doorOffset, 0);
}

TEST_F(PlacementTest, LaterRecordsForOneCellWinFieldByField) {
    ObjSetCell a = Rec(0, 0, -1, 5);
    a.light = 2;
    ObjSetCell b = Rec(0, 0, -1, -1);
    b.aniTick = 4;
    ObjSetCell c = Rec(0, 0, -1, 6);
    const ObjectSet set{a, b, c};
    // Records apply in order: a sets light 2, b leaves the object alone, and c replaces it with 6,
    // stored as 7.
    PutObjectSet(ctx, 30, 30, &set);
    EXPECT_EQ(cell(30, 30).frontObject, 7);
    EXPECT_EQ(cell(30, 30).light, 2);
    EXPECT_EQ(cell(30, 30).aniTick, 0); // the last record writes its zero
}

TEST_F(PlacementTest, NegativeTargetsAreSkippedTheRestIsPlaced) {
    ObjSetCell left = Rec(-1, 0, -1, 7);
    left.light = 4;
    const ObjectSet set{left, Rec(0, 0, -1, 8), Rec(1, -6, -1, 9)};
    // (-1, 5) and (1, -1) are negative, so those records are skipped with all their fields; only
    // (0, 5) gets object 8, stored as 9.
    PutObjectSet(ctx, 0, 5, &set);
    EXPECT_EQ(cell(0, 5).frontObject, 9);
    EXPECT_EQ(host.objectRedraws, (std::vector<std::pair<int, int>>{{0, 5}}));
    // A negative y does not wrap round to another row, so row 0 stays empty.
    for (int x = 0; x < 3; ++x) EXPECT_EQ(cell(x, 0).frontObject, 0);
}

TEST_F(PlacementTest, PastTheMapButInsideTheGridIsWrittenOutsideIsDropped) {
    const ObjectSet set{Rec(0, 0, 2, 3), Rec(1, 1, -1, 4), Rec(2, 0, 6, -1)};
    PutObjectSet(ctx, 997, 200, &set);
    // Tile 2 at (997, 200) goes to the even slot (996, 200) and is stored as 3.
    EXPECT_EQ(cell(996, 200).backTile, 3);
    EXPECT_EQ(cell(997, 200).frontObject, 4);
    // The second record lands on (998, 201), past the map but still inside the grid.
    EXPECT_EQ(cell(998, 201).frontObject, 5);
    // Tile target 998 is in; object target (999, 200) of the third record is out.
    EXPECT_EQ(cell(998, 200).backTile, 7);
    EXPECT_EQ(cell(999, 200).backTile, 0);

    doc->grid.saveUndo();
    ObjSetCell far = Rec(INT_MAX, INT_MAX, INT_MAX, INT_MAX);
    far.light = 1;
    const ObjectSet huge{far, Rec(INT_MIN, 0, 1, 1)};
    // With offsets of INT_MAX and INT_MIN added to 998, the grid must stay exactly equal to the
    // undo snapshot.
    PutObjectSet(ctx, 998, 998, &huge);
    EXPECT_TRUE(SameCells(doc->grid, doc->grid.undoCells()));
}
