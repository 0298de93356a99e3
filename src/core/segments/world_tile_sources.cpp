/*
 * Works out which world cells can draw into one segment's tile and clips them to the world.
 * TileSourceCells gives the rects for tiles and objects, and TileSourceSegments the segments those
 * rects cover. FingerprintCells hashes only the drawn fields of one segment's cells inside those
 * rects. SameTileCells compares two source lists by segment index and fingerprint.
 */
#include "core/segments/world_tile_sources.h"

#include "core/segments/segment_files.h"

#include <algorithm>
#include <vector>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace mapedit {

namespace {

WorldCellRect clipped(WorldCellRect r, int cols, int rows) {
    r.x0 = std::max(r.x0, 0);
    r.y0 = std::max(r.y0, 0);
    // The right and bottom edges stop at the world's last cell; with cols = 3, x1 is at most 3 *
    // kSegmentCells - 1.
    r.x1 = std::min(r.x1, cols * kSegmentCells - 1);
    r.y1 = std::min(r.y1, rows * kSegmentCells - 1);
    return r;
}

// Appends the fields `take` picks of the cells of segment (col, row) in `rect`.
template <typename Take>
void appendCells(std::vector<uint16_t>& out, const SegmentCellsRead& read, int col, int row,
                 const WorldCellRect& rect, Take take) {
    const int n = kSegmentCells;
    // The world bounds are shifted into the segment's own cells and kept within 0..n-1. A rect
    // that misses this segment leaves x0 > x1 or y0 > y1, and nothing is appended.
    const int x0 = std::max(rect.x0 - col * n, 0), x1 = std::min(rect.x1 - col * n, n - 1);
    const int y0 = std::max(rect.y0 - row * n, 0), y1 = std::min(rect.y1 - row * n, n - 1);
    if (read.cells.empty() || x0 > x1 || y0 > y1) return;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) take(out, *read.at(x, y));
}

} // namespace

TileSourceRects TileSourceCells(int col, int row, int cols, int rows, const CellReach& reach) {
    const int n = kSegmentCells;
    // The tiles of cells up to reach.right columns to the left can grow into the segment. The
    // right edge stays at the segment's own last column.
    const int x0 = col * n - reach.right, x1 = col * n + n - 1;
    // Tiles take rows from up to reach.down above, because they hang down. Objects take rows from
    // up to reach.up below, because they stand up.
    return {clipped({x0, row * n - reach.down, x1, row * n + n - 1}, cols, rows),
            clipped({x0, row * n, x1, row * n + n - 1 + reach.up}, cols, rows)};
}

SegmentRange TileSourceSegments(int col, int row, int cols, int rows, const CellReach& reach) {
    const TileSourceRects r = TileSourceCells(col, row, cols, rows, reach);
    const int n = kSegmentCells;
    // Both rects share x0 and x1. The top comes from the tiles rect and the bottom from the
    // objects rect.
    return {r.tiles.x0 / n, r.tiles.y0 / n, r.tiles.x1 / n, r.objects.y1 / n};
}

uint64_t FingerprintCells(const SegmentCellsRead& read, int col, int row, const TileSourceRects& rects) {
    std::vector<uint16_t> drawn;
    drawn.reserve(size_t(kSegmentCells) * kSegmentCells * 4 + 1);
    appendCells(drawn, read, col, row, rects.tiles, [](std::vector<uint16_t>& out, const MapCell& c) {
        // Only the bits under kIndexMask count, so other bits of the back tile leave the
        // fingerprint unchanged.
        out.push_back(uint16_t(c.backTile & kIndexMask));
        out.push_back(c.middleTile);
    });
    drawn.push_back(0xFFFF); // where the tiles end
    appendCells(drawn, read, col, row, rects.objects, [](std::vector<uint16_t>& out, const MapCell& c) {
        out.push_back(uint16_t(c.frontObject & kIndexMask));
        out.push_back(c.objectLibrary);
    });
    return XXH3_64bits(drawn.data(), drawn.size() * sizeof(uint16_t));
}

bool SameTileCells(const std::vector<TileSource>& before, const std::vector<TileSource>& now) {
    return std::equal(before.begin(), before.end(), now.begin(), now.end(),
                      [](const TileSource& a, const TileSource& b) {
                          // Stamps are not compared: a file rewritten with the same drawn cells
                          // keeps its tile. Lists of different length are never equal.
                          return a.index == b.index && a.fingerprint == b.fingerprint;
                      });
}

} // namespace mapedit
