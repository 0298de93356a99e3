#pragma once
// Seams between the two sides' changes. Edges and corners are chosen from
// neighbours, so two clean edits side by side can still leave a seam: a cell
// where one side changed the background or middle layer within kNearDistance
// cells of a cell where the other side changed one of them (not the same
// cell) is a near warning, unless the cell is in conflict already (the
// conflict says more).
//
// The cells are seen in tiles laid side by side, so that a segment project is
// searched as the one map it is: a single map is one tile, a project one tile
// per segment, and a seam across a segment border is found like any other.

#include "core/segments/file_cells.h"
#include "core/merge/three_way_merge.h"

#include <cstdint>
#include <vector>

namespace mapedit {

struct NearTile {
    int col = 0, row = 0;  // the tile's place among the tiles
    int width = 0, height = 0;
    const FileCells* base = nullptr;
    const FileCells* ours = nullptr;
    const FileCells* theirs = nullptr;
    std::vector<uint8_t> oursSeams, theirsSeams; // seam layers each side changed, column by column
    std::vector<uint8_t> inConflict;             // cells with a conflict on any layer
    std::vector<MergeConflict> near;             // found by FindNear, in tile cells
};

// The tile's seam changes and conflicting cells, over width x height cells.
NearTile SeamTile(const FileCells& base, const FileCells& ours, const FileCells& theirs, int width, int height,
                  const std::vector<MergeConflict>& conflicts);

// Fills each tile's `near`, column by column, ours before theirs, background
// before middle. Tiles are tileWidth x tileHeight apart; a tile's cells may be
// fewer (a single map's tile is the map).
void FindNear(std::vector<NearTile>& tiles, int tileWidth, int tileHeight);

} // namespace mapedit
