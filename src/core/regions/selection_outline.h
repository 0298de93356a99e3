#pragma once
// What the view draws of the selection within a window of cells: the runs of
// selected cells down each column (the tint) and the edges between a
// selected and an unselected cell (the outline). Only the window is walked,
// a column's 64-cell words at a time, so drawing the part of a selection that
// is on screen costs the part on screen.

#include "core/regions/cell_selection.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

namespace mapedit {

// Where an edge lies: the side of the selected cell it bounds.
enum class EdgeSide { Left, Right, Top, Bottom };

// Calls run(x, first, last) for each run of selected rows first..last - 1 of
// each column x in the window, cut to the window's rows.
template <class Run>
void ForEachRunIn(const CellSelection& selection, const CellBox& window, Run&& run);

// Calls edge(side, x, first, last) for each outline edge within the window:
// Left and Right edges of column x along rows first..last - 1 (runs of rows
// whose cells share that edge), Top and Bottom edges of the one cell (x,
// first) (last = first + 1).
template <class Edge>
void ForEachOutlineEdge(const CellSelection& selection, const CellBox& window, Edge&& edge);

// --- Implementation -------------------------------------------------------------

namespace outline_detail {

// Runs of set bits of `words` (a column's words) within rows from..to - 1.
template <class F>
void SetRuns(const uint64_t* words, int from, int to, F&& f) {
    int y = from;
    while (y < to) {
        int i = y >> 6;
        uint64_t w = words[i] & (~uint64_t(0) << (y & 63));
        while (w == 0) {
            if (++i >= CellSelection::kWordsPerColumn || i * 64 >= to) return;
            w = words[i];
        }
        const int start = i * 64 + std::countr_zero(w);
        if (start >= to) return;
        w = ~words[i] & (~uint64_t(0) << (start & 63));
        while (w == 0) {
            if (++i >= CellSelection::kWordsPerColumn || i * 64 >= to) break;
            w = ~words[i];
        }
        const int end = std::min(to, w == 0 ? kGridSize : i * 64 + std::countr_zero(w));
        f(start, end);
        y = end;
    }
}

} // namespace outline_detail

template <class Run>
void ForEachRunIn(const CellSelection& selection, const CellBox& window, Run&& run) {
    if (selection.empty()) return;
    const int x0 = std::max(window.left, 0), x1 = std::min(window.right, kGridSize);
    const int y0 = std::max(window.top, 0), y1 = std::min(window.bottom, kGridSize);
    for (int x = x0; x < x1; ++x)
        outline_detail::SetRuns(selection.column(x), y0, y1, [&](int first, int last) { run(x, first, last); });
}

template <class Edge>
void ForEachOutlineEdge(const CellSelection& selection, const CellBox& window, Edge&& edge) {
    if (selection.empty()) return;
    constexpr int kWords = CellSelection::kWordsPerColumn;
    const int x0 = std::max(window.left, 0), x1 = std::min(window.right, kGridSize);
    const int y0 = std::max(window.top, 0), y1 = std::min(window.bottom, kGridSize);
    const uint64_t none[kWords] = {};
    uint64_t sideBits[kWords];
    for (int x = x0; x < x1; ++x) {
        const uint64_t* here = selection.column(x);
        const uint64_t* left = x > 0 ? selection.column(x - 1) : none;
        const uint64_t* right = x + 1 < kGridSize ? selection.column(x + 1) : none;
        const int firstWord = y0 >> 6, lastWord = (y1 + 63) >> 6;
        bool any = false;
        for (int i = firstWord; i < lastWord; ++i) any |= here[i] != 0;
        if (!any) continue;
        for (const auto& [side, next] : {std::pair{EdgeSide::Left, left}, std::pair{EdgeSide::Right, right}}) {
            for (int i = firstWord; i < lastWord; ++i) sideBits[i] = here[i] & ~next[i];
            outline_detail::SetRuns(sideBits, y0, y1, [&](int first, int last) { edge(side, x, first, last); });
        }
        // A run's first row has a top edge, its last row a bottom edge; a run
        // cut by the window has none there.
        outline_detail::SetRuns(here, std::max(y0 - 1, 0), std::min(y1 + 1, kGridSize), [&](int first, int last) {
            if (first >= y0 && first < y1) edge(EdgeSide::Top, x, first, first + 1);
            if (last - 1 >= y0 && last - 1 < y1) edge(EdgeSide::Bottom, x, last - 1, last);
        });
    }
}

} // namespace mapedit
