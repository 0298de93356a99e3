// The selection: the rectangle rule of `select` (big-tile snapping with
// even(), clipping to the map) and the bitmap's set operations, runs, count
// and bounds against a plain set of cells.

#include "cell_text.h"
#include "core/regions/cell_selection.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>
#include <utility>
#include <vector>

using namespace mapedit;

namespace {

// Odd negatives go down rather than toward zero (-3 to -4); INT_MIN is even and kept, and INT_MAX
// drops by one.
TEST(EvenFloor, IsTheLargestEvenNumberNotAbove) {
    const std::pair<int64_t, int64_t> cases[] = {{0, 0}, {1, 0}, {2, 2}, {3, 2}, {-1, -2}, {-2, -2},
                                                 {-3, -4}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX - 1}};
    for (auto [n, even] : cases) EXPECT_EQ(EvenFloor(n), even) << n;
}

struct RectCase {
    int x, y, w, h;
    bool bigTiles;
    int mapW, mapH;
    CellBox box;
};

// With big tiles, left and top are floored to even and right and bottom are raised to even. For
// {3,5,1,1}: left 2, top 4, right 3+1 = 4, bottom 6. For {4,4,1,3}: right 5 becomes 6 and bottom 7
// becomes 8. Clipping to the map comes after snapping, so a map 199 high ends the box at 199 even
// with big tiles.
const RectCase kRectCases[] = {
    // Without background the rectangle is taken as given.
    {3, 5, 1, 1, false, 200, 200, {3, 5, 4, 6}},
    {3, 5, 4, 2, false, 200, 200, {3, 5, 7, 7}},
    // With background: even left and top, even right and bottom edges.
    {3, 5, 1, 1, true, 200, 200, {2, 4, 4, 6}},
    {3, 3, 2, 2, true, 200, 200, {2, 2, 6, 6}},
    {4, 4, 2, 2, true, 200, 200, {4, 4, 6, 6}},
    {4, 4, 1, 3, true, 200, 200, {4, 4, 6, 8}},
    {0, 0, 1, 1, true, 200, 200, {0, 0, 2, 2}},
    // even(-3) = -4: the left edge snaps further out, then the map clips it.
    {-3, -3, 5, 5, true, 200, 200, {0, 0, 2, 2}},
    {-3, -3, 5, 5, false, 200, 200, {0, 0, 2, 2}},
    {-3, 1, 3, 1, true, 200, 200, {0, 0, 0, 0}},  // right edge -even(0) = 0: nothing left
    {-3, 1, 4, 1, true, 200, 200, {0, 0, 2, 2}},
    // Clipped to the map, also an odd-sized one.
    {195, 198, 10, 10, false, 200, 200, {195, 198, 200, 200}},
    {197, 197, 1, 1, true, 201, 199, {196, 196, 198, 198}},
    {199, 197, 1, 3, true, 201, 199, {198, 196, 200, 199}},
    {200, 0, 5, 5, false, 200, 200, {0, 0, 0, 0}},
    {0, 0, 5, 5, false, 0, 10, {0, 0, 0, 0}},
    // Sums beyond 32 bits do not wrap.
    {INT_MAX, INT_MAX, INT_MAX, INT_MAX, true, 200, 200, {0, 0, 0, 0}},
    {INT_MIN, INT_MIN, INT_MAX, INT_MAX, true, 200, 200, {0, 0, 0, 0}},
    {-10, -10, INT_MAX, INT_MAX, true, 999, 999, {0, 0, 999, 999}},
    {-10, 0, INT_MAX, 1, false, 1011, 1011, {0, 0, 1011, 1}},
};

TEST(SelectionRect, SnapsAndClips) {
    for (const RectCase& c : kRectCases) {
        const CellBox box = SelectionRect(c.x, c.y, c.w, c.h, c.bigTiles, c.mapW, c.mapH);
        // Any empty box passes for an expected empty one, whatever its corners.
        if (c.box.empty())
            EXPECT_TRUE(box.empty()) << c.x << " " << c.y << " " << c.w << " " << c.h << ": " << box;
        else
            EXPECT_EQ(box, c.box) << c.x << " " << c.y << " " << c.w << " " << c.h << " big " << c.bigTiles;
    }
}

using CellSet = std::set<std::pair<int, int>>;

// Rebuilds a plain cell set from the runs, where each run covers column x from row first up to,
// but not including, last.
CellSet cellsOf(const CellSelection& s) {
    CellSet out;
    s.forEachRun([&](int x, int first, int last) {
        for (int y = first; y < last; ++y) out.insert({x, y});
    });
    return out;
}

// The reference meaning of each SelectOp: Set replaces, Remove erases, and any other op unions.
void applyTo(CellSet& set, const CellBox& b, SelectOp op) {
    if (op == SelectOp::Set) set.clear();
    for (int x = b.left; x < b.right; ++x)
        for (int y = b.top; y < b.bottom; ++y) {
            if (op == SelectOp::Remove) set.erase({x, y});
            else set.insert({x, y});
        }
}

// Bounds are built by uniting one-cell boxes; an empty set returns a default CellBox.
CellBox boundsOf(const CellSet& set) {
    CellBox b;
    for (auto [x, y] : set) b = b.united({x, y, x + 1, y + 1});
    return b;
}

// Boxes that cross the 64-row words, the grid's last row and column.
TEST(CellSelection, AgreesWithASetOfCells) {
    std::mt19937 rng(7);
    // The fixed seed makes every run repeatable. Heights of up to 140 rows let one box span two or
    // more 64-row words.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 40; ++round) {
        CellSelection sel;
        CellSet ref;
        for (int step = 0; step < 12; ++step) {
            const int x = pick(0, kGridSize - 1), y = pick(0, kGridSize - 1);
            const CellBox box{x, y, std::min(kGridSize, x + pick(1, 6)), std::min(kGridSize, y + pick(1, 140))};
            // Casts 0 to 2 onto SelectOp, covering the three ops applyTo handles.
            const SelectOp op = SelectOp(pick(0, 2));
            sel.apply(box, op);
            applyTo(ref, box, op);
            ASSERT_EQ(sel.count(), ref.size());
            ASSERT_EQ(cellsOf(sel), ref);
            ASSERT_EQ(sel.bounds(), boundsOf(ref));
            for (int k = 0; k < 20; ++k) {
                // Probes run from -1 to kGridSize, one cell beyond the grid on each side, where
                // contains must be false.
                const int cx = pick(-1, kGridSize), cy = pick(-1, kGridSize);
                ASSERT_EQ(sel.contains(cx, cy), ref.count({cx, cy}) == 1);
            }
        }
    }
}

// Runs come out column by column, each going down. The ranges here cross the word boundaries at 64
// and 128 and reach the grid's last row, yet stay separate runs.
TEST(CellSelection, RunsFollowEachColumnDown) {
    CellSelection sel;
    sel.apply({4, 60, 5, 70}, SelectOp::Add);
    sel.apply({4, 127, 5, 129}, SelectOp::Add);
    sel.apply({4, 1009, 5, 1011}, SelectOp::Add);
    sel.apply({1010, 0, 1011, 1011}, SelectOp::Add);
    std::vector<std::vector<int>> runs;
    sel.forEachRun([&](int x, int first, int last) { runs.push_back({x, first, last}); });
    const std::vector<std::vector<int>> expected{{4, 60, 70}, {4, 127, 129}, {4, 1009, 1011}, {1010, 0, 1011}};
    EXPECT_EQ(runs, expected);
    // 10 + 2 + 2 rows in column 4, plus a full column of 1011 rows at x = 1010.
    EXPECT_EQ(sel.count(), 10u + 2 + 2 + 1011);
}

TEST(CellSelection, DropOutsideKeepsTheMapsCells) {
    CellSelection sel;
    sel.apply({0, 0, 50, 50}, SelectOp::Set);
    // Keeps only columns below 30 and rows below 20: 30 * 20 = 600 cells. A width of 0 then leaves
    // nothing.
    sel.dropOutside(30, 20);
    EXPECT_EQ(sel.count(), 600u);
    EXPECT_EQ(sel.bounds(), (CellBox{0, 0, 30, 20}));
    sel.dropOutside(0, 5);
    EXPECT_TRUE(sel.empty());
}

TEST(CellSelection, WholeGridAndClear) {
    CellSelection sel;
    // Corners past the grid on both sides are clipped to the grid rather than refused.
    sel.apply({-5, -5, 5000, 5000}, SelectOp::Set);
    EXPECT_EQ(sel.count(), kGridCells);
    EXPECT_EQ(sel.bounds(), (CellBox{0, 0, kGridSize, kGridSize}));
    sel.clear();
    EXPECT_TRUE(sel.empty());
    EXPECT_TRUE(sel.bounds().empty());
}

TEST(CellSelection, OrColumnIgnoresRowsPastTheGrid) {
    CellSelection sel;
    uint64_t words[CellSelection::kWordsPerColumn];
    for (uint64_t& w : words) w = ~uint64_t(0);
    // All-ones words still give exactly kGridSize cells, because bits in the last word beyond the
    // grid's rows are dropped.
    sel.orColumn(3, words);
    EXPECT_EQ(sel.count(), size_t(kGridSize));
    EXPECT_EQ(sel.bounds(), (CellBox{3, 0, 4, kGridSize}));
}

} // namespace
