/*
 * Checks FillBigTiles, the Fill tool over big-tile slots, and FillMarks/FillMarksWithLimit, the
 * Limit tool that spreads mark bits. Each is compared against a plain recursive reference defined
 * here, which is run on a copy of the same cells. The comparison covers every cell byte, plus
 * either the sequence of redraws or the fill counter. Since each filled anchor takes the next
 * random draw, the tool under test must reproduce the recursion's visiting order exactly. Full-map
 * references run on a thread with a 1 GiB stack.
 */
#include "core/tools/fill_tools.h"

#include "core/util/random.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "reference_random.h"

using namespace mapedit;

namespace {

using test::ReferenceRandom;

// Keeps every redraw request in order so it can be compared with the reference's list.
struct RedrawRecorder : EditorHost {
    std::vector<std::array<int, 4>> redraws;
    void redrawCells(int x0, int y0, int w, int h) override { redraws.push_back({x0, y0, w, h}); }
};

// Deep recursive references need more room than the default thread stack.
void RunOnBigStack(const std::function<void()>& fn) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // 1 << 30 bytes is 1 GiB of stack.
    pthread_attr_setstacksize(&attr, size_t(1) << 30);
    pthread_t thread;
    // A captureless lambda converts to the plain function pointer that pthread_create needs; the
    // std::function travels through the void* argument.
    auto body = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    // pthread_create takes a non-const void*; body only calls the function through a const
    // pointer.
    ASSERT_EQ(pthread_create(&thread, &attr, body, const_cast<std::function<void()>*>(&fn)), 0);
    // Joining before returning keeps fn and everything its lambda references alive while the
    // thread runs.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

// The big-tile fill written the plain recursive way.
struct ReferenceTileFill {
    MapGrid& grid;
    int width, height, source, target;
    ReferenceRandom random;
    std::vector<std::array<int, 4>> redraws;

    // Works in anchor coordinates, stepping by 2. A slot is filled only when it holds the source
    // set and is either a centre (places 0 to 4) or empty. For an empty slot the image is -1, so
    // both set and place read -1.
    void visit(int a, int b) {
        if (a < 0 || b < 0 || a >= width || b >= height) return;
        const int image = grid.getBackImage(a, b);
        const int set = image < 0 ? -1 : image / 50;
        const int place = image % 50;
        if (set != source) return;
        if (!(place >= 0 && place <= 4) && place != -1) return;
        // Without this check, a fill whose target equals the source would revisit the same slots
        // forever.
        if (set == target) return;
        // The variant is drawn before the redraw is recorded. Neighbours go west, north, east,
        // then south, which fixes the order of the draws.
        grid.setBackTile(a, b, target * 50 + random.next(5) + 1);
        redraws.push_back({a, b, 1, 1});
        visit(a - 2, b);
        visit(a, b - 2);
        visit(a + 2, b);
        visit(a, b + 2);
    }
};

// The mark fill written the plain recursive way, counter included.
struct ReferenceMarkFill {
    MapGrid& grid;
    int width, height;
    ShiftState shift;
    int32_t limit;
    int64_t count = 0;

    // Every attempt adds one to the counter, and each refused attempt, whether over the limit,
    // outside the map or blocked, takes it back. A refused first click therefore leaves -1, while
    // a blocked first cell leaves 0.
    void visit(int x, int y) {
        if (count >= limit || x < 0 || y < 0 || x >= width || y >= height) {
            count = count - 1;
            return;
        }
        count = count + 1;
        MapCell& c = grid.at(x, y);
        // Blocked is the default, so a click without left or right marks nothing. With both
        // buttons, only the front mark blocks.
        bool blocked = true;
        if (shift.right)
            blocked = (c.frontObject & 0x8000) != 0;
        else if (shift.left)
            blocked = (c.backTile & 0x8000) != 0;
        if (blocked) {
            count = count - 1;
            return;
        }
        // The mark is set before recursing, so the cell blocks any later visit.
        if (shift.left) c.backTile |= 0x8000;
        if (shift.right) c.frontObject |= 0x8000;
        visit(x - 1, y);
        visit(x, y - 1);
        visit(x + 1, y);
        visit(x, y + 1);
    }
};

ShiftState Buttons(bool left, bool right, bool middle = false) {
    ShiftState s;
    s.left = left;
    s.right = right;
    s.middle = middle;
    return s;
}

class FillToolsTest : public ::testing::Test {
protected:
    std::unique_ptr<MapDocument> doc = std::make_unique<MapDocument>();
    ToolState tools;
    RedrawRecorder host;
    ToolContext ctx{*doc, tools, host};

    MapGrid& grid() { return doc->grid; }
    // The piece is stored as set * 50 + place + 1. The first test reads it back from all four
    // cells of the slot.
    void slot(int a, int b, int set, int place) { grid().setBigTile(a, b, set * 50 + place + 1); }
    // Copies the current cells into a second grid for a reference run.
    std::unique_ptr<MapGrid> copyGrid() {
        auto copy = std::make_unique<MapGrid>();
        std::memcpy(static_cast<void*>(copy->cells()), grid().cells(), kGridBytes);
        return copy;
    }
    bool sameCells(const MapGrid& other) {
        return std::memcmp(grid().cells(), other.cells(), kGridBytes) == 0;
    }
    // What the dispatch does before the Fill tool.
    void clickFill(int col, int row) {
        // An empty anchor gives source set -1; otherwise the source is the image divided by 50.
        tools.fillSourceSet = grid().getBackImage(col, row) < 0 ? -1 : grid().getBackImage(col, row) / 50;
        FillBigTiles(ctx, col, row);
    }
    // Runs the fill and the reference from the same state and compares cells and redraws.
    void expectTileFillMatchesReference(int col, int row) {
        auto ref = copyGrid();
        // ResetRandom puts the tool's generator where a fresh ReferenceRandom starts, so both draw
        // the same variants.
        ResetRandom();
        host.redraws.clear();
        clickFill(col, row);
        ReferenceTileFill reference{*ref, doc->width, doc->height, tools.fillSourceSet, tools.curTileSet, {}, {}};
        reference.visit(col, row);
        EXPECT_TRUE(sameCells(*ref)) << "click at " << col << "," << row;
        EXPECT_EQ(host.redraws, reference.redraws) << "click at " << col << "," << row;
    }
    void expectMarkFillMatchesReference(int col, int row, const ShiftState& shift, int32_t limit) {
        auto ref = copyGrid();
        // The tool adds to fillCount, so it starts from 0 like the reference's counter.
        tools.fillCount = 0;
        FillMarksWithLimit(ctx, col, row, shift, limit);
        ReferenceMarkFill reference{*ref, doc->width, doc->height, shift, limit};
        reference.visit(col, row);
        EXPECT_TRUE(sameCells(*ref)) << "click at " << col << "," << row << " limit " << limit;
        EXPECT_EQ(tools.fillCount, reference.count) << "click at " << col << "," << row << " limit " << limit;
    }
};

// ---- Fill tool on big tiles ----

TEST_F(FillToolsTest, AreaPatchOfSetThreeGetsNewCentresAndKeepsItsBorder) {
    // A set-3 patch as Area leaves it at (8, 8).
    const int centres[4][3] = {{8, 8, 0}, {8, 10, 3}, {10, 8, 4}, {10, 10, 1}};
    // Centre places 0, 3, 4 and 1 sit inside a ring of border pieces.
    for (auto& c : centres) slot(c[0], c[1], 3, c[2]);
    const int border[][3] = {{8, 6, 15},  {10, 6, 16}, {8, 12, 17}, {10, 12, 18}, {6, 8, 20}, {6, 10, 22},
                             {12, 8, 21}, {12, 10, 23}, {6, 6, 5},  {12, 6, 6},   {6, 12, 7},  {12, 12, 8}};
    for (auto& b : border) slot(b[0], b[1], 3, b[2]);
    tools.curTileSet = 5;
    expectTileFillMatchesReference(8, 8);

    // Filled in the order (8,8), (10,8), (10,10), (8,10), with variants drawn in that order.
    ReferenceRandom random;
    // From (8,8) west and north are border pieces, so east (10,8) comes next. From there south
    // reaches (10,10), and from (10,10) west reaches (8,10).
    const int order[4][2] = {{8, 8}, {10, 8}, {10, 10}, {8, 10}};
    for (auto& o : order) {
        EXPECT_EQ(grid().getBackImage(o[0], o[1]), 5 * 50 + random.next(5)) << o[0] << "," << o[1];
        // The other three cells of the slot keep their set-3 centre piece.
        EXPECT_EQ(grid().getBackSet(o[0] + 1, o[1]), 3);
        EXPECT_EQ(grid().getBackSet(o[0], o[1] + 1), 3);
        EXPECT_EQ(grid().getBackSet(o[0] + 1, o[1] + 1), 3);
    }
    for (auto& b : border) EXPECT_EQ(grid().getBackImage(b[0], b[1]), 3 * 50 + b[2]);
    ASSERT_EQ(host.redraws.size(), 4u);
    EXPECT_EQ(host.redraws[1], (std::array<int, 4>{10, 8, 1, 1}));
}

// A 20x20 map has anchors 0, 2, ..., 18 on each axis, so 10 * 10 = 100 slots. Only anchors are
// written; every other cell, and the cells at 20 and 21, stay empty.
TEST_F(FillToolsTest, EmptyMapOfTwentyGetsAllHundredAnchors) {
    doc->width = doc->height = 20;
    tools.curTileSet = 7;
    expectTileFillMatchesReference(10, 10);
    int filled = 0;
    for (int x = 0; x < 22; ++x)
        for (int y = 0; y < 22; ++y) {
            const bool anchor = x % 2 == 0 && y % 2 == 0 && x < 20 && y < 20;
            if (anchor) {
                ++filled;
                EXPECT_EQ(grid().getBackSet(x, y), 7);
                EXPECT_LE(grid().getBackInSet(x, y), 4);
            } else {
                EXPECT_EQ(grid().getBackImage(x, y), -1) << x << "," << y;
            }
        }
    EXPECT_EQ(filled, 100);
    EXPECT_EQ(host.redraws.size(), 100u);
}

TEST_F(FillToolsTest, ClicksThatFillNothingDrawNoRandomNumber) {
    doc->width = doc->height = 20;
    slot(4, 4, 5, 2);  // a slot of the current set
    slot(8, 8, 3, 15); // an edge of another set
    tools.curTileSet = 5;
    // Cases: a slot already of the current set, an edge piece (not a centre) of another set, and
    // clicks at 20 or -2, outside the map.
    const int clicks[][2] = {{4, 4}, {8, 8}, {20, 0}, {0, 20}, {-2, 0}};
    for (auto& c : clicks) {
        ResetRandom();
        auto before = copyGrid();
        clickFill(c[0], c[1]);
        EXPECT_TRUE(sameCells(*before)) << c[0] << "," << c[1];
        // RandomSeed still at 0 after ResetRandom shows that no variant was drawn.
        EXPECT_EQ(RandomSeed(), 0u) << c[0] << "," << c[1];
    }
    EXPECT_TRUE(host.redraws.empty());
}

TEST_F(FillToolsTest, KeepsBackgroundMarksOfFilledAnchors) {
    doc->width = doc->height = 4;
    // Anchor (2,2) holds only the mark; after the fill it keeps the mark and also holds set 1.
    grid().at(2, 2).backTile = 0x8000;
    tools.curTileSet = 1;
    clickFill(0, 0);
    EXPECT_EQ(grid().at(2, 2).backTile & 0x8000, 0x8000);
    EXPECT_EQ(grid().getBackSet(2, 2), 1);
}

// Random maps of empty slots, centres and border pieces of a few sets, with
// fills started all over them, against the recursive reference.
TEST_F(FillToolsTest, MatchesRecursiveFillOnRandomMaps) {
    // A fixed seed makes the maps repeatable. Slots go up to size + 2, so a row and column of
    // pieces lie just beyond the map, where the fill must not go.
    std::mt19937 gen(12345);
    const int sizes[][2] = {{16, 14}, {21, 17}, {40, 40}, {7, 31}};
    for (auto& size : sizes) {
        for (int round = 0; round < 6; ++round) {
            grid().zeroCells();
            doc->width = size[0];
            doc->height = size[1];
            for (int a = 0; a < size[0] + 2; a += 2)
                for (int b = 0; b < size[1] + 2; b += 2) {
                    // Mostly centres of set 1, so that the patches are large.
                    const int kind = int(gen() % 20);
                    if (kind < 3) continue;                                   // empty
                    if (kind < 16) slot(a, b, 1, int(gen() % 5));             // centre
                    else if (kind < 18) slot(a, b, 1, 5 + int(gen() % 19));   // border
                    else slot(a, b, int(gen() % 3), int(gen() % 50));         // anything
                }
            tools.curTileSet = int(gen() % 4);
            // Dividing by 2 and multiplying by 2 rounds the click down to an anchor.
            const int col = int(gen() % unsigned(size[0] + 2)) / 2 * 2;
            const int row = int(gen() % unsigned(size[1] + 2)) / 2 * 2;
            SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1] << " round " << round);
            expectTileFillMatchesReference(col, row);
        }
    }
}

// The 999x999 map has anchors 0, 2, ..., 998 on each axis: 500 * 500 = 250000 slots, and so that
// many redraws. The recursion can go very deep, so the reference runs on the big stack.
TEST_F(FillToolsTest, FullMapFillReachesEverySlotInRecursiveOrder) {
    doc->width = doc->height = 999;
    tools.curTileSet = 2;
    auto ref = copyGrid();
    ResetRandom();
    clickFill(500, 500);
    ReferenceTileFill reference{*ref, 999, 999, -1, 2, {}, {}};
    RunOnBigStack([&] { reference.visit(500, 500); });
    EXPECT_EQ(host.redraws.size(), 250000u);
    EXPECT_TRUE(sameCells(*ref));
    // Compared with == so that a failure does not print a quarter million entries.
    EXPECT_TRUE(host.redraws == reference.redraws);
    EXPECT_EQ(grid().getBackSet(998, 998), 2);
    // (999,998) is not an anchor, so it stays 0.
    EXPECT_EQ(grid().at(999, 998).backTile, 0);
}

TEST_F(FillToolsTest, CurrentSetTooLargeForTheFieldStillEnds) {
    // 16384 * 50 + place + 1 keeps only the place + 1 in the tile field, so a
    // filled slot reads as set 0 again; each slot is still filled once.
    doc->width = doc->height = 10;
    tools.curTileSet = 16384;
    clickFill(0, 0);
    // A 10x10 map has 5 * 5 = 25 slots.
    EXPECT_EQ(host.redraws.size(), 25u);
}

// ---- Limit tool (mark fill) ----

TEST_F(FillToolsTest, RoomWithWallsOfBackgroundMarksIsMarkedInside) {
    doc->width = doc->height = 20;
    // Walls run along rows and columns 4 and 10. The 5x5 inside, 25 cells, is marked. Accepted
    // cells add to the counter and refused attempts cancel out, so it ends at 25.
    for (int i = 4; i <= 10; ++i) {
        grid().at(i, 4).backTile |= 0x8000;
        grid().at(i, 10).backTile |= 0x8000;
        grid().at(4, i).backTile |= 0x8000;
        grid().at(10, i).backTile |= 0x8000;
    }
    auto expected = copyGrid();
    for (int x = 5; x <= 9; ++x)
        for (int y = 5; y <= 9; ++y) expected->at(x, y).backTile |= 0x8000;
    FillMarks(ctx, 7, 7, Buttons(true, false));
    EXPECT_TRUE(sameCells(*expected));
    EXPECT_EQ(tools.fillCount, 25);
}

TEST_F(FillToolsTest, RightButtonSpreadsFrontMarksUpToFrontMarks) {
    doc->width = doc->height = 6;
    // Column 3 holds picture 9 with a front mark. The right-button fill marks columns 0 to 2,
    // leaves 4 and 5 alone, and keeps the wall's picture and every background word.
    for (int y = 0; y < 6; ++y) grid().at(3, y).frontObject = 0x8000 | 9;
    grid().at(1, 1).backTile = 0x8000; // a background mark does not stop the front fill
    FillMarks(ctx, 0, 0, Buttons(false, true));
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 6; ++y) EXPECT_EQ(grid().getFrontMark(x, y), 0x8000) << x << "," << y;
    for (int x = 4; x < 6; ++x)
        for (int y = 0; y < 6; ++y) EXPECT_EQ(grid().getFrontMark(x, y), 0) << x << "," << y;
    EXPECT_EQ(grid().at(3, 2).frontObject, 0x8000 | 9);
    EXPECT_EQ(grid().at(0, 0).backTile, 0);
}

TEST_F(FillToolsTest, BothButtonsSetBothMarksAndStopAtFrontMarks) {
    doc->width = doc->height = 3;
    // With both buttons only front marks block. Column 0 gets both marks, and the wall column's
    // background stays unmarked.
    grid().at(1, 0).frontObject = 0x8000;
    grid().at(1, 1).frontObject = 0x8000;
    grid().at(1, 2).frontObject = 0x8000;
    FillMarks(ctx, 0, 1, Buttons(true, true));
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(grid().at(0, y).backTile, 0x8000);
        EXPECT_EQ(grid().at(0, y).frontObject, 0x8000);
        EXPECT_EQ(grid().at(2, y).frontObject, 0);
        EXPECT_EQ(grid().at(1, y).backTile, 0);
    }
}

TEST_F(FillToolsTest, MiddleButtonAndClicksOutsideMarkNothing) {
    doc->width = doc->height = 10;
    struct Case {
        int col, row;
        ShiftState shift;
        int32_t count;
    };
    // Each case is a click, the buttons, and the expected counter. The middle button alone is
    // blocked at once, so the counter ends at 0; clicks outside the map are refused, so it ends at
    // -1.
    const Case cases[] = {
        {3, 3, Buttons(false, false, true), 0}, // blocked at once, the counter back to 0
        {10, 3, Buttons(true, false), -1},      // refused at the map's edge
        {-1, 0, Buttons(false, true), -1},
        {3, 1000, Buttons(true, false), -1},
    };
    for (const Case& c : cases) {
        tools.fillCount = 0;
        auto before = copyGrid();
        FillMarks(ctx, c.col, c.row, c.shift);
        EXPECT_TRUE(sameCells(*before)) << c.col << "," << c.row;
        EXPECT_EQ(tools.fillCount, c.count) << c.col << "," << c.row;
    }
}

// With a small limit the counter decides which neighbours are refused, and so
// the order and even the reach of the fill; the explicit stack has to follow
// the recursion attempt by attempt.
TEST_F(FillToolsTest, MatchesRecursiveFillWithSmallLimitsOnRandomMaps) {
    std::mt19937 gen(777);
    const int sizes[][2] = {{5, 5}, {12, 9}, {30, 30}, {1, 17}};
    // Limits run from 1 up to 65535, and the mark density is up to 39 percent.
    const int32_t limits[] = {1, 2, 3, 5, 17, 100, 65535};
    for (auto& size : sizes)
        for (int32_t limit : limits)
            for (int round = 0; round < 4; ++round) {
                grid().zeroCells();
                doc->width = size[0];
                doc->height = size[1];
                const unsigned density = gen() % 40;
                for (int x = 0; x < size[0]; ++x)
                    for (int y = 0; y < size[1]; ++y) {
                        if (gen() % 100 < density) grid().at(x, y).backTile |= 0x8000;
                        if (gen() % 100 < density) grid().at(x, y).frontObject |= 0x8000;
                    }
                const ShiftState shifts[] = {Buttons(true, false), Buttons(false, true), Buttons(true, true)};
                const ShiftState shift = shifts[round % 3];
                const int col = int(gen() % unsigned(size[0]));
                const int row = int(gen() % unsigned(size[1]));
                SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1] << " round " << round);
                expectMarkFillMatchesReference(col, row, shift, limit);
            }
}

TEST_F(FillToolsTest, FullMapMarkFillMarksEveryCellWithTheRealLimit) {
    doc->width = doc->height = 999;
    auto ref = copyGrid();
    FillMarks(ctx, 400, 600, Buttons(true, false));
    size_t marked = 0;
    for (int x = 0; x < kGridSize; ++x)
        for (int y = 0; y < kGridSize; ++y)
            if (grid().at(x, y).backTile & 0x8000) {
                ++marked;
                ASSERT_TRUE(x < 999 && y < 999) << x << "," << y;
            }
    // 999 * 999 = 998001 cells, all inside the map.
    EXPECT_EQ(marked, 998001u);

    // The reference uses kFillCountLimit, so the counter must match the tool's own limit.
    ReferenceMarkFill reference{*ref, 999, 999, Buttons(true, false), kFillCountLimit};
    RunOnBigStack([&] { reference.visit(400, 600); });
    EXPECT_EQ(tools.fillCount, reference.count);
    EXPECT_TRUE(sameCells(*ref));
}

TEST_F(FillToolsTest, MapSizeBeyondTheGridIsBoundedByTheGrid) {
    // A map size beyond the grid is bounded by the grid. The front fill still reaches (1010,1010)
    // and (0,0), and the tile fill gives the same 250000 redraws as the 999 map.
    doc->width = 5000;
    doc->height = 5000;
    FillMarks(ctx, 1005, 1005, Buttons(false, true));
    EXPECT_EQ(grid().at(1010, 1010).frontObject, 0x8000);
    EXPECT_EQ(grid().at(0, 0).frontObject, 0x8000);
    tools.curTileSet = 1;
    clickFill(0, 0);
    EXPECT_EQ(host.redraws.size(), 250000u); // slots beyond 998 bound the tile fill
}

} // namespace
