#pragma once
// Groups of nearby cells as rectangles: cells at most `gap` cells apart
// (across, down or diagonally) fall into one group, whose box and count of
// cells a report shows ("objects 40,12–47,15: 9 cells") and whose cells the
// Conflicts dock resolves together.

#include <cstddef>
#include <vector>

namespace mapedit {

struct CellPoint {
    int x = 0;
    int y = 0;
    bool operator==(const CellPoint&) const = default;
};

struct CellGroup {
    int left = 0, top = 0, right = 0, bottom = 0; // inclusive
    std::vector<size_t> members;                  // indexes into the points given
};

// `points` lie in 0..width-1, 0..height-1, each at most once. Groups come in
// reading order of their top-left corner (top, then left); members in the
// order given.
std::vector<CellGroup> GroupCells(const std::vector<CellPoint>& points, int width, int height, int gap);

} // namespace mapedit
