#include "core/merge/cell_groups.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace mapedit {
namespace {

struct UnionFind {
    std::vector<size_t> parent;
    explicit UnionFind(size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), size_t(0)); }
    size_t find(size_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    }
    void join(size_t a, size_t b) {
        a = find(a), b = find(b);
        if (a != b) parent[std::max(a, b)] = std::min(a, b);
    }
};

// Joins every pair of points at most `reach` apart, looking each pair up in
// a table of the whole area: for points that cover much of it.
void joinDense(const std::vector<CellPoint>& points, int width, int height, int reach, UnionFind& sets) {
    std::vector<int32_t> at(size_t(width) * size_t(height), -1);
    for (size_t i = 0; i < points.size(); ++i) at[size_t(points[i].x) * size_t(height) + size_t(points[i].y)] = int32_t(i);
    for (size_t i = 0; i < points.size(); ++i) {
        const CellPoint p = points[i];
        for (int dx = 0; dx <= reach; ++dx)
            for (int dy = -reach; dy <= reach; ++dy) {
                if (dx == 0 && dy <= 0) continue; // each pair once
                const int x = p.x + dx, y = p.y + dy;
                if (x >= width || y < 0 || y >= height) continue;
                const int32_t j = at[size_t(x) * size_t(height) + size_t(y)];
                if (j >= 0) sets.join(i, size_t(j));
            }
    }
}

// The same for few points in a large area (a diff of a big map that changed
// a little): the points in column order, each looking at the few within
// reach by binary search, so the work follows the number of points alone.
void joinSparse(const std::vector<CellPoint>& points, int width, int reach, UnionFind& sets) {
    std::vector<uint32_t> order(points.size());
    std::iota(order.begin(), order.end(), 0u);
    const auto before = [&](uint32_t a, uint32_t b) {
        return points[a].x != points[b].x ? points[a].x < points[b].x : points[a].y < points[b].y;
    };
    if (!std::is_sorted(order.begin(), order.end(), before)) std::sort(order.begin(), order.end(), before);
    // columnStart[x]: where column x begins in `order`.
    std::vector<uint32_t> columnStart(size_t(width) + 1, 0);
    for (const CellPoint& p : points) ++columnStart[size_t(p.x) + 1];
    std::partial_sum(columnStart.begin(), columnStart.end(), columnStart.begin());
    for (size_t k = 0; k < order.size(); ++k) {
        const CellPoint p = points[order[k]];
        for (int dx = 0; dx <= reach && p.x + dx < width; ++dx) {
            const auto first = order.begin() + columnStart[size_t(p.x + dx)];
            const auto last = order.begin() + columnStart[size_t(p.x + dx) + 1];
            const int fromY = dx == 0 ? p.y + 1 : p.y - reach; // each pair once
            auto it = std::lower_bound(first, last, fromY, [&](uint32_t j, int y) { return points[j].y < y; });
            for (; it != last && points[*it].y <= p.y + reach; ++it) sets.join(order[k], *it);
        }
    }
}

} // namespace

std::vector<CellGroup> GroupCells(const std::vector<CellPoint>& points, int width, int height, int gap) {
    if (points.empty() || width <= 0 || height <= 0) return {};
    const int reach = std::max(gap, 0) + 1;
    UnionFind sets(points.size());
    if (points.size() * 16 >= size_t(width) * size_t(height))
        joinDense(points, width, height, reach, sets);
    else
        joinSparse(points, width, reach, sets);
    std::vector<CellGroup> groups;
    std::vector<size_t> groupOf(points.size(), size_t(-1));
    for (size_t i = 0; i < points.size(); ++i) {
        const size_t root = sets.find(i);
        if (groupOf[root] == size_t(-1)) {
            groupOf[root] = groups.size();
            groups.push_back({points[i].x, points[i].y, points[i].x, points[i].y, {}});
        }
        CellGroup& g = groups[groupOf[root]];
        g.left = std::min(g.left, points[i].x);
        g.right = std::max(g.right, points[i].x);
        g.top = std::min(g.top, points[i].y);
        g.bottom = std::max(g.bottom, points[i].y);
        g.members.push_back(i);
    }
    std::stable_sort(groups.begin(), groups.end(), [](const CellGroup& a, const CellGroup& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    return groups;
}

} // namespace mapedit
