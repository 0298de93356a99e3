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

// Random points, sparse and dense, in areas of every shape: the groups are
// those of joining every pair within the gap one by one.
TEST(CellGroups, RandomPointsGroupAsPairByPairJoining) {
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        std::mt19937 rng(seed);
        const int w = 1 + int(rng() % 40), h = 1 + int(rng() % 40), gap = int(rng() % 3);
        const size_t want = rng() % (size_t(w) * size_t(h) / (rng() % 2 ? 1 : 20) + 1);
        std::vector<CellPoint> points;
        std::vector<char> taken(size_t(w) * size_t(h), 0);
        for (size_t i = 0; i < want; ++i) {
            const int x = int(rng() % uint32_t(w)), y = int(rng() % uint32_t(h));
            if (!taken[size_t(x) * size_t(h) + size_t(y)]++) points.push_back({x, y});
        }
        // The model: each point's group found by walking from it to every
        // point within reach, pair by pair; labelled by its first point.
        const size_t none = points.size();
        std::vector<size_t> label(points.size(), none);
        for (size_t start = 0; start < points.size(); ++start) {
            if (label[start] != none) continue;
            std::vector<size_t> todo{start};
            label[start] = start;
            while (!todo.empty()) {
                const size_t i = todo.back();
                todo.pop_back();
                for (size_t j = 0; j < points.size(); ++j)
                    if (label[j] == none && std::abs(points[i].x - points[j].x) <= gap + 1 &&
                        std::abs(points[i].y - points[j].y) <= gap + 1)
                        label[j] = start, todo.push_back(j);
            }
        }
        std::map<size_t, std::vector<size_t>> model;
        for (size_t i = 0; i < points.size(); ++i) model[label[i]].push_back(i);
        const std::vector<CellGroup> groups = GroupCells(points, w, h, gap);
        ASSERT_EQ(groups.size(), model.size()) << "seed " << seed;
        std::set<std::vector<size_t>> got, expected;
        for (const CellGroup& g : groups) {
            got.insert(g.members);
            for (const size_t m : g.members) {
                EXPECT_TRUE(points[m].x >= g.left && points[m].x <= g.right && points[m].y >= g.top &&
                            points[m].y <= g.bottom)
                    << "seed " << seed;
            }
        }
        for (const auto& [l, members] : model) expected.insert(members);
        ASSERT_EQ(got, expected) << "seed " << seed;
        for (size_t i = 1; i < groups.size(); ++i)
            ASSERT_TRUE(groups[i - 1].top < groups[i].top ||
                        (groups[i - 1].top == groups[i].top && groups[i - 1].left <= groups[i].left))
                << "seed " << seed;
    }
}
