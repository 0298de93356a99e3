#pragma once
// Random inputs for the merge's property tests, and what a merge of them must
// give, worked out cell by cell and layer by layer on its own (not by the
// merge's code): a layer changed on one side only takes that side, changed
// the same way on both takes that value, changed differently is a conflict
// that keeps OURS; a change that the merged size leaves out is listed as cut.
//
// A case is made from a seed alone, so a failing seed is its whole recipe;
// Recipe() prints it readably.

#include "core/segments/file_cells.h"
#include "core/merge/layer_fields.h"
#include "core/merge/three_way_merge.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace mapedit::test {

// A few values per field so that the two sides often pick the same one.
inline void RandomLayer(std::mt19937& rng, MapCell& cell, RegionLayer layer) {
    for (const LayerField& f : FieldsOf(layer)) {
        const uint32_t most = f.mask >> f.shift;
        const uint32_t pick = uint32_t(rng() % 4);
        SetFieldValue(cell, f, pick == 3 ? uint32_t(rng()) % (most + 1) : std::min(pick, most));
    }
}

inline FileCells RandomCells(std::mt19937& rng, CellFileKind kind, int w, int h, int fill) {
    FileCells c;
    c.kind = kind;
    c.width = w;
    c.height = h;
    c.cells.assign(size_t(w) * size_t(h), MapCell{});
    c.header.assign(52, '\0');
    for (MapCell& cell : c.cells)
        for (RegionLayer l : kAllLayers)
            if (int(rng() % 100) < fill) RandomLayer(rng, cell, l);
    return c;
}

// Each side changes some cells' layers; some of theirs copy ours' change.
inline void ChangeSides(std::mt19937& rng, FileCells& ours, FileCells& theirs, int changes) {
    for (int i = 0; i < changes; ++i) {
        FileCells& side = rng() % 2 ? ours : theirs;
        if (side.width == 0 || side.height == 0) continue;
        const int x = int(rng() % uint32_t(side.width)), y = int(rng() % uint32_t(side.height));
        const RegionLayer layer = kAllLayers[rng() % kRegionLayerCount];
        RandomLayer(rng, side.at(x, y), layer);
        FileCells& other = &side == &ours ? theirs : ours;
        if (rng() % 4 == 0 && other.contains(x, y)) // the same change on both sides
            other.at(x, y) = MergeBits(other.at(x, y), side.at(x, y), InfoOf(layer).fields);
    }
}

struct MapCase {
    FileCells base, ours, theirs;
    std::string recipe;
};

// Maps up to 14 x 14; sometimes one side (or both alike) changes the size.
inline MapCase RandomMapCase(uint32_t seed) {
    std::mt19937 rng(seed);
    MapCase c;
    const int w = 1 + int(rng() % 14), h = 1 + int(rng() % 14);
    c.base = RandomCells(rng, CellFileKind::Map, w, h, 30);
    c.ours = c.base;
    c.theirs = c.base;
    std::ostringstream recipe;
    recipe << "seed " << seed << ": base " << w << " x " << h;
    const uint32_t sizes = rng() % 6;
    if (sizes >= 3) {
        FileCells& side = sizes == 3 ? c.ours : c.theirs;
        const int nw = 1 + int(rng() % 16), nh = 1 + int(rng() % 16);
        side.resize(nw, nh);
        if (sizes == 5) c.ours.resize(nw, nh);
        recipe << (sizes == 3 ? ", ours" : sizes == 4 ? ", theirs" : ", both") << " resized to " << nw << " x " << nh;
    }
    const int changes = int(rng() % 40);
    ChangeSides(rng, c.ours, c.theirs, changes);
    recipe << ", " << changes << " changes";
    c.recipe = recipe.str();
    return c;
}

// (x, y, layer, kind) of each entry a merge must list.
using Listed = std::set<std::tuple<int, int, int, int>>;

inline bool LayerSame(const MapCell& a, const MapCell& b, RegionLayer layer) {
    for (const LayerField& f : FieldsOf(layer))
        if (FieldValue(a, f) != FieldValue(b, f)) return false;
    return true;
}

// What merging base, ours and theirs must give, when their sizes merge:
// `merged` and the entries to list.
struct Expected {
    FileCells merged;
    Listed listed;
};

inline Expected ExpectedMerge(const FileCells& b, const FileCells& o, const FileCells& t, int w, int h) {
    Expected e;
    e.merged = o;
    e.merged.resize(w, h);
    const int reachW = std::max({b.width, o.width, t.width}), reachH = std::max({b.height, o.height, t.height});
    for (int x = 0; x < reachW; ++x)
        for (int y = 0; y < reachH; ++y) {
            const MapCell bc = b.cellOrEmpty(x, y), oc = o.cellOrEmpty(x, y), tc = t.cellOrEmpty(x, y);
            for (RegionLayer l : kAllLayers) {
                const bool oursChanged = !LayerSame(bc, oc, l), theirsChanged = !LayerSame(bc, tc, l);
                if (x < w && y < h) {
                    MapCell& m = e.merged.at(x, y);
                    m = MergeBits(m, oursChanged ? oc : tc, InfoOf(l).fields);
                    if (oursChanged && theirsChanged && !LayerSame(oc, tc, l)) {
                        m = MergeBits(m, oc, InfoOf(l).fields);
                        e.listed.insert({x, y, int(l), int(ConflictKind::Conflict)});
                    }
                    continue;
                }
                // Outside the merged size: a side that still holds the cell
                // and changed this layer loses its change unless it is listed.
                if ((o.contains(x, y) && oursChanged) || (t.contains(x, y) && theirsChanged))
                    e.listed.insert({x, y, int(l), int(ConflictKind::Cut)});
            }
        }
    return e;
}

// The entries of a merge that a test compares with Expected::listed: every
// conflict, and the cut entries of layers the side changed (a cut cell also
// lists the layers it merely holds, so that keeping it brings it back whole).
inline Listed ListedOf(const std::vector<MergeConflict>& conflicts) {
    Listed out;
    for (const MergeConflict& c : conflicts) {
        if (c.kind == ConflictKind::Cut && LayerSame(c.base, c.of(c.side), c.layer)) continue;
        out.insert({c.x, c.y, int(c.layer), int(c.kind)});
    }
    return out;
}

inline bool SameCells(const FileCells& a, const FileCells& b) {
    return a.width == b.width && a.height == b.height &&
           std::equal(a.cells.begin(), a.cells.end(), b.cells.begin(), [](const MapCell& x, const MapCell& y) {
               return std::memcmp(&x, &y, sizeof x) == 0;
           });
}

} // namespace mapedit::test
