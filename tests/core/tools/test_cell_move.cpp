/*
 * Tests CellMoveInsert and CellMoveDelete, which take a picture number and an offset as text and
 * move or remove object pictures. An object lives in frontObject as picture + 1 in the low 15 bits
 * beside the 0x8000 mark, with its library in objectLibrary. A call whose text is refused returns
 * false and takes no undo snapshot. A call that runs copies the cells into the undo buffer before
 * changing them. The known undo byte from spoilUndo shows whether that copy happened.
 */
#include "core/tools/cell_move.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace mapedit;

namespace {

class CellMoveTest : public ::testing::Test {
protected:
    std::unique_ptr<MapGrid> grid = std::make_unique<MapGrid>();

    MapCell& cell(int x, int y) { return grid->at(x, y); }
    // Picture p of library `library`, as the object tools store it.
    void object(int x, int y, int picture, int library = 0) {
        // The picture is stored as picture + 1 so that 0 stays empty, and the existing mark bit is
        // kept.
        cell(x, y).frontObject = uint16_t((cell(x, y).frontObject & 0x8000) | (picture + 1));
        cell(x, y).objectLibrary = uint8_t(library);
    }
    // Reads the picture back from the low 15 bits; an empty word reads -1.
    int picture(int x, int y) { return int(cell(x, y).frontObject & 0x7FFF) - 1; }
    bool undoHoldsCurrentCells() { return std::memcmp(grid->cells(), grid->undoCells(), kGridBytes) == 0; }
    // A known undo copy that differs from the cells, to see whether a snapshot was taken.
    void spoilUndo() { grid->undoCells()[12345].light = 99; }
    bool undoSpoiled() { return grid->undoCells()[12345].light == 99; }
};

// Offset 3 moves both picture-12 objects in column 4 three rows down, from 7 to 10 and from 20 to
// 23. The source keeps only its mark, and picture 11 in column 5 stays.
TEST_F(CellMoveTest, InsertMovesObjectsDownTheirColumn) {
    object(4, 7, 12);
    object(4, 20, 12);
    cell(4, 7).frontObject |= 0x8000;
    object(5, 7, 11); // another picture stays
    EXPECT_TRUE(CellMoveInsert(*grid, "12", "3"));
    EXPECT_EQ(picture(4, 10), 12);
    EXPECT_EQ(picture(4, 23), 12);
    EXPECT_EQ(cell(4, 7).frontObject, 0x8000); // the object goes, the mark stays
    EXPECT_EQ(cell(4, 20).frontObject, 0);
    EXPECT_EQ(picture(5, 7), 11);
}

// Only the object bits move. The target keeps its mark, its library 0, door and aniTick, so
// getObjectNumber reads 12 there. The source keeps library 2, aniFrame and light, and only its
// object bits are cleared.
TEST_F(CellMoveTest, InsertComparesAndMovesTheObjectWordOnly) {
    object(4, 7, 12, 2);
    cell(4, 7).aniFrame = 3;
    cell(4, 7).light = 1;
    object(4, 10, 30, 0);
    cell(4, 10).frontObject |= 0x8000;
    cell(4, 10).door = 5;
    cell(4, 10).aniTick = 4;
    EXPECT_TRUE(CellMoveInsert(*grid, "12", "3"));
    EXPECT_EQ(grid->getObjectNumber(4, 10), 12); // library 0, the target's own
    EXPECT_EQ(cell(4, 10).frontObject, 0x8000 | 13);
    EXPECT_EQ(cell(4, 10).door, 5);
    EXPECT_EQ(cell(4, 10).aniTick, 4);
    EXPECT_EQ(cell(4, 7).objectLibrary, 2);
    EXPECT_EQ(cell(4, 7).frontObject, 0);
    EXPECT_EQ(cell(4, 7).aniFrame, 3);
    EXPECT_EQ(cell(4, 7).light, 1);
}

TEST_F(CellMoveTest, InsertTakesOneSnapshotOfTheStateBeforeIt) {
    object(4, 7, 12);
    spoilUndo();
    EXPECT_TRUE(CellMoveInsert(*grid, "12", "3"));
    EXPECT_FALSE(undoSpoiled());
    // The undo buffer is indexed x * kGridSize + y, so (4,7) still holds 13, the word from before
    // the move.
    EXPECT_EQ(grid->undoCells()[4 * kGridSize + 7].frontObject, 13);
}

TEST_F(CellMoveTest, InsertWithEmptyOffsetPutsObjectsBackButTakesTheSnapshot) {
    object(4, 7, 12, 3);
    cell(4, 7).frontObject |= 0x8000;
    spoilUndo();
    // An empty offset lifts each object and puts it back, mark and library included, yet the
    // snapshot is still taken, so undo equals the cells.
    EXPECT_TRUE(CellMoveInsert(*grid, "12", ""));
    EXPECT_EQ(cell(4, 7).frontObject, 0x8000 | 13);
    EXPECT_EQ(cell(4, 7).objectLibrary, 3);
    EXPECT_TRUE(undoHoldsCurrentCells());
}

TEST_F(CellMoveTest, InsertThatDoesNotRunTakesNoSnapshot) {
    struct Case {
        const char* picture;
        const char* offset;
    };
    // Offsets 10 and 99 are refused while 9 and -3 run in other tests. Picture texts that are
    // empty, not digits, negative or with a leading space are refused too.
    const Case cases[] = {{"12", "10"}, {"12", "99"}, {"", "3"}, {"abc", "3"}, {"-1", "3"}, {" 12", "3"}};
    object(4, 7, 12);
    for (const Case& c : cases) {
        spoilUndo();
        EXPECT_FALSE(CellMoveInsert(*grid, c.picture, c.offset)) << c.picture << " / " << c.offset;
        EXPECT_TRUE(undoSpoiled());
        EXPECT_EQ(picture(4, 7), 12);
    }
}

// Columns and rows are scanned from 0 to 990. Objects at column or row 991 and beyond stay put,
// and (990,990) lands on row 999. (0,0) moves once, to row 9.
TEST_F(CellMoveTest, InsertScansColumnsAndRowsUpTo990) {
    object(991, 5, 12);
    object(5, 991, 12);
    object(5, 995, 12);
    object(990, 990, 12);
    object(0, 0, 12);
    EXPECT_TRUE(CellMoveInsert(*grid, "12", "9"));
    EXPECT_EQ(picture(991, 5), 12);
    EXPECT_EQ(picture(991, 14), -1);
    EXPECT_EQ(picture(5, 991), 12);
    EXPECT_EQ(picture(5, 995), 12);
    EXPECT_EQ(picture(990, 999), 12);
    EXPECT_EQ(picture(990, 990), -1);
    EXPECT_EQ(picture(0, 9), 12);
    EXPECT_EQ(picture(0, 0), -1);
}

TEST_F(CellMoveTest, NegativeOffsetMovesObjectsUpAndOffTheTop) {
    // Offset -1: every object of the picture climbs row by row and is lost at
    // the top; an object of another picture in its way is overwritten and lost too.
    object(4, 5, 12);
    object(4, 3, 30);
    cell(4, 3).frontObject |= 0x8000;
    object(4, 0, 12);
    object(6, 990, 12);
    EXPECT_TRUE(CellMoveInsert(*grid, "12", "-1"));
    EXPECT_EQ(cell(4, 5).frontObject, 0);
    EXPECT_EQ(cell(4, 3).frontObject, 0x8000);
    EXPECT_EQ(cell(4, 0).frontObject, 0);
    EXPECT_EQ(cell(6, 990).frontObject, 0);
    // No picture-12 object is left anywhere in column 6 within the scanned rows.
    for (int r = 0; r <= 990; ++r) ASSERT_NE(picture(6, r), 12) << r;
}

TEST_F(CellMoveTest, NegativeOffsetJumpsOverRowsBetweenItsSteps) {
    // Offset -3 from row 5 lands on row 2, then on row -1: rows 4 and 3 are passed over.
    object(4, 5, 12);
    object(4, 3, 30);
    object(4, 2, 31);
    EXPECT_TRUE(CellMoveInsert(*grid, "12", "-3"));
    // Picture 30 on row 3 was passed over. Picture 31 on row 2 was overwritten by the moving
    // object, which then went off the top.
    EXPECT_EQ(picture(4, 3), 30);
    EXPECT_EQ(picture(4, 2), -1);
    EXPECT_EQ(picture(4, 5), -1);
}

// 32766 + 1 fills the 15-bit field, so larger numbers match no stored picture, yet the calls still
// run and return true.
TEST_F(CellMoveTest, HugePictureNumbersMatchNothing) {
    object(4, 7, 12);
    object(4, 8, 32766);
    EXPECT_TRUE(CellMoveInsert(*grid, "2147483647", "1"));
    EXPECT_TRUE(CellMoveDelete(*grid, "40000"));
    EXPECT_TRUE(CellMoveDelete(*grid, "2147483647"));
    EXPECT_EQ(picture(4, 7), 12);
    EXPECT_EQ(picture(4, 8), 32766);
}

// Delete ignores the library and scans up to 999 in both axes, so (999,999) is cleared and the
// margin cell (1000,5) is not. It keeps the mark and the library, and it takes a snapshot.
TEST_F(CellMoveTest, DeleteRemovesThePictureFromEveryLibraryUpTo999) {
    object(0, 0, 0);
    object(10, 10, 0, 7);
    object(999, 999, 0, 2);
    cell(999, 999).frontObject |= 0x8000;
    object(1000, 5, 0); // a margin cell is not scanned
    object(10, 11, 1);
    spoilUndo();
    EXPECT_TRUE(CellMoveDelete(*grid, "0"));
    EXPECT_FALSE(undoSpoiled());
    EXPECT_EQ(cell(0, 0).frontObject, 0);
    EXPECT_EQ(cell(10, 10).frontObject, 0);
    EXPECT_EQ(cell(10, 10).objectLibrary, 7);
    EXPECT_EQ(cell(999, 999).frontObject, 0x8000);
    EXPECT_EQ(picture(1000, 5), 0);
    EXPECT_EQ(picture(10, 11), 1);
}

TEST_F(CellMoveTest, DeleteWithoutAPictureDoesNothing) {
    object(0, 0, 0);
    // A trailing space is refused just like empty, negative or non-numeric text.
    for (const char* text : {"", "-1", "x", "0 "}) {
        spoilUndo();
        EXPECT_FALSE(CellMoveDelete(*grid, text)) << '"' << text << '"';
        EXPECT_TRUE(undoSpoiled());
        EXPECT_EQ(picture(0, 0), 0);
    }
}

} // namespace
