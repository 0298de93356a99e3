/*
 * Tests the big-tile painter. A back tile stores its image + 1 under kIndexMask, next to a mark
 * bit, and images come 50 to a set, with the remainder as the piece's place. A slot is the 2x2
 * block of cells whose anchor sits at even coordinates. PaintBigArea lays a 2x2-slot block of
 * centres and a ring of border pieces that merges with neighbouring patches; it writes them
 * through PutPiece, which writes one anchor and asks the host to redraw it. PutBigTile writes the
 * selected picture into one anchor. Results are read through getBackImage and through the redraws
 * the RecordingHost records.
 */
#include "core/tools/big_tile_painter.h"
#include "core/util/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "recording_host.h"
#include "reference_random.h"

using namespace mapedit;

namespace {

using test::RecordingHost;
using test::ReferenceRandom;
using Redraw = RecordingHost::Redraw;

std::string DescribeCell(const MapGrid& grid, int x, int y) {
    const MapCell& c = grid.at(x, y);
    // A back tile holds image + 1, so an empty cell reads as image -1. For example, backTile 168
    // is image 167, which is set 3, place 17.
    const int image = int(c.backTile & kIndexMask) - 1;
    std::ostringstream os;
    os << "cell (" << x << "," << y << "): backTile=" << c.backTile << " image=" << image
       << " set=" << image / 50 << " place=" << image % 50
       << " mark=" << ((c.backTile & kMarkBit) ? 1 : 0) << " middleTile=" << c.middleTile;
    return os.str();
}

::testing::AssertionResult HoldsPiece(const MapGrid& grid, int x, int y, int set, int place) {
    // The expected image is set * 50 + place; set 3, place 15 is 165.
    if (grid.getBackImage(x, y) == set * 50 + place) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << DescribeCell(grid, x, y) << "; expected set " << set << " place " << place;
}

// The anchors of a rectangle of slots, one text row per slot row: "." empty,
// "C" a centre of `set`, the place number for other pieces of `set`, and
// "s:p" for a piece of another set.
std::string SlotPicture(const MapGrid& grid, int set, int a0, int b0, int a1, int b1) {
    // Stepping by 2 samples only the anchors. Places 0 to 4 all print as "C", so a picture does
    // not depend on which centre variant was drawn.
    std::ostringstream os;
    for (int b = b0; b <= b1; b += 2) {
        for (int a = a0; a <= a1; a += 2) {
            const int image = grid.getBackImage(a, b);
            std::string token;
            if (image < 0) token = ".";
            else if (image / 50 != set) token = std::to_string(image / 50) + ":" + std::to_string(image % 50);
            else if (image % 50 < 5) token = "C";
            else token = std::to_string(image % 50);
            os << (a == a0 ? "" : " ") << token;
        }
        os << "\n";
    }
    return os.str();
}

class BigTilePainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test starts the generator from the same state, so the variants can be compared
        // with a fresh ReferenceRandom.
        ResetRandom();
        tools.curTileSet = 3;
    }

    void area(int col, int row, int set = 3) {
        // PaintBigArea takes the set from the tool state, so it is set before each call.
        tools.curTileSet = set;
        PaintBigArea(ctx, col, row);
    }

    MapGrid& grid() { return doc.grid; }
    std::string picture(int a0, int b0, int a1, int b1, int set = 3) {
        return SlotPicture(grid(), set, a0, b0, a1, b1);
    }

    MapDocument doc;
    ToolState tools;
    RecordingHost host;
    ToolContext ctx{doc, tools, host, -1};
};

// Each case is {place, expected priority}. Places 0-4 give 6, 5-8 give 1, 9-13 give 5, 14-23 give
// 4 and 24-28 give 2. Every other place, negative ones and 50 included, gives 0.
TEST(PiecePriority, FollowsThePlaceRanges) {
    const struct {
        int place, priority;
    } cases[] = {{-1000000, 0}, {-1, 0}, {0, 6}, {4, 6}, {5, 1}, {8, 1}, {9, 5}, {13, 5}, {14, 4},
                 {23, 4}, {24, 2}, {28, 2}, {29, 0}, {49, 0}, {50, 0}};
    for (const auto& c : cases) EXPECT_EQ(PiecePriority(c.place), c.priority) << "place " << c.place;
}

// KeepsPiece is true when the slot holds a piece of the same set whose priority is at least that
// of the new place. The existing joint 11 has priority 5, so it keeps against place 10 (5) and
// place 5 (1) but not against a centre (6).
TEST_F(BigTilePainterTest, KeepsPieceOnlyForStrongerPiecesOfTheSameSet) {
    grid().setBackTile(2, 2, 3 * 50 + 11 + 1); // joint of set 3
    grid().setBackTile(4, 2, 4 * 50 + 0 + 1);  // centre of set 4
    grid().setBackTile(6, 2, 3 * 50 + 16 + 1); // edge of set 3
    EXPECT_TRUE(KeepsPiece(grid(), 2, 2, 3, 10));
    EXPECT_TRUE(KeepsPiece(grid(), 2, 2, 3, 5));
    EXPECT_FALSE(KeepsPiece(grid(), 2, 2, 3, 0));
    EXPECT_FALSE(KeepsPiece(grid(), 4, 2, 3, 10)) << "another set never keeps";
    EXPECT_FALSE(KeepsPiece(grid(), 6, 2, 3, 10)) << "an edge gives way to a joint";
    // An empty slot's image -1 divides to set 0, yet it keeps nothing.
    EXPECT_FALSE(KeepsPiece(grid(), 8, 2, 0, 10)) << "an empty slot reads set 0 but keeps nothing";
    EXPECT_FALSE(KeepsPiece(grid(), -2, 0, 3, 10));
}

TEST_F(BigTilePainterTest, PutPieceWritesTheAnchorOnlyAndRedrawsTheSlot) {
    grid().at(4, 6).backTile = kMarkBit;
    PutPiece(ctx, 4, 6, 3, 17);
    // 3 * 50 + 17 + 1 = 168 goes into the index bits, and the existing mark bit stays set.
    EXPECT_EQ(grid().at(4, 6).backTile, kMarkBit | (150 + 17 + 1)) << DescribeCell(grid(), 4, 6);
    EXPECT_EQ(grid().at(5, 6).backTile, 0);
    EXPECT_EQ(grid().at(4, 7).backTile, 0);
    EXPECT_EQ(host.redraws, (std::vector<Redraw>{{4, 6, 1, 1}}));
}

// area(8, 8) fills the four slots from (8,8) to (10,10) with centres. The ring one slot further
// out takes corners 5, 6, 7 and 8, edges 15/16 at the top, 17/18 at the bottom, 20/22 on the left
// and 21/23 on the right.
TEST_F(BigTilePainterTest, SingleBlockGetsAClosedBorder) {
    area(8, 8);
    EXPECT_EQ(picture(4, 4, 14, 14),
              ". . . . . .\n"
              ". 5 15 16 6 .\n"
              ". 20 C C 21 .\n"
              ". 22 C C 23 .\n"
              ". 7 17 18 8 .\n"
              ". . . . . .\n");
    EXPECT_TRUE(HoldsPiece(grid(), 8, 6, 3, 15));
    EXPECT_TRUE(HoldsPiece(grid(), 12, 12, 3, 8));
}

// Four draws paint the block; each FillCentre over the centre slots (once per
// refining round) draws again in slot order, and only the anchor takes the
// new variant, while the other three cells of a slot keep the first one.
TEST_F(BigTilePainterTest, CentreVariantsFollowTheGeneratorInSlotOrder) {
    ReferenceRandom ref;
    std::vector<int> draws;
    // Twelve draws: four when the block is painted and four in each of two refining rounds,
    // matching the comment above.
    for (int i = 0; i < 12; ++i) draws.push_back(ref.next(5));

    area(8, 8);

    const int slots[4][2] = {{8, 8}, {8, 10}, {10, 8}, {10, 10}};
    for (int k = 0; k < 4; ++k) {
        const int a = slots[k][0], b = slots[k][1];
        // Slot k's anchor holds draw 8 + k from the last round; for (8,10), k = 1, that is
        // draws[9], while its other three cells keep draws[1].
        EXPECT_TRUE(HoldsPiece(grid(), a, b, 3, draws[size_t(8 + k)]));
        EXPECT_TRUE(HoldsPiece(grid(), a + 1, b, 3, draws[size_t(k)]));
        EXPECT_TRUE(HoldsPiece(grid(), a, b + 1, 3, draws[size_t(k)]));
        EXPECT_TRUE(HoldsPiece(grid(), a + 1, b + 1, 3, draws[size_t(k)]));
    }
    // The seed equals the reference's seed after exactly twelve calls, which shows no further draw
    // was made.
    EXPECT_EQ(RandomSeed(), ref.seed()) << "no draws beyond the twelve";
}

TEST_F(BigTilePainterTest, RedrawsEveryWriteAsATwoByTwoBlockStartingWithTheCentre) {
    area(8, 8);
    ASSERT_GE(host.redraws.size(), 4u);
    const std::vector<Redraw> centre{{8, 8, 1, 1}, {8, 10, 1, 1}, {10, 8, 1, 1}, {10, 10, 1, 1}};
    // The first four requests are the centre anchors, column by column: (8,8), (8,10), (10,8),
    // then (10,10).
    EXPECT_EQ(std::vector<Redraw>(host.redraws.begin(), host.redraws.begin() + 4), centre);
    for (const Redraw& r : host.redraws) {
        EXPECT_EQ(r.w, 1);
        EXPECT_EQ(r.h, 1);
        EXPECT_TRUE(r.x0 >= 2 && r.x0 <= 14 && r.y0 >= 2 && r.y0 <= 14) << r;
    }
}

// The second block at (12,8) turns the facing edges into centres. The result is one 4x2-slot patch
// with one ring, whose long edges repeat 15 16 and 17 18.
TEST_F(BigTilePainterTest, BlocksSideBySideMergeIntoOnePatch) {
    area(8, 8);
    area(12, 8);
    EXPECT_EQ(picture(4, 4, 18, 14),
              ". . . . . . . .\n"
              ". 5 15 16 15 16 6 .\n"
              ". 20 C C C C 21 .\n"
              ". 22 C C C C 23 .\n"
              ". 7 17 18 17 18 8 .\n"
              ". . . . . . . .\n");
}

// A block at (12,12) meets the first only at a corner. The slots between them become centres,
// stepped edges 11 and 12 run along the diagonal, and corners 6 and 7 sit on its outer side.
TEST_F(BigTilePainterTest, BlocksTouchingAtACornerGetADiagonalBorder) {
    area(8, 8);
    area(12, 12);
    EXPECT_TRUE(HoldsPiece(grid(), 12, 8, 3, 11));
    EXPECT_TRUE(HoldsPiece(grid(), 14, 10, 3, 11));
    EXPECT_TRUE(HoldsPiece(grid(), 8, 12, 3, 12));
    EXPECT_TRUE(HoldsPiece(grid(), 10, 14, 3, 12));
    EXPECT_TRUE(HoldsPiece(grid(), 14, 8, 3, 6));
    EXPECT_TRUE(HoldsPiece(grid(), 16, 10, 3, 6));
    EXPECT_TRUE(HoldsPiece(grid(), 8, 14, 3, 7));
    EXPECT_TRUE(HoldsPiece(grid(), 10, 16, 3, 7));
    EXPECT_EQ(picture(4, 4, 20, 20),
              ". . . . . . . . .\n"
              ". 5 15 16 6 . . . .\n"
              ". 20 C C 11 6 . . .\n"
              ". 22 C C C 11 6 . .\n"
              ". 7 12 C C C 21 . .\n"
              ". . 7 12 C C 23 . .\n"
              ". . . 7 17 18 8 . .\n"
              ". . . . . . . . .\n"
              ". . . . . . . . .\n");
}

// At the grid's corner the ring slots at -2 are not stored, so the picture starts with the
// centres.
TEST_F(BigTilePainterTest, PatchAtTheGridCornerHasNoTopOrLeftBorder) {
    area(0, 0);
    EXPECT_EQ(picture(0, 0, 8, 8),
              "C C 21 . .\n"
              "C C 23 . .\n"
              "17 18 8 . .\n"
              ". . . . .\n"
              ". . . . .\n");
    // Ring pieces beyond the edge are not stored, but their redraw is still
    // asked for, as for every PutPiece; the host draws nothing there.
    const Redraw leftOfBlock{-2, 0, 1, 1};
    EXPECT_NE(std::find(host.redraws.begin(), host.redraws.end(), leftOfBlock), host.redraws.end());
}

// The set-4 block painted right of the set-3 block puts its corners 5 and 7 at (6,6) and (6,12),
// on the outer corners of the combined shape.
TEST_F(BigTilePainterTest, CornerTestsLookAtPiecesOfAnySet) {
    area(8, 8, 3);
    area(12, 8, 4);
    EXPECT_TRUE(HoldsPiece(grid(), 6, 6, 4, 5));
    EXPECT_TRUE(HoldsPiece(grid(), 6, 12, 4, 7));
}

// The marked cells include centre anchors, non-anchor cells (9,9) and (10,9), and ring anchors.
// Each keeps its mark and still receives a piece.
TEST_F(BigTilePainterTest, BackgroundMarksSurviveArea) {
    const int marked[][2] = {{8, 8}, {9, 9}, {10, 9}, {6, 6}, {12, 8}, {8, 12}};
    for (const auto& m : marked) grid().at(m[0], m[1]).backTile = kMarkBit;
    area(8, 8);
    for (const auto& m : marked) {
        const MapCell& c = grid().at(m[0], m[1]);
        EXPECT_TRUE(c.backTile & kMarkBit) << DescribeCell(grid(), m[0], m[1]);
        EXPECT_NE(c.backTile & kIndexMask, 0) << DescribeCell(grid(), m[0], m[1]);
    }
    EXPECT_TRUE(HoldsPiece(grid(), 6, 6, 3, 5));
    EXPECT_TRUE(HoldsPiece(grid(), 12, 8, 3, 21));
}

TEST_F(BigTilePainterTest, NearTheFarGridEdgeOnlyCellsInsideTheGridChange) {
    // Slots 996 and 998 form the block. Its ring at 1000 lies in cells that are not written, as
    // the loop below checks.
    area(996, 996);
    EXPECT_TRUE(HoldsPiece(grid(), 994, 994, 3, 5));
    EXPECT_EQ(grid().getBackSet(996, 996), 3);
    EXPECT_EQ(grid().at(999, 999).backTile & kIndexMask, grid().at(998, 998).backTile & kIndexMask)
        << "the last centre slot fills cells up to 999";
    for (int x = 1000; x < kGridSize; ++x)
        for (int y = 990; y < kGridSize; ++y) ASSERT_EQ(grid().at(x, y).backTile, 0) << x << "," << y;
    // These two calls make no checks; they only have to return for blocks entirely outside the
    // grid.
    area(1200, 1200);
    area(-4, -4);
}

// One click: the clicked cell, the modifiers, the selected picture, the anchor's value before and
// after, and whether one redraw is expected.
struct BlockCase {
    const char* name;
    int col, row;
    ShiftState shift;
    int selected;
    uint16_t before;     // anchor cell before
    uint16_t expected;   // anchor cell after
    bool redrawn;
};

// Test names in listings show the case's name, not its bytes.
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class BigTileBlockTest : public BigTilePainterTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BigTileBlockTest, WritesOnlyTheAnchor) {
    const BlockCase& c = GetParam();
    // The anchor is the clicked cell rounded down to even, so (5,7) gives (4,6) and (9,3) gives
    // (8,2).
    const int a = (c.col / 2) * 2, b = (c.row / 2) * 2;
    for (int dx = 0; dx < 2; ++dx)
        for (int dy = 0; dy < 2; ++dy) grid().at(a + dx, b + dy).backTile = 156;
    grid().at(a, b).backTile = c.before;
    ctx.selectedTile = c.selected;

    PutBigTile(ctx, c.col, c.row, c.shift);

    // The selection is recorded in every case, even when nothing is drawn.
    EXPECT_EQ(tools.curTileImage, c.selected);
    EXPECT_EQ(grid().at(a, b).backTile, c.expected) << DescribeCell(grid(), a, b);
    EXPECT_EQ(grid().at(a + 1, b).backTile, 156);
    EXPECT_EQ(grid().at(a, b + 1).backTile, 156);
    EXPECT_EQ(grid().at(a + 1, b + 1).backTile, 156);
    const std::vector<Redraw> expected =
        c.redrawn ? std::vector<Redraw>{{a, b, 1, 1}} : std::vector<Redraw>{};
    EXPECT_EQ(host.redraws, expected);
}

ShiftState Alt() { ShiftState s; s.alt = true; return s; }
ShiftState Ctrl() { ShiftState s; s.ctrl = true; return s; }

// Selected picture 42 is stored as 43. The mark bit always survives. Alt clears the index whatever
// is selected, and with no selection (-1) and no Alt nothing is written or redrawn.
INSTANTIATE_TEST_SUITE_P(
    Cases, BigTileBlockTest,
    ::testing::Values(
        BlockCase{"PutsTheSelectedPicture", 5, 7, {}, 42, 0, 43, true},
        BlockCase{"CtrlMakesNoDifference", 5, 7, Ctrl(), 42, 0, 43, true},
        BlockCase{"KeepsTheMark", 4, 6, {}, 7, kMarkBit | 156, kMarkBit | 8, true},
        BlockCase{"AltClearsTheSlot", 9, 3, Alt(), 42, 156, 0, true},
        BlockCase{"AltKeepsTheMark", 9, 3, Alt(), -1, kMarkBit | 156, kMarkBit, true},
        BlockCase{"NoSelectionDoesNothing", 9, 3, {}, -1, 156, 156, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BigTilePainterTest, BlockOutsideTheGridOnlyRecordsTheSelection) {
    // Clicks outside the grid still record the selection; the Alt click only has to return.
    ctx.selectedTile = 10;
    PutBigTile(ctx, -3, 2000, {});
    EXPECT_EQ(tools.curTileImage, 10);
    PutBigTile(ctx, 1001, 5, Alt());
}

} // namespace
