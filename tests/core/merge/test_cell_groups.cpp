// Grouping cells: neighbours (and, with a gap, cells that far apart) share
// a group; the box and members are the group's cells.

#include "core/merge/cell_groups.h"

#include <gtest/gtest.h>

using namespace mapedit;

TEST(CellGroups, GapDecidesWhatJoins) {
    const std::vector<CellPoint> points = {{0, 0}, {1, 1}, {3, 1}, {9, 9}, {9, 0}};
    const std::vector<CellGroup> touching = GroupCells(points, 10, 10, 0);
    ASSERT_EQ(touching.size(), 4u);
    EXPECT_EQ(touching[0].members, (std::vector<size_t>{0, 1}));
    EXPECT_EQ(touching[1].members, (std::vector<size_t>{4})); // top row, further right
    const std::vector<CellGroup> gap1 = GroupCells(points, 10, 10, 1);
    ASSERT_EQ(gap1.size(), 3u);
    EXPECT_EQ(gap1[0].members, (std::vector<size_t>{0, 1, 2}));
    EXPECT_EQ(gap1[0].right, 3);
    EXPECT_EQ(gap1[0].bottom, 1);
}

TEST(CellGroups, AChainJoinsFromEitherEnd) {
    // A diagonal chain listed in an order that meets its middle last.
    std::vector<CellPoint> points;
    for (int i = 0; i < 20; i += 2) points.push_back({i, i});
    for (int i = 1; i < 20; i += 2) points.push_back({i, i});
    const std::vector<CellGroup> groups = GroupCells(points, 20, 20, 0);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].members.size(), 20u);
}
