#pragma once
// The three-way merge of two versions of a map or segment that both started
// from one base: field by field, per cell and layer (the region layers). A
// layer changed on one side only takes that side; changed the same way on
// both, that value; changed differently, a conflict, and the result keeps
// OURS there. Cells outside a version's size count as empty in it.
//
// Sizes merge the same way: a size changed on one side only is taken, the
// same new size on both is taken, and two different new sizes refuse the
// merge. A change that the merged size leaves out is never dropped silently:
// each such cell is listed as cut (per layer, with the side's values), so the
// merge stops like a conflict and the change can be kept by taking the larger
// size back.
//
// Seams between nearby changes of the two sides are warned of (near_changes.h).

#include "core/map/file_result.h"
#include "core/segments/file_cells.h"
#include "core/merge/layer_fields.h"
#include "core/regions/region_layers.h"

#include <string>
#include <vector>

namespace mapedit {

enum class MergeSide { Base, Ours, Theirs };
const char* MergeSideName(MergeSide side); // "base", "ours", "theirs"

enum class ConflictKind { Conflict, Near, Cut };
const char* ConflictKindName(ConflictKind kind); // "conflict", "near", "cut"

// One cell and layer: the three versions' cells (only the layer's bits
// matter). For a near warning, `side` is the side that changed the cell; for
// a cut cell, the side whose change the merged size leaves out (its cell is
// outside the merged size).
struct MergeConflict {
    ConflictKind kind = ConflictKind::Conflict;
    int x = 0, y = 0;
    RegionLayer layer = RegionLayer::Background;
    MergeSide side = MergeSide::Ours;
    MapCell base{}, ours{}, theirs{};
    const MapCell& of(MergeSide s) const { return s == MergeSide::Base ? base : s == MergeSide::Ours ? ours : theirs; }
};

inline constexpr int kNearDistance = 2;

struct CellsSize {
    int width = 0, height = 0;
    bool operator==(const CellsSize&) const = default;
};

struct MergeOutcome {
    FileResult result = FileResult::success(); // failure: sizes cannot be merged
    FileCells merged;
    // Conflicts, then cut cells; each column by column, layers in table order.
    std::vector<MergeConflict> conflicts;
    std::vector<MergeConflict> near; // column by column
    CellsSize sizes[3];              // base, ours, theirs
    size_t cutCount() const;
    // Conflicts and cut cells stop a merge; near warnings do not.
    bool clean() const { return conflicts.empty(); }
};

MergeOutcome MergeCells(const FileCells& base, const FileCells& ours, const FileCells& theirs);

// The cut entries of cell (x, y) whose change by `side` a merged size leaves
// out: every layer the side changed or holds there, so keeping it brings the
// whole cell of that side back; nothing when the side left the cell as in
// base. `skip` says which layers are listed already (as conflicts).
template <typename Skip>
void AppendCutCell(int x, int y, MergeSide side, const MapCell& b, const MapCell& o, const MapCell& t, Skip skip,
                   std::vector<MergeConflict>& out) {
    const MapCell& changed = side == MergeSide::Ours ? o : t;
    if (!ChangedLayers(b, changed)) return;
    const uint8_t layers = ChangedLayers(b, changed) | ChangedLayers(MapCell{}, changed);
    for (RegionLayer layer : kAllLayers)
        if (HasLayer(layers, layer) && !skip(layer)) out.push_back({ConflictKind::Cut, x, y, layer, side, b, o, t});
}

// "12,7 objects: base FrontObject=0 ...; ours ...; theirs ..." (conflicts),
// "12,9 background near a change of the other side (ours): base ...; ours ...; theirs ...",
// "30,2 objects cut off by the merged size (theirs changed it): base ...; ours ...; theirs ...".
std::string ConflictLine(const MergeConflict& c);

} // namespace mapedit
