// The tint runs and outline edges of a selection within a window of cells,
// against a cell-by-cell reading of the same selection, for random
// selections and windows (also windows that cut runs and reach past the grid).

#include "core/regions/selection_outline.h"
#include "regions/cell_text.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <tuple>

using namespace mapedit;

namespace {

using Edge = std::tuple<EdgeSide, int, int>; // side, column, row

// Builds the reference answer cell by cell. For each selected cell inside the window, clipped to
// [0, kGridSize) on both axes, each of the four sides whose neighbour is not selected gives one
// edge, keyed by side, column and row.
std::set<Edge> EdgesByCell(const CellSelection& sel, const CellBox& win) {
    std::set<Edge> edges;
    for (int x = std::max(win.left, 0); x < std::min(win.right, kGridSize); ++x)
        for (int y = std::max(win.top, 0); y < std::min(win.bottom, kGridSize); ++y) {
            if (!sel.contains(x, y)) continue;
            // A neighbour off the grid counts as unselected, so a selection that touches the
            // grid's border gets an edge there.
            auto has = [&](int cx, int cy) {
                return cx >= 0 && cy >= 0 && cx < kGridSize && cy < kGridSize && sel.contains(cx, cy);
            };
            // Edges are kept only for cells inside the window, but a neighbour just outside the
            // window is still consulted, so a window that cuts a run gives no edge at the cut.
            if (!has(x - 1, y)) edges.insert({EdgeSide::Left, x, y});
            if (!has(x + 1, y)) edges.insert({EdgeSide::Right, x, y});
            if (!has(x, y - 1)) edges.insert({EdgeSide::Top, x, y});
            if (!has(x, y + 1)) edges.insert({EdgeSide::Bottom, x, y});
        }
    return edges;
}

TEST(SelectionOutline, RunsAndEdgesMatchTheCells) {
    // The fixed seed makes every round the same on each run, so a failing round number can be
    // replayed.
    std::mt19937 random(11);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int round = 0; round < 60; ++round) {
        CellSelection sel;
        // Rectangles near the grid's far edges and across word boundaries.
        const int base = round % 3 == 0 ? kGridSize - 70 : round % 3 == 1 ? 40 : 0;
        // Each round applies six rectangles and the fourth one removes cells, so selections get
        // notches and holes as well as unions.
        for (int r = 0; r < 6; ++r) {
            const int x = base + pick(0, 60), y = base + pick(0, 120);
            sel.apply(CellBox{x, y, x + pick(1, 12), y + pick(1, 80)}, r % 4 == 3 ? SelectOp::Remove : SelectOp::Add);
        }
        // The window's left and top can lie up to 5 cells before base, which is below zero when
        // base is 0. Its bottom can lie up to 200 past base, so windows start off the grid, reach
        // past it and cut runs.
        const CellBox win{base + pick(-5, 30), base + pick(-5, 60), base + pick(31, 80), base + pick(61, 200)};
        std::set<std::pair<int, int>> tinted, expectedTint;
        // Each run is a half-open span [first, last) of one column and must not be empty. The
        // insert's second flag fails if a cell is tinted twice.
        ForEachRunIn(sel, win, [&](int x, int first, int last) {
            ASSERT_LT(first, last);
            for (int y = first; y < last; ++y) ASSERT_TRUE(tinted.insert({x, y}).second);
        });
        for (int x = std::max(win.left, 0); x < std::min(win.right, kGridSize); ++x)
            for (int y = std::max(win.top, 0); y < std::min(win.bottom, kGridSize); ++y)
                if (sel.contains(x, y)) expectedTint.insert({x, y});
        EXPECT_EQ(tinted, expectedTint) << "round " << round;
        std::set<Edge> edges;
        // Edges arrive as vertical spans of one side in column x. Expanding them per cell, and
        // refusing duplicates, lets the result be compared as a set with EdgesByCell.
        ForEachOutlineEdge(sel, win, [&](EdgeSide side, int x, int first, int last) {
            for (int y = first; y < last; ++y) EXPECT_TRUE(edges.insert({side, x, y}).second);
        });
        EXPECT_EQ(edges, EdgesByCell(sel, win)) << "round " << round;
    }
}

// One counter covers three cases: no selection, a selection (3..9) lying wholly outside the window
// (20..30), and a window of zero width (left == right == 5) over the selection.
TEST(SelectionOutline, AnEmptySelectionOrWindowGivesNothing) {
    CellSelection sel;
    int calls = 0;
    ForEachOutlineEdge(sel, CellBox{0, 0, 50, 50}, [&](EdgeSide, int, int, int) { ++calls; });
    sel.apply(CellBox{3, 3, 9, 9}, SelectOp::Set);
    ForEachRunIn(sel, CellBox{20, 20, 30, 30}, [&](int, int, int) { ++calls; });
    ForEachOutlineEdge(sel, CellBox{5, 5, 5, 9}, [&](EdgeSide, int, int, int) { ++calls; });
    EXPECT_EQ(calls, 0);
}

} // namespace
