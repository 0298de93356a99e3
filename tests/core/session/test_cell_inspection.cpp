// Decoding one cell for the cell inspector.

#include "core/session/cell_inspection.h"
#include "core/session/editor_session.h"

#include <gtest/gtest.h>

using namespace mapedit;

namespace {

struct CellInspectionTest : ::testing::Test {
    EditorHost host;
    EditorSession session{host};
    // Library files need not exist: the inspector names the file a library reads.
    CellInspectionTest() { session.libraries().openAll(::testing::TempDir()); }
    MapCell& cell(int x, int y) { return session.doc().grid.at(x, y); }
};

} // namespace

TEST_F(CellInspectionTest, DecodesEveryField) {
    MapCell& c = cell(7, 5);
    c.backTile = uint16_t(kMarkBit | (3 * 50 + 17 + 1)); // set 3, place 17, marked
    c.middleTile = uint16_t(2 * 60 + 45 + 1);             // set 2, place 45
    c.frontObject = uint16_t(kMarkBit | (12 + 1));        // picture 12, front mark
    c.objectLibrary = 2;
    c.aniFrame = 0x80 | 4;
    c.aniTick = 9;
    c.light = 3;
    c.door = 0x80 | 5;
    c.doorOffset = 2;
    const CellInspection i = InspectCell(session, 7, 5);
    EXPECT_TRUE(i.inMap);
    EXPECT_EQ(i.backPicture, 167);
    EXPECT_EQ(i.backSet, 3);
    EXPECT_EQ(i.backPlace, 17);
    EXPECT_TRUE(i.backMark);
    EXPECT_EQ(i.middlePicture, 165);
    EXPECT_EQ(i.middleSet, 2);
    EXPECT_EQ(i.middlePlace, 45);
    EXPECT_EQ(i.objectLibrary, 2);
    EXPECT_EQ(i.objectPicture, 12);
    EXPECT_EQ(i.objectFile, "Objects3.orb");
    EXPECT_TRUE(i.frontMark);
    EXPECT_EQ(i.aniFrames, 4);
    EXPECT_TRUE(i.aniAlpha);
    EXPECT_EQ(i.aniTick, 9);
    EXPECT_EQ(i.light, 3);
    EXPECT_EQ(i.door, 5);
    EXPECT_TRUE(i.doorCore);
    EXPECT_EQ(i.doorOffset, 2);
}

TEST_F(CellInspectionTest, EmptyCellAndMarksAlone) {
    cell(4, 4).backTile = kMarkBit;    // a mark without a picture
    cell(4, 4).frontObject = kMarkBit;
    const CellInspection i = InspectCell(session, 4, 4);
    EXPECT_EQ(i.backPicture, -1);
    EXPECT_EQ(i.backSet, -1);
    EXPECT_TRUE(i.backMark);
    EXPECT_EQ(i.middlePicture, -1);
    EXPECT_EQ(i.objectPicture, -1);
    EXPECT_EQ(i.objectFile, "");
    EXPECT_TRUE(i.frontMark);
}

// What the eraser leaves: the object word cleared, the library byte kept.
TEST_F(CellInspectionTest, ObjectWordZeroIsNoObjectWhateverTheLibraryByte) {
    for (const uint16_t word : {uint16_t(0), uint16_t(kMarkBit)}) {
        cell(2, 3).frontObject = word;
        cell(2, 3).objectLibrary = 1; // read as a number: picture 65534 of library 0
        const CellInspection i = InspectCell(session, 2, 3);
        EXPECT_EQ(i.objectPicture, -1) << word;
        EXPECT_EQ(i.objectFile, "") << word;
        EXPECT_EQ(i.objectLibrary, 1) << word;
        EXPECT_EQ(i.frontMark, word != 0);
    }
}

TEST_F(CellInspectionTest, OutsideTheMapReadsNothing) {
    cell(999, 3).light = 7; // the grid has room beyond 998, the map does not
    for (auto [x, y] : {std::pair{-1, 0}, {999, 3}, {0, 1005}}) {
        const CellInspection i = InspectCell(session, x, y);
        EXPECT_FALSE(i.inMap) << x << "," << y;
        EXPECT_EQ(i.light, 0);
    }
}

TEST_F(CellInspectionTest, SegmentWindowShowsTheWholeMapPosition) {
    session.segmentOriginX = 80;
    session.segmentOriginY = 40;
    EXPECT_EQ(InspectCell(session, 5, 7).shownX, 5); // not while no segment window is edited
    session.doc().segmentEditing = true;
    const CellInspection i = InspectCell(session, 5, 7);
    EXPECT_EQ(i.shownX, 85);
    EXPECT_EQ(i.shownY, 47);
    EXPECT_EQ(i.x, 5);
}
