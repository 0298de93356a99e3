// Grouping cells: neighbours (and, with a gap, cells that far apart) share
// a group; the box and members are the group's cells.

#include "core/merge/cell_groups.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <numeric>
#include <random>
#include <set>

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

// Few points on a large grid and many on a small one take different ways to
// find neighbours; both must give what comparing every pair gives.
TEST(CellGroups, RandomPointsGroupAsEveryPairDecides) {
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        std::mt19937 rng(seed);
        const int side = 8 + int(rng() % 60), gap = int(rng() % 3);
        const size_t count = 1 + rng() % (rng() % 2 ? 12 : size_t(side) * size_t(side) / 3);
        std::set<std::pair<int, int>> taken;
        std::vector<CellPoint> points;
        while (points.size() < count)
            if (const int x = int(rng() % side), y = int(rng() % side); taken.insert({x, y}).second) points.push_back({x, y});
        // Every pair within reach joins: the groups by a plain closure.
        std::vector<size_t> group(points.size());
        std::iota(group.begin(), group.end(), size_t(0));
        for (bool changed = true; changed;) {
            changed = false;
            for (size_t i = 0; i < points.size(); ++i)
                for (size_t j = 0; j < points.size(); ++j)
                    if (std::abs(points[i].x - points[j].x) <= gap + 1 && std::abs(points[i].y - points[j].y) <= gap + 1 &&
                        group[j] > group[i]) {
                        group[j] = group[i];
                        changed = true;
                    }
        }
        std::set<std::vector<size_t>> want, got;
        std::map<size_t, std::vector<size_t>> byGroup;
        for (size_t i = 0; i < points.size(); ++i) byGroup[group[i]].push_back(i);
        for (auto& [g, members] : byGroup) want.insert(members);
        for (const CellGroup& g : GroupCells(points, side, side, gap)) got.insert(g.members);
        ASSERT_EQ(got, want) << "seed " << seed << ", " << count << " points on " << side << " x " << side
                             << ", gap " << gap;
    }
}
