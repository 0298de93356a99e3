#include "core/tools/small_tile_painter.h"

#include "core/util/random.h"

#include <array>
#include <cstdint>
#include <vector>

namespace mapedit {
namespace {

constexpr int kCentreVariants = 8;
constexpr int kBorderVariants = 4;
constexpr int kLastPass = 31;
// A call writes at most one cell beyond its widest pass.
constexpr int kReach = kLastPass + 1;
constexpr int kSpan = 2 * kReach + 1;

template <typename... Kinds>
bool In(int k, Kinds... kinds) {
    return ((k == kinds) || ...);
}

constexpr int KindOfPlace(int d) { return d < 8 ? 0 : (d - 8) / 4 + 1; }

constexpr auto kKindOfPlace = [] {
    std::array<int8_t, kSmallTileSetSize> kinds{};
    for (int d = 0; d < kSmallTileSetSize; ++d) kinds[size_t(d)] = int8_t(KindOfPlace(d));
    return kinds;
}();

// One PaintSmallArea call: the cells it has written, in first-write order,
// and the number of writes of the current pass.
class SmallAreaPainter {
public:
    SmallAreaPainter(ToolContext& ctx, int x, int y)
        : ctx_(ctx), grid_(ctx.grid()), set_(ctx.tools.curSmallSet),
          base_(int64_t(set_) * kSmallTileSetSize), x_(x), y_(y) {}

    void paint() {
        changeSmall(x_, y_, SmallPiece(set_, 0));
        placeSmallRing(x_, y_);
        for (int r = 1; r <= kLastPass; ++r) {
            changes_ = 0;
            smallPass(r);
            if (changes_ == 0) break;
        }
        for (const Cell& c : changed_) ctx_.host.redrawCells(c.x, c.y, 0, 0);
    }

private:
    struct Cell {
        int x, y;
    };

    // SmallKind, inlined: a long call rereads neighbours tens of thousands of times.
    int kind(int i, int j) const {
        if (!MapGrid::inMap(i, j)) return -1;
        const int64_t d = int64_t(grid_.at(i, j).middleTile) - 1 - base_;
        return d >= 0 && d < kSmallTileSetSize ? kKindOfPlace[size_t(d)] : -1;
    }

    // Writes outside the grid are ignored by the setter but still count.
    void changeSmall(int i, int j, int value) {
        ++changes_;
        grid_.setMiddleTile(i, j, value);
        remember(i, j);
    }

    void put(int i, int j, int k) { changeSmall(i, j, SmallPiece(set_, k)); }

    void remember(int i, int j) {
        const int dx = i - x_ + kReach;
        const int dy = j - y_ + kReach;
        if (dx >= 0 && dx < kSpan && dy >= 0 && dy < kSpan) {
            char& seen = seen_[size_t(dx) * kSpan + size_t(dy)];
            if (seen) return;
            seen = 1;
        } else {
            for (const Cell& c : changed_)
                if (c.x == i && c.y == j) return;
        }
        changed_.push_back({i, j});
    }

    // Border pieces for the eight neighbours that do not belong to the set yet.
    void placeSmallRing(int i, int j) {
        static constexpr std::array<Cell, 8> kRing{
            {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};
        for (int n = 0; n < 8; ++n) {
            const int ni = i + kRing[size_t(n)].x;
            const int nj = j + kRing[size_t(n)].y;
            if (kind(ni, nj) == -1) put(ni, nj, n + 1);
        }
    }

    // The square of radius r, column by column; column 0 and row 0 are
    // never revisited, nor cells that are not border pieces of the set.
    void smallPass(int r) {
        for (int i = x_ - r; i <= x_ + r; ++i) {
            if (i <= 0) continue;
            for (int j = y_ - r; j <= y_ + r; ++j) {
                if (j <= 0) continue;
                const int k = kind(i, j);
                if (k >= 1 && k <= 13) visit(i, j);
            }
        }
    }

    void visit(int i, int j) {
        innerCorners(i, j);
        straightEdges(i, j);
        shortenCorners(i, j);
        enclosedByEdges(i, j);
        cornersBesideCentres(i, j);
        surrounded(i, j);
    }

    // Rules 1-4: where the border turns inward.
    void innerCorners(int i, int j) {
        if (kind(i, j) != 11 && In(kind(i, j - 1), 2, 3, 12) && In(kind(i + 1, j), 1, 2, 10))
            put(i, j, 11);
        if (kind(i, j) != 12 && In(kind(i + 1, j), 4, 5, 9) && In(kind(i, j + 1), 3, 4, 11))
            put(i, j, 12);
        if (kind(i, j) != 9 && In(kind(i - 1, j), 5, 6, 12) && In(kind(i, j + 1), 6, 7, 10))
            put(i, j, 9);
        if (kind(i, j) != 10 && In(kind(i, j - 1), 7, 8, 9) && In(kind(i - 1, j), 1, 8, 11))
            put(i, j, 10);
    }

    // Rules 5-8: a straight edge between two border pieces, open on the outside.
    void straightEdges(int i, int j) {
        if (kind(i, j) != 1 && In(kind(i - 1, j), 1, 8, 11) && In(kind(i + 1, j), 1, 2, 10) &&
            kind(i, j - 1) == -1)
            put(i, j, 1);
        if (kind(i, j) != 3 && In(kind(i, j - 1), 2, 3, 12) && In(kind(i, j + 1), 3, 4, 11) &&
            kind(i + 1, j) == -1)
            put(i, j, 3);
        if (kind(i, j) != 5 && In(kind(i - 1, j), 5, 6, 12) && In(kind(i + 1, j), 4, 5, 9) &&
            kind(i, j + 1) == -1)
            put(i, j, 5);
        if (kind(i, j) != 7 && In(kind(i, j - 1), 7, 8, 9) && In(kind(i, j + 1), 6, 7, 10) &&
            kind(i - 1, j) == -1)
            put(i, j, 7);
    }

    // Rules 9-12: an outer corner that the region has grown past becomes an edge.
    void shortenCorners(int i, int j) {
        if (kind(i, j) == 2 && kind(i, j + 1) == 0 && kind(i + 1, j + 1) == 0 &&
            In(kind(i + 1, j), 7, 8))
            put(i, j, 1);
        if (kind(i, j) == 4 && kind(i - 1, j) == 0 && kind(i - 1, j + 1) == 0 &&
            In(kind(i, j + 1), 1, 2))
            put(i, j, 3);
        if (kind(i, j) == 4 && kind(i, j - 1) == 0 && kind(i + 1, j - 1) == 0 &&
            In(kind(i + 1, j), 6, 7))
            put(i, j, 5);
        if (kind(i, j) == 6 && kind(i + 1, j) == 0 && kind(i + 1, j + 1) == 0 &&
            In(kind(i, j + 1), 7, 8))
            put(i, j, 7);
    }

    // Rule 13: a gap closed in by edges on all four sides joins the region.
    void enclosedByEdges(int i, int j) {
        const int l = kind(i - 1, j), u = kind(i, j - 1), r = kind(i + 1, j), d = kind(i, j + 1);
        if ((l == 5 && u == 3 && r == 1 && d == 7) || (l == 1 && d == 3 && u == 7 && r == 5)) {
            put(i, j, 0);
            placeSmallRing(i, j);
        }
    }

    // Rules 14-17: outer corners next to centre pieces. Each rule looks at the
    // cell's kind once; its second part runs even after the first rewrote it.
    void cornersBesideCentres(int i, int j) {
        if (kind(i, j) == 2) {
            if (kind(i + 1, j) >= 0 && kind(i, j + 1) == 0 && kind(i + 1, j + 1) >= 0) put(i, j, 1);
            if (kind(i, j - 1) >= 0 && kind(i - 1, j) == 0 && kind(i - 1, j - 1) >= 0) put(i, j, 3);
        }
        if (kind(i, j) == 4) {
            if (kind(i + 1, j) >= 0 && kind(i, j - 1) == 0 && kind(i + 1, j - 1) >= 0) put(i, j, 5);
            if (kind(i, j + 1) >= 0 && kind(i - 1, j) == 0 && kind(i - 1, j + 1) >= 0) put(i, j, 3);
        }
        if (kind(i, j) == 6) {
            if (kind(i, j + 1) >= 0 && kind(i + 1, j) == 0 && kind(i + 1, j + 1) >= 0) put(i, j, 7);
            // Here the diagonal neighbour is the one that must be a centre.
            if (kind(i - 1, j) >= 0 && kind(i - 1, j - 1) == 0 && kind(i, j - 1) >= 0) put(i, j, 5);
        }
        if (kind(i, j) == 8) {
            if (kind(i, j - 1) >= 0 && kind(i + 1, j) == 0 && kind(i + 1, j - 1) >= 0) put(i, j, 7);
            if (kind(i - 1, j) >= 0 && kind(i, j + 1) == 0 && kind(i - 1, j + 1) >= 0) put(i, j, 1);
        }
    }

    // Rule 18: a cell whose eight neighbours all belong to the set is a centre.
    void surrounded(int i, int j) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if ((dx != 0 || dy != 0) && kind(i + dx, j + dy) < 0) return;
        put(i, j, 0);
    }

    ToolContext& ctx_;
    MapGrid& grid_;
    const int set_;
    const int64_t base_;
    const int x_, y_;
    int changes_ = 0;
    std::vector<Cell> changed_;
    std::vector<char> seen_ = std::vector<char>(size_t(kSpan) * kSpan, 0);
};

} // namespace

int SmallKind(const MapGrid& grid, int set, int x, int y) {
    if (!MapGrid::inMap(x, y)) return -1;
    const int m = grid.getMiddleImage(x, y);
    const int64_t base = int64_t(set) * kSmallTileSetSize;
    if (m < base || m >= base + kSmallTileSetSize) return -1;
    return KindOfPlace(int(m - base));
}

int SmallPiece(int set, int k) {
    if (k <= 0) return Random(kCentreVariants) + set * kSmallTileSetSize + 1;
    return Random(kBorderVariants) + set * kSmallTileSetSize + 4 * k + 4 + 1;
}

void PaintSmallArea(ToolContext& ctx, int x, int y) { SmallAreaPainter(ctx, x, y).paint(); }

} // namespace mapedit
