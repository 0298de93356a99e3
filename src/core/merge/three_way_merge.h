#pragma once
// The three-way merge of two versions of a map or segment that both started
// from one base: field by field, per cell and layer (the region layers). A
// layer changed on one side only takes that side; changed the same way on
// both, that value; changed differently, a conflict, and the result keeps
// OURS there. Cells outside a version's size count as empty in it.
//
// Sizes merge the same way: a size changed on one side only is taken, the
// same new size on both is taken, and two different new sizes refuse the
// merge. Cells that THEIRS changed but the merged size leaves out are counted.
//
// Edges and corners are chosen from neighbours, so two clean edits side by
// side can still leave a seam: cells where one side changed the background or
// middle layer within two cells of a cell where the other side changed one of
// them (not the same cell) are reported as near warnings.

#include "core/map/file_result.h"
#include "core/segments/file_cells.h"
#include "core/regions/region_layers.h"

#include <string>
#include <vector>

namespace mapedit {

enum class MergeSide { Base, Ours, Theirs };
const char* MergeSideName(MergeSide side); // "base", "ours", "theirs"

enum class ConflictKind { Conflict, Near };

// One cell and layer: the three versions' cells (only the layer's bits
// matter). For a near warning, `side` is the side that changed the cell.
struct MergeConflict {
    ConflictKind kind = ConflictKind::Conflict;
    int x = 0, y = 0;
    RegionLayer layer = RegionLayer::Background;
    MergeSide side = MergeSide::Ours;
    MapCell base{}, ours{}, theirs{};
    const MapCell& of(MergeSide s) const { return s == MergeSide::Base ? base : s == MergeSide::Ours ? ours : theirs; }
};

inline constexpr int kNearDistance = 2;

struct MergeOutcome {
    FileResult result = FileResult::success(); // failure: sizes cannot be merged
    FileCells merged;
    std::vector<MergeConflict> conflicts; // column by column, layers in table order
    std::vector<MergeConflict> near;      // the same order
    size_t droppedCells = 0;              // changed by a side, outside the merged size
};

MergeOutcome MergeCells(const FileCells& base, const FileCells& ours, const FileCells& theirs);

// "12,7 objects: base FrontObject=0 ...; ours ...; theirs ..." (conflicts),
// "12,9 background near a change of the other side (ours): base ...; ours ...; theirs ...".
std::string ConflictLine(const MergeConflict& c);

} // namespace mapedit
