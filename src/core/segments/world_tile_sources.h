#pragma once
// What the picture of one segment of a world (a tile) is drawn from: the
// cells of its own segment and of the neighbouring segments whose pictures
// can reach into it. Pictures grow right of their cell and tiles hang down
// from it, objects stand up from it, so the tile takes cells from the
// segments to its left, above it and below it, never from the right.
//
// Each segment a tile read is kept with the stamp of its file and a
// fingerprint of just the cells and fields the picture draws, so that when a
// file changes the tiles it feeds are drawn again only where those cells
// changed (a neighbour's edit far from the border leaves the tile alone).

#include "core/map/file_stamp.h"
#include "core/segments/segment_cells_cache.h"

#include <cstdint>
#include <vector>

namespace mapedit {

// How far a cell's pictures reach beyond it, in cells.
struct CellReach {
    int right = 0, down = 0, up = 0;
};

// Cells x0..x1, y0..y1 of the whole world (inclusive).
struct WorldCellRect {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
};

// The cells whose tiles (big and middle, hanging down from their cells) and
// whose objects (standing up from them) can draw into a segment.
struct TileSourceRects {
    WorldCellRect tiles, objects;
};

// Segments col0..col1, row0..row1 (inclusive).
struct SegmentRange {
    int col0 = 0, row0 = 0, col1 = -1, row1 = -1;
};

// The cells that can draw into segment (col, row) of a cols x rows world,
// and the segments they lie in.
TileSourceRects TileSourceCells(int col, int row, int cols, int rows, const CellReach& reach);
SegmentRange TileSourceSegments(int col, int row, int cols, int rows, const CellReach& reach);

// One segment a tile was drawn from.
struct TileSource {
    int index = 0; // of the segment in the project, row after row
    FileStamp stamp;
    uint64_t fingerprint = 0;
    bool operator==(const TileSource&) const = default;
};

// The fingerprint of what the picture draws of segment (col, row), as `read`
// holds it: the big and middle tiles of its cells in `rects.tiles`, the
// objects (with their library) of its cells in `rects.objects`.
uint64_t FingerprintCells(const SegmentCellsRead& read, int col, int row, const TileSourceRects& rects);

// True when a tile drawn from `before` would be drawn the same from `now`:
// the same segments with the same fingerprints (stamps may differ).
bool SameTileCells(const std::vector<TileSource>& before, const std::vector<TileSource>& now);

} // namespace mapedit
