/*
 * SeamTile records, for each cell of a tile, which seam layers (background, middle) each side
 * changed against base and which cells hold a Conflict. FindNear then has NearFinder index the
 * tiles by place and, for each cell outside a conflict where one side changed a seam layer, look
 * for a change of the other side in the square around it, in world coordinates across tile
 * borders. Each hit adds one Near entry per changed seam layer to the tile's `near`.
 */
#include "core/merge/near_changes.h"

#include "core/merge/layer_fields.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

namespace mapedit {
namespace {

constexpr uint8_t kSeamLayers = (1u << int(RegionLayer::Background)) | (1u << int(RegionLayer::Middle));

class NearFinder {
public:
    NearFinder(std::vector<NearTile>& tiles, int tileWidth, int tileHeight)
        : tiles_(tiles), tileWidth_(tileWidth), tileHeight_(tileHeight) {
        // Keyed by tile place; the pointers stay valid because tiles_ is not resized while the
        // finder runs, only each tile's `near` grows. Two tiles at one place leave the later one
        // indexed.
        for (NearTile& t : tiles_) byPlace_[{t.col, t.row}] = &t;
    }

    void run() {
        for (NearTile& t : tiles_)
            for (int x = 0; x < t.width; ++x)
                for (int y = 0; y < t.height; ++y) {
                    const size_t i = size_t(x) * size_t(t.height) + size_t(y);
                    if (t.inConflict[i]) continue;
                    nearOf(t, x, y, t.oursSeams[i], false, MergeSide::Ours);
                    nearOf(t, x, y, t.theirsSeams[i], true, MergeSide::Theirs);
                }
    }

private:
    // The other side's change may be in either seam layer: ours changing background next to theirs
    // changing middle warns on both cells.
    void nearOf(NearTile& t, int x, int y, uint8_t layers, bool otherIsOurs, MergeSide side) {
        if (!layers) return;
        // Tile cell to world cell: for 100 x 80 tiles, x = 5 in tile (1,0) is wx = 105.
        const int wx = t.col * tileWidth_ + x, wy = t.row * tileHeight_ + y;
        if (!otherChangedNear(wx, wy, otherIsOurs)) return;
        const MapCell b = t.base->cellOrEmpty(x, y), o = t.ours->cellOrEmpty(x, y), th = t.theirs->cellOrEmpty(x, y);
        for (RegionLayer layer : {RegionLayer::Background, RegionLayer::Middle})
            if (HasLayer(layers, layer)) t.near.push_back({ConflictKind::Near, x, y, layer, side, b, o, th});
    }

    bool otherChangedNear(int wx, int wy, bool ours) const {
        // Scans the (2 * kNearDistance + 1) squared cells around, skipping the cell itself;
        // neighbours in conflict still count.
        for (int nx = wx - kNearDistance; nx <= wx + kNearDistance; ++nx)
            for (int ny = wy - kNearDistance; ny <= wy + kNearDistance; ++ny)
                if ((nx != wx || ny != wy) && changedAt(nx, ny, ours)) return true;
        return false;
    }

    bool changedAt(int wx, int wy, bool ours) const {
        // Checked first because integer division would otherwise map -1 to tile 0.
        if (wx < 0 || wy < 0) return false;
        const auto it = byPlace_.find({wx / tileWidth_, wy / tileHeight_});
        if (it == byPlace_.end()) return false;
        const NearTile& t = *it->second;
        const int x = wx % tileWidth_, y = wy % tileHeight_;
        // A tile smaller than the spacing leaves cells that belong to no tile; they hold no
        // change.
        if (x >= t.width || y >= t.height) return false;
        const size_t i = size_t(x) * size_t(t.height) + size_t(y);
        return (ours ? t.oursSeams : t.theirsSeams)[i] != 0;
    }

    std::vector<NearTile>& tiles_;
    int tileWidth_, tileHeight_;
    std::map<std::pair<int, int>, NearTile*> byPlace_;
};

} // namespace

NearTile SeamTile(const FileCells& base, const FileCells& ours, const FileCells& theirs, int width, int height,
                  const std::vector<MergeConflict>& conflicts) {
    NearTile t;
    t.width = width;
    t.height = height;
    t.base = &base;
    t.ours = &ours;
    t.theirs = &theirs;
    // All three arrays are column by column: cell (x, y) is at x * height + y.
    const size_t n = size_t(width) * size_t(height);
    t.oursSeams.assign(n, 0);
    t.theirsSeams.assign(n, 0);
    t.inConflict.assign(n, 0);
    const auto columnAsBase = [&](const FileCells& side, int x) {
        return side.height == height && base.height == height && x < side.width && x < base.width &&
               std::memcmp(&side.at(x, 0), &base.at(x, 0), size_t(height) * sizeof(MapCell)) == 0;
    };
    for (int x = 0; x < width; ++x) {
        // A column a side left as in base holds no seam of that side.
        if (columnAsBase(ours, x) && columnAsBase(theirs, x)) continue;
        for (int y = 0; y < height; ++y) {
            const MapCell b = base.cellOrEmpty(x, y);
            const size_t i = size_t(x) * size_t(height) + size_t(y);
            t.oursSeams[i] = ChangedLayers(b, ours.cellOrEmpty(x, y)) & kSeamLayers;
            t.theirsSeams[i] = ChangedLayers(b, theirs.cellOrEmpty(x, y)) & kSeamLayers;
        }
    }
    // Only Conflict entries inside the tile mark cells; other kinds in the list are passed over.
    for (const MergeConflict& c : conflicts)
        if (c.kind == ConflictKind::Conflict && c.x < width && c.y < height)
            t.inConflict[size_t(c.x) * size_t(height) + size_t(c.y)] = 1;
    return t;
}

void FindNear(std::vector<NearTile>& tiles, int tileWidth, int tileHeight) {
    // Nonpositive spacing returns with no `near` filled, keeping changedAt from dividing by zero.
    if (tileWidth <= 0 || tileHeight <= 0) return;
    NearFinder(tiles, tileWidth, tileHeight).run();
}

} // namespace mapedit
