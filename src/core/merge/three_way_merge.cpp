/*
 * Merges three versions of a map's cells: mergedSize picks the result size, then Merger walks
 * every column up to the widest version, merging whole columns where two versions agree, otherwise
 * cell by cell and, when all three differ, layer by layer. Cells outside the merged size become
 * Cut entries, and the single-tile near search adds Near warnings. The conflicts end up as the
 * Conflict entries in column order, then the Cut entries.
 */
#include "core/merge/three_way_merge.h"

#include "core/merge/layer_fields.h"
#include "core/merge/near_changes.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace mapedit {
namespace {

bool same(const MapCell& a, const MapCell& b) { return std::memcmp(&a, &b, sizeof(MapCell)) == 0; }

// One of the two sizes that changed, or an error when both changed differently.
FileResult mergedSize(const FileCells& base, const FileCells& ours, const FileCells& theirs, int& w, int& h) {
    const auto sizeOf = [](const FileCells& c) { return std::make_pair(c.width, c.height); };
    const auto b = sizeOf(base), o = sizeOf(ours), t = sizeOf(theirs);
    // Base 100 x 80, ours 120 x 80, theirs 100 x 80 gives 120 x 80, since theirs kept base's size;
    // ours 120 x 80 with theirs 90 x 80 changed both, so it fails.
    if (o == t || t == b) {
        std::tie(w, h) = o;
    } else if (o == b) {
        std::tie(w, h) = t;
    } else {
        const auto text = [](std::pair<int, int> s) { return std::to_string(s.first) + " x " + std::to_string(s.second); };
        return FileResult::failure("Both sides changed the map's size differently (base " + text(b) + ", ours " +
                                   text(o) + ", theirs " + text(t) + "); resize one of them to the other's size first");
    }
    return FileResult::success();
}

// Bits of a layer changed on one side between base and that side.
bool layerDiffers(const MapCell& a, const MapCell& b, const CellBits& fields) {
    return !((CellBits::of(a) & fields) == (CellBits::of(b) & fields));
}

class Merger {
public:
    Merger(const FileCells& base, const FileCells& ours, const FileCells& theirs, MergeOutcome& out)
        : base_(base), ours_(ours), theirs_(theirs), out_(out) {}

    void run(int width, int height) {
        out_.merged.kind = ours_.kind;
        out_.merged.header = ours_.header;
        out_.merged.width = width;
        out_.merged.height = height;
        out_.merged.cells.assign(size_t(width) * size_t(height), MapCell{});
        out_.sizes[0] = {base_.width, base_.height};
        out_.sizes[1] = {ours_.width, ours_.height};
        out_.sizes[2] = {theirs_.width, theirs_.height};
        // The scan reaches the largest extent of all three, so cells a side holds beyond the
        // merged size are still visited as cut cells.
        const int reachW = std::max({base_.width, ours_.width, theirs_.width});
        const int reachH = std::max({base_.height, ours_.height, theirs_.height});
        std::vector<MergeConflict> cut;
        for (int x = 0; x < reachW; ++x) {
            // Columns past the merged width are never taken whole; all their cells go to cutCell.
            if (x < width && wholeColumn(x, height)) continue;
            for (int y = 0; y < reachH; ++y) {
                if (x < width && y < height)
                    cell(x, y);
                else
                    cutCell(x, y, cut);
            }
        }
        // Near is sought after every cell is merged, when conflicts holds only byLayer's Conflict
        // entries; SeamTile marks those cells so they get no Near warning.
        std::vector<NearTile> tiles{SeamTile(base_, ours_, theirs_, width, height, out_.conflicts)};
        // max(..., 1) keeps FindNear from returning at once for a zero merged size; the tile then
        // simply has no cells to scan.
        FindNear(tiles, std::max(width, 1), std::max(height, 1));
        out_.near = std::move(tiles.front().near);
        out_.conflicts.insert(out_.conflicts.end(), cut.begin(), cut.end());
    }

private:
    // Most columns are alike in two of the three versions: such a column is
    // merged whole, as cell() would merge each of its cells. False when the
    // column must go cell by cell.
    bool wholeColumn(int x, int height) {
        const FileCells* sides[3] = {&base_, &ours_, &theirs_};
        for (const FileCells* side : sides)
            if (side->height != height || x >= side->width) return false;
        const size_t bytes = size_t(height) * sizeof(MapCell);
        const MapCell *b = &base_.at(x, 0), *o = &ours_.at(x, 0), *t = &theirs_.at(x, 0);
        // The same choice as cell(), for the column at once: ours when ours equals theirs or
        // theirs equals base, theirs when ours equals base, else nullptr.
        const MapCell* take = std::memcmp(o, t, bytes) == 0 || std::memcmp(t, b, bytes) == 0 ? o
                              : std::memcmp(o, b, bytes) == 0                                  ? t
                                                                                               : nullptr;
        if (take) std::memcpy(static_cast<void*>(&out_.merged.at(x, 0)), take, bytes);
        return take != nullptr;
    }

    void cell(int x, int y) {
        const MapCell b = base_.cellOrEmpty(x, y), o = ours_.cellOrEmpty(x, y), t = theirs_.cellOrEmpty(x, y);
        MapCell& result = out_.merged.at(x, y);
        // Equal to theirs, or theirs unchanged from base: take ours. Ours unchanged: take theirs.
        // Otherwise both changed the cell differently and each layer is decided alone.
        if (same(o, t) || same(t, b)) {
            result = o;
        } else if (same(o, b)) {
            result = t;
        } else {
            result = byLayer(x, y, b, o, t);
        }
    }

    // A cell outside the merged size that a side still holding it changed.
    void cutCell(int x, int y, std::vector<MergeConflict>& cut) {
        const MapCell b = base_.cellOrEmpty(x, y), o = ours_.cellOrEmpty(x, y), t = theirs_.cellOrEmpty(x, y);
        // Each side whose own size reaches (x, y) is passed to AppendCutCell, with a predicate
        // answering false for every layer.
        for (const MergeSide side : {MergeSide::Ours, MergeSide::Theirs})
            if ((side == MergeSide::Ours ? ours_ : theirs_).contains(x, y))
                AppendCutCell(x, y, side, b, o, t, [](RegionLayer) { return false; }, cut);
    }

    MapCell byLayer(int x, int y, const MapCell& b, const MapCell& o, const MapCell& t) {
        CellBits takeTheirs;
        for (RegionLayer layer : kAllLayers) {
            const CellBits& fields = InfoOf(layer).fields;
            const bool oursChanged = layerDiffers(b, o, fields), theirsChanged = layerDiffers(b, t, fields);
            // takeTheirs collects the fields of layers only theirs changed, the mask handed to
            // MergeBits.
            if (theirsChanged && !oursChanged) takeTheirs = takeTheirs | fields;
            // Both changed the layer to different bits: a Conflict with side Ours, and the layer
            // stays out of takeTheirs. Both changed it to the same bits: no entry.
            if (oursChanged && theirsChanged && layerDiffers(o, t, fields))
                out_.conflicts.push_back({ConflictKind::Conflict, x, y, layer, MergeSide::Ours, b, o, t});
        }
        return MergeBits(o, t, takeTheirs);
    }

    const FileCells& base_;
    const FileCells& ours_;
    const FileCells& theirs_;
    MergeOutcome& out_;
};

} // namespace

const char* MergeSideName(MergeSide side) {
    switch (side) {
    case MergeSide::Base: return "base";
    case MergeSide::Ours: return "ours";
    case MergeSide::Theirs: return "theirs";
    }
    return "";
}

const char* ConflictKindName(ConflictKind kind) {
    switch (kind) {
    case ConflictKind::Conflict: return "conflict";
    case ConflictKind::Near: return "near";
    case ConflictKind::Cut: return "cut";
    }
    return "";
}

size_t MergeOutcome::cutCount() const {
    return size_t(std::count_if(conflicts.begin(), conflicts.end(),
                                [](const MergeConflict& c) { return c.kind == ConflictKind::Cut; }));
}

MergeOutcome MergeCells(const FileCells& base, const FileCells& ours, const FileCells& theirs) {
    MergeOutcome out;
    int width = 0, height = 0;
    out.result = mergedSize(base, ours, theirs, width, height);
    // On a size failure the outcome keeps the message and a default, unfilled merged map.
    if (!out.result) return out;
    Merger(base, ours, theirs, out).run(width, height);
    return out;
}

std::string ConflictLine(const MergeConflict& c) {
    const std::vector<LayerField>& fields = FieldsOf(c.layer);
    // Prints only the fields of the conflict's layer for base, ours and theirs after the cell and
    // layer name; Near and Cut lines also name the side.
    std::string out = std::to_string(c.x) + "," + std::to_string(c.y) + " " + LayerName(c.layer);
    if (c.kind == ConflictKind::Near) out += std::string(" near a change of the other side (") + MergeSideName(c.side) + ")";
    if (c.kind == ConflictKind::Cut)
        out += std::string(" cut off by the merged size (") + MergeSideName(c.side) + " changed it)";
    return out + ": base " + FieldsText(c.base, fields) + "; ours " + FieldsText(c.ours, fields) + "; theirs " +
           FieldsText(c.theirs, fields);
}

} // namespace mapedit
