#include "core/merge/three_way_merge.h"

#include "core/merge/layer_fields.h"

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

constexpr uint8_t kSeamLayers = (1u << int(RegionLayer::Background)) | (1u << int(RegionLayer::Middle));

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
        oursSeam_.assign(size_t(width) * size_t(height), 0);
        theirsSeam_.assign(size_t(width) * size_t(height), 0);
        const int reachW = std::max({base_.width, ours_.width, theirs_.width});
        const int reachH = std::max({base_.height, ours_.height, theirs_.height});
        for (int x = 0; x < reachW; ++x)
            for (int y = 0; y < reachH; ++y) cell(x, y, x < width && y < height);
        findNear(width, height);
    }

private:
    void cell(int x, int y, bool kept) {
        const MapCell b = base_.cellOrEmpty(x, y), o = ours_.cellOrEmpty(x, y), t = theirs_.cellOrEmpty(x, y);
        if (!kept) {
            // A change of a side that still holds the cell is lost with it.
            if ((ours_.contains(x, y) && !same(o, b)) || (theirs_.contains(x, y) && !same(t, b)))
                ++out_.droppedCells;
            return;
        }
        MapCell& result = out_.merged.at(x, y);
        if (same(o, t) || same(t, b)) {
            result = o;
        } else if (same(o, b)) {
            result = t;
        } else {
            result = byLayer(x, y, b, o, t);
        }
        const size_t i = size_t(x) * size_t(out_.merged.height) + size_t(y);
        oursSeam_[i] = ChangedLayers(b, o) & kSeamLayers;
        theirsSeam_[i] = ChangedLayers(b, t) & kSeamLayers;
    }

    MapCell byLayer(int x, int y, const MapCell& b, const MapCell& o, const MapCell& t) {
        CellBits takeTheirs;
        for (RegionLayer layer : kAllLayers) {
            const CellBits& fields = InfoOf(layer).fields;
            const bool oursChanged = layerDiffers(b, o, fields), theirsChanged = layerDiffers(b, t, fields);
            if (theirsChanged && !oursChanged) takeTheirs = takeTheirs | fields;
            if (oursChanged && theirsChanged && layerDiffers(o, t, fields))
                out_.conflicts.push_back({ConflictKind::Conflict, x, y, layer, MergeSide::Ours, b, o, t});
        }
        return MergeBits(o, t, takeTheirs);
    }

    void findNear(int width, int height) {
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y) {
                const size_t i = size_t(x) * size_t(height) + size_t(y);
                nearOf(x, y, oursSeam_[i], theirsSeam_, MergeSide::Ours, width, height);
                nearOf(x, y, theirsSeam_[i], oursSeam_, MergeSide::Theirs, width, height);
            }
    }

    void nearOf(int x, int y, uint8_t layers, const std::vector<uint8_t>& other, MergeSide side, int width, int height) {
        if (!layers || !otherChangedNear(x, y, other, width, height)) return;
        const MapCell b = base_.cellOrEmpty(x, y), o = ours_.cellOrEmpty(x, y), t = theirs_.cellOrEmpty(x, y);
        for (RegionLayer layer : {RegionLayer::Background, RegionLayer::Middle})
            if (HasLayer(layers, layer)) out_.near.push_back({ConflictKind::Near, x, y, layer, side, b, o, t});
    }

    static bool otherChangedNear(int x, int y, const std::vector<uint8_t>& other, int width, int height) {
        for (int nx = std::max(0, x - kNearDistance); nx <= std::min(width - 1, x + kNearDistance); ++nx)
            for (int ny = std::max(0, y - kNearDistance); ny <= std::min(height - 1, y + kNearDistance); ++ny)
                if ((nx != x || ny != y) && other[size_t(nx) * size_t(height) + size_t(ny)]) return true;
        return false;
    }

    const FileCells& base_;
    const FileCells& ours_;
    const FileCells& theirs_;
    MergeOutcome& out_;
    std::vector<uint8_t> oursSeam_, theirsSeam_; // background/middle changes per cell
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

MergeOutcome MergeCells(const FileCells& base, const FileCells& ours, const FileCells& theirs) {
    MergeOutcome out;
    int width = 0, height = 0;
    out.result = mergedSize(base, ours, theirs, width, height);
    if (!out.result) return out;
    Merger(base, ours, theirs, out).run(width, height);
    return out;
}

std::string ConflictLine(const MergeConflict& c) {
    const std::vector<LayerField>& fields = FieldsOf(c.layer);
    std::string out = std::to_string(c.x) + "," + std::to_string(c.y) + " " + LayerName(c.layer);
    if (c.kind == ConflictKind::Near) out += std::string(" near a change of the other side (") + MergeSideName(c.side) + ")";
    return out + ": base " + FieldsText(c.base, fields) + "; ours " + FieldsText(c.ours, fields) + "; theirs " +
           FieldsText(c.theirs, fields);
}

} // namespace mapedit
