/*
 * Tests the small-tile painter, which lays middle tiles of ToolState::curSmallSet as a shape of
 * kinds. Kind 0 fills the inside, kinds 1 to 8 form the ring U, UR, R, DR, D, DL, L, UL, and kinds
 * 9 to 12 appear at diagonal and L-shaped joins. PaintSmallArea writes the centre, then a ring
 * around it, then runs passes that rewrite neighbouring kinds; each write takes a fresh variant
 * from the shared random source. ReferenceRandom repeats that source's sequence from the seed set
 * by ResetRandom, so tests can predict every stored value and count draws through RandomSeed.
 * KindPicture renders results as text for whole-block comparisons.
 */
#include "core/util/random.h"
#include "core/tools/small_tile_painter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "recording_host.h"
#include "reference_random.h"

using namespace mapedit;

namespace {

// A stored middle tile is image + 1, with set image / 60 and place image % 60, as DescribeCell
// prints.
constexpr int kSet = 2; // places 120..179, stored values 121..180

using test::RecordingHost;
using test::ReferenceRandom;
using Redraw = RecordingHost::Redraw;

std::string DescribeCell(const MapGrid& grid, int x, int y) {
    const MapCell& c = grid.at(x, y);
    // A stored 0 is the empty tile, which gives image -1 and no set.
    const int image = int(c.middleTile) - 1;
    std::ostringstream os;
    os << "cell (" << x << "," << y << "): middleTile=" << c.middleTile << " image=" << image
       << " set=" << (image >= 0 ? image / 60 : -1) << " place=" << (image >= 0 ? image % 60 : -1)
       << " kind=" << SmallKind(grid, kSet, x, y) << " backTile=" << c.backTile;
    return os.str();
}

::testing::AssertionResult HasKind(const MapGrid& grid, int x, int y, int kind) {
    // Returning an AssertionResult lets a failure print the cell's fields and kind.
    if (SmallKind(grid, kSet, x, y) == kind) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << DescribeCell(grid, x, y) << "; expected kind " << kind;
}

// Kinds of a rectangle of cells, one text row per grid row; "." is kind -1.
std::string KindPicture(const MapGrid& grid, int x0, int y0, int x1, int y1) {
    std::ostringstream os;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const int k = SmallKind(grid, kSet, x, y);
            // Cells are separated by one space, with none before the first.
            os << (x == x0 ? "" : " ") << (k < 0 ? std::string(".") : std::to_string(k));
        }
        os << "\n";
    }
    return os.str();
}

using Cells = std::vector<std::pair<int, int>>;

class SmallTilePainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRandom();
        tools.curSmallSet = kSet;
    }

    void paint(const Cells& cells) {
        for (const auto& [x, y] : cells) PaintSmallArea(ctx, x, y);
    }
    MapGrid& grid() { return doc.grid; }
    std::string picture(int x0, int y0, int x1, int y1) { return KindPicture(grid(), x0, y0, x1, y1); }

    MapDocument doc;
    ToolState tools;
    RecordingHost host;
    ToolContext ctx{doc, tools, host, -1};
};

TEST(SmallKind, MapsPlacesOfTheCurrentSetToKinds) {
    MapDocument doc;
    // Places 0..7 (stored 121..128) are kind 0, then each of kinds 1..13 takes four places. So
    // 129..132 is kind 1, 161 is kind 9 and 177..180 is kind 13. The values 0, 120, 61 and 181 are
    // not places of set 2 and give -1.
    const struct {
        int stored, kind;
    } cases[] = {{0, -1},   {120, -1}, {121, 0},  {128, 0},  {129, 1},  {132, 1}, {133, 2},
                 {160, 8},  {161, 9},  {173, 12}, {176, 12}, {177, 13}, {180, 13}, {181, -1},
                 {61, -1}};
    for (const auto& c : cases) {
        doc.grid.setMiddleTile(3, 3, c.stored);
        EXPECT_EQ(SmallKind(doc.grid, kSet, 3, 3), c.kind) << "stored " << c.stored;
    }
    // Column 999 still holds a tile, so the -1 comes from the map bounds, not from the cell.
    doc.grid.setMiddleTile(999, 5, 121);
    EXPECT_EQ(SmallKind(doc.grid, kSet, 999, 5), -1) << "column 999 is outside the map";
    EXPECT_EQ(SmallKind(doc.grid, kSet, -1, 5), -1);
}

TEST(SmallPiece, DrawsAFreshVariantOfTheKind) {
    ResetRandom();
    ReferenceRandom ref;
    // Kind 0 picks one of eight variants, 121 + next(8), and -1 is drawn like kind 0. Kinds 1..12
    // pick one of four, starting at 120 + 4 * kind + 5: 129 for kind 1 and 173 for kind 12.
    EXPECT_EQ(SmallPiece(kSet, 0), 121 + ref.next(8));
    EXPECT_EQ(SmallPiece(kSet, -1), 121 + ref.next(8));
    EXPECT_EQ(SmallPiece(kSet, 1), 129 + ref.next(4));
    EXPECT_EQ(SmallPiece(kSet, 12), 173 + ref.next(4));
}

// Painting one cell: a centre and the ring U, UR, R, DR, D, DL, L, UL, each
// with its own draw; the first pass changes nothing; the nine cells are
// redrawn once each in the order they were first written.
TEST_F(SmallTilePainterTest, SingleCellGetsARingInRingOrder) {
    ReferenceRandom ref;
    PaintSmallArea(ctx, 5, 5);

    EXPECT_EQ(picture(4, 4, 6, 6),
              "8 1 2\n"
              "7 0 3\n"
              "6 5 4\n");
    // The centre draws first, so its value takes the reference's first number.
    EXPECT_EQ(grid().at(5, 5).middleTile, 121 + ref.next(8)) << DescribeCell(grid(), 5, 5);
    const int ring[8][2] = {{5, 4}, {6, 4}, {6, 5}, {6, 6}, {5, 6}, {4, 6}, {4, 5}, {4, 4}};
    std::vector<Redraw> expected{{5, 5, 0, 0}};
    for (int k = 1; k <= 8; ++k) {
        const int x = ring[k - 1][0], y = ring[k - 1][1];
        // Ring cell k has kind k and draws next, in ring order; U (k = 1) gets 129 + next(4).
        EXPECT_EQ(grid().at(x, y).middleTile, 120 + 4 * k + 4 + 1 + ref.next(4))
            << DescribeCell(grid(), x, y);
        expected.push_back({x, y, 0, 0});
    }
    EXPECT_EQ(host.redraws, expected);
    // Equal seeds show exactly nine draws, so the pass after the ring drew nothing.
    EXPECT_EQ(RandomSeed(), ref.seed());
}

TEST_F(SmallTilePainterTest, NeighbourExtendsTheEdges) {
    paint({{5, 5}});
    host.redraws.clear();
    // (6, 5) was the R edge of the first cell; painting it turns the two centres into one block
    // two cells wide.
    PaintSmallArea(ctx, 6, 5);
    EXPECT_EQ(picture(4, 4, 7, 6),
              "8 1 1 2\n"
              "7 0 0 3\n"
              "6 5 5 4\n");
    // Written first: the centre, then the new ring cells; then the pass.
    ASSERT_GE(host.redraws.size(), 4u);
    // The centre comes first, then the new ring column at x = 7, top to bottom.
    EXPECT_EQ(host.redraws[0], (Redraw{6, 5, 0, 0}));
    EXPECT_EQ(host.redraws[1], (Redraw{7, 4, 0, 0}));
    EXPECT_EQ(host.redraws[2], (Redraw{7, 5, 0, 0}));
    EXPECT_EQ(host.redraws[3], (Redraw{7, 6, 0, 0}));
    for (size_t i = 0; i < host.redraws.size(); ++i)
        for (size_t j = i + 1; j < host.redraws.size(); ++j)
            EXPECT_NE(host.redraws[i], host.redraws[j]) << "a cell is redrawn once";
}

struct ShapeCase {
    const char* name;
    Cells painted;
    Cells probes;        // cells whose kinds are checked
    std::vector<int> kinds;
};

// Test names in listings show the case's name, not its bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class SmallTileShapeTest : public SmallTilePainterTest,
                           public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(SmallTileShapeTest, GivesTheExpectedKinds) {
    const ShapeCase& c = GetParam();
    paint(c.painted);
    // This guards the loop below against a case whose two lists differ in length.
    ASSERT_EQ(c.probes.size(), c.kinds.size());
    for (size_t i = 0; i < c.probes.size(); ++i)
        EXPECT_TRUE(HasKind(grid(), c.probes[i].first, c.probes[i].second, c.kinds[i]));
}

// Two diagonal cells give kinds 9 to 12 at the cells between them. The row-0 case contrasts with
// the last one: the UR corner written at row 0 stays kind 2, while at row 2 it becomes a top edge.
INSTANTIATE_TEST_SUITE_P(
    Cases, SmallTileShapeTest,
    ::testing::Values(
        ShapeCase{"DiagonalDownRight", {{5, 5}, {6, 6}}, {{6, 5}, {5, 6}}, {11, 9}},
        ShapeCase{"DiagonalDownLeft", {{6, 5}, {5, 6}}, {{5, 5}, {6, 6}}, {10, 12}},
        ShapeCase{"LShapeBend", {{5, 5}, {6, 5}, {7, 5}, {5, 6}, {5, 7}}, {{6, 6}}, {12}},
        ShapeCase{"GapBetweenTwoCellsFills", {{5, 5}, {7, 5}}, {{6, 5}}, {0}},
        ShapeCase{"GridCorner", {{0, 0}}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {0, 3, 5, 4}},
        ShapeCase{"RowZeroIsNeverRevisited", {{1, 1}, {2, 1}}, {{2, 0}}, {2}},
        ShapeCase{"AwayFromTheEdgeTheCornerBecomesAnEdge", {{3, 3}, {4, 3}}, {{4, 2}}, {1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmallTilePainterTest, RingOfEightClosesIntoASolidBlock) {
    // Painting eight cells around (6, 6) leaves it unpainted, yet the passes fill it with kind 0.
    paint({{5, 5}, {6, 5}, {7, 5}, {5, 6}, {7, 6}, {5, 7}, {6, 7}, {7, 7}});
    EXPECT_EQ(picture(4, 4, 8, 8),
              "8 1 1 1 2\n"
              "7 0 0 0 3\n"
              "7 0 0 0 3\n"
              "7 0 0 0 3\n"
              "6 5 5 5 4\n");
}

TEST_F(SmallTilePainterTest, GridCornerRedrawsRingCellsOutsideTheGridToo) {
    PaintSmallArea(ctx, 0, 0);
    // All nine ring cells are redrawn, including those at -1 that the grid cannot hold.
    const std::vector<Redraw> expected{{0, 0, 0, 0},  {0, -1, 0, 0}, {1, -1, 0, 0},
                                       {1, 0, 0, 0},  {1, 1, 0, 0},  {0, 1, 0, 0},
                                       {-1, 1, 0, 0}, {-1, 0, 0, 0}, {-1, -1, 0, 0}};
    EXPECT_EQ(host.redraws, expected);
    ReferenceRandom ref;
    // Eight variants are drawn for the centre and four for each ring cell, whether or not the cell
    // is outside the grid.
    for (int i = 0; i < 9; ++i) ref.next(i == 0 ? 8 : 4);
    EXPECT_EQ(RandomSeed(), ref.seed()) << "writes outside the grid draw their variants too";
}

TEST_F(SmallTilePainterTest, AnotherSetsTileIsReplacedByTheRing) {
    // 5 * 60 + 10 + 1 is place 10 of set 5, not of the current set.
    grid().setMiddleTile(5, 4, 5 * 60 + 10 + 1);
    PaintSmallArea(ctx, 5, 5);
    EXPECT_TRUE(HasKind(grid(), 5, 4, 1));
}

// A place 56..59 piece of the set is not replaced by the ring, but the
// passes visit it and the edge rule rewrites it.
TEST_F(SmallTilePainterTest, KindThirteenNeighbourBecomesATopEdge) {
    // Stored value 177 is place 56, which is kind 13.
    grid().setMiddleTile(5, 4, 120 + 56 + 1);
    PaintSmallArea(ctx, 5, 5);
    EXPECT_TRUE(HasKind(grid(), 5, 4, 1));
    EXPECT_EQ(picture(4, 4, 6, 6),
              "8 1 2\n"
              "7 0 3\n"
              "6 5 4\n");
}

TEST_F(SmallTilePainterTest, CellsOfOtherLayersAreUntouched) {
    grid().at(5, 5).backTile = kMarkBit | 7;
    grid().at(5, 5).frontObject = 9;
    grid().at(6, 6).light = 3;
    PaintSmallArea(ctx, 5, 5);
    EXPECT_EQ(grid().at(5, 5).backTile, kMarkBit | 7);
    EXPECT_EQ(grid().at(5, 5).frontObject, 9);
    EXPECT_EQ(grid().at(6, 6).light, 3);
}

TEST_F(SmallTilePainterTest, FarEdgeWritesStayInsideTheGrid) {
    // Ring writes from (998, 998) reach column 999, which SmallKind treats as outside. The loop
    // below checks that no write reaches x = 1000 or beyond, even from (1500, 3).
    paint({{998, 998}, {997, 998}, {999, 999}, {1500, 3}, {-7, -7}, {998, 0}});
    EXPECT_TRUE(HasKind(grid(), 998, 998, 0));
    const int written = grid().at(999, 998).middleTile;
    EXPECT_TRUE(written >= 121 && written <= 180) << "column 999 is still written: " << written;
    for (int x = 1000; x < kGridSize; ++x)
        for (int y = 0; y < kGridSize; ++y) ASSERT_EQ(grid().at(x, y).middleTile, 0) << x << "," << y;
}

} // namespace
