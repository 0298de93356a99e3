#include "core/merge/cell_groups.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <unordered_map>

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

} // namespace

std::vector<CellGroup> GroupCells(const std::vector<CellPoint>& points, int width, int height, int gap) {
    if (points.empty() || width <= 0 || height <= 0) return {};
    const int reach = std::max(gap, 0) + 1;
    // Index of the point at each cell: a table of the whole grid when the
    // points fill much of it, else a hash of the points alone, so that a
    // short list does not pay for clearing millions of cells.
    const size_t cells = size_t(width) * size_t(height);
    const bool dense = points.size() * 8 >= cells;
    std::vector<int32_t> table(dense ? cells : 0, -1);
    std::unordered_map<size_t, int32_t> hashed;
    if (!dense) hashed.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const size_t key = size_t(points[i].x) * size_t(height) + size_t(points[i].y);
        if (dense) table[key] = int32_t(i);
        else hashed[key] = int32_t(i);
    }
    const auto at = [&](size_t key) -> int32_t {
        if (dense) return table[key];
        const auto it = hashed.find(key);
        return it == hashed.end() ? -1 : it->second;
    };
    UnionFind sets(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const CellPoint p = points[i];
        for (int dx = 0; dx <= reach; ++dx)
            for (int dy = -reach; dy <= reach; ++dy) {
                if (dx == 0 && dy <= 0) continue; // each pair once
                const int x = p.x + dx, y = p.y + dy;
                if (x >= width || y < 0 || y >= height) continue;
                const int32_t j = at(size_t(x) * size_t(height) + size_t(y));
                if (j >= 0) sets.join(i, size_t(j));
            }
    }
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
