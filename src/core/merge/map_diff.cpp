/*
 * Compares two maps column by column, either from cells held in memory or from two opened files
 * read a block of columns at a time, and records each differing cell with its before and after
 * value and the layers that differ. Both paths go through diffColumn, so changes come out ordered
 * by x, then by y. The summary, text and JSON reports then read the recorded MapDiff.
 */
#include "core/merge/map_diff.h"

#include "core/merge/cell_groups.h"
#include "core/merge/layer_fields.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>

namespace mapedit {
namespace {

std::string cellText(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

std::string plural(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// One column of each side (null where the side's width ends): the cells that
// differ, an empty cell standing in below a side's height.
void diffColumn(int x, const MapCell* a, int heightA, const MapCell* b, int heightB, std::vector<CellChange>& out) {
    // Most columns of two versions of a map are alike.
    if (a && b && heightA == heightB && std::memcmp(a, b, size_t(heightA) * sizeof(MapCell)) == 0) return;
    // Below a side's height, or in a column beyond its width (passed as null), the
    // value-initialized MapCell{} stands in, so an added or dropped cell shows as a change from or
    // to it.
    const int height = std::max(heightA, heightB);
    for (int y = 0; y < height; ++y) {
        const MapCell before = a && y < heightA ? a[y] : MapCell{}, after = b && y < heightB ? b[y] : MapCell{};
        if (std::memcmp(&before, &after, sizeof(MapCell)) == 0) continue;
        out.push_back({x, y, ChangedLayers(before, after), before, after});
    }
}

} // namespace

MapDiff DiffCells(const FileCells& a, const FileCells& b) {
    MapDiff diff;
    diff.widthA = a.width, diff.heightA = a.height, diff.widthB = b.width, diff.heightB = b.height;
    const int width = std::max(a.width, b.width);
    for (int x = 0; x < width; ++x)
        diffColumn(x, x < a.width ? &a.at(x, 0) : nullptr, a.height, x < b.width ? &b.at(x, 0) : nullptr, b.height,
                   diff.changes);
    return diff;
}

FileResult DiffMapStreams(MapCellsStream& a, MapCellsStream& b, MapDiff& diff) {
    // Reset first, so a failed read returns a diff holding only the columns compared before it.
    diff = MapDiff{};
    diff.widthA = a.width(), diff.heightA = a.height(), diff.widthB = b.width(), diff.heightB = b.height();
    // About a megabyte of each file at a time: large enough for few reads,
    // small enough to stay in the cache while the columns are compared.
    constexpr size_t kBlockBytes = size_t(1) << 20;
    // Columns per block come from the taller side: a column of h cells gives 2^20 / (h *
    // sizeof(MapCell)) columns, at least 1 when one column alone passes a megabyte. Each side's
    // buffer holds that many columns of its own height.
    const int block = int(std::max<size_t>(1, kBlockBytes / (size_t(std::max(a.height(), b.height())) * sizeof(MapCell))));
    std::vector<MapCell> blockA(size_t(block) * size_t(a.height())), blockB(size_t(block) * size_t(b.height()));
    const int width = std::max(a.width(), b.width());
    for (int x0 = 0; x0 < width; x0 += block) {
        // Once x0 passes a side's width its count clamps to 0 and that stream is asked for no
        // columns; each loop asks each stream for its next block.
        const int countA = std::clamp(a.width() - x0, 0, block), countB = std::clamp(b.width() - x0, 0, block);
        if (FileResult read = a.readColumns(countA, blockA.data()); !read) return read;
        if (FileResult read = b.readColumns(countB, blockB.data()); !read) return read;
        for (int i = 0; i < std::min(block, width - x0); ++i)
            diffColumn(x0 + i, i < countA ? &blockA[size_t(i) * size_t(a.height())] : nullptr, a.height(),
                       i < countB ? &blockB[size_t(i) * size_t(b.height())] : nullptr, b.height(), diff.changes);
    }
    return FileResult::success();
}

std::string DiffSummary(const MapDiff& diff) {
    size_t perLayer[kRegionLayerCount] = {};
    for (const CellChange& c : diff.changes)
        for (RegionLayer l : kAllLayers) perLayer[size_t(l)] += HasLayer(c.layers, l);
    std::string out = plural(diff.changes.size(), "cell differs", "cells differ");
    std::string parts;
    for (RegionLayer l : kAllLayers)
        if (perLayer[size_t(l)] > 0)
            parts += (parts.empty() ? "" : ", ") + std::string(LayerName(l)) + " " + std::to_string(perLayer[size_t(l)]);
    // Only layers with changes are listed; with none the parentheses are left out.
    return parts.empty() ? out : out + " (" + parts + ")";
}

std::string DiffText(const MapDiff& diff, const std::string& prefix) {
    if (diff.equal()) return {};
    std::string out;
    if (diff.sizeChanged())
        out += prefix + "size " + std::to_string(diff.widthA) + " x " + std::to_string(diff.heightA) + " -> " +
               std::to_string(diff.widthB) + " x " + std::to_string(diff.heightB) + "\n";
    // Groups are sought over the larger of the two sizes, so changed cells beyond the smaller map
    // still group.
    const int width = std::max(diff.widthA, diff.widthB), height = std::max(diff.heightA, diff.heightB);
    std::vector<CellPoint> points;
    for (RegionLayer layer : kAllLayers) {
        points.clear();
        for (const CellChange& c : diff.changes)
            if (HasLayer(c.layers, layer)) points.push_back({c.x, c.y});
        // Each layer is grouped on its own, so one cell changed in two layers shows in two lines.
        for (const CellGroup& g : GroupCells(points, width, height, kDiffGroupGap)) {
            out += prefix + LayerName(layer) + " " + cellText(g.left, g.top);
            // A one-cell group prints its single coordinate; a larger one prints its top-left and
            // bottom-right corners.
            if (g.right != g.left || g.bottom != g.top) out += "\xE2\x80\x93" + cellText(g.right, g.bottom);
            out += ": " + plural(g.members.size(), "cell", "cells") + "\n";
        }
    }
    return out + prefix + DiffSummary(diff) + "\n";
}

std::string DiffJson(const MapDiff& diff) {
    using Json = nlohmann::ordered_json;
    Json head = Json::object();
    head["sizeA"] = Json::array({diff.widthA, diff.heightA});
    head["sizeB"] = Json::array({diff.widthB, diff.heightB});
    // The head dumps as {"sizeA":[w,h],"sizeB":[w,h]}; with its last brace dropped, the cells are
    // appended one per line and closed by "]}" below, still one JSON object, with "cells":[] when
    // nothing changed.
    std::string out = head.dump();
    out.pop_back(); // the closing brace: the cells follow one a line
    out += ",\"cells\":[";
    bool first = true;
    for (const CellChange& c : diff.changes) {
        Json cell = Json::object();
        cell["x"] = c.x;
        cell["y"] = c.y;
        cell["layers"] = Json::array();
        for (RegionLayer l : kAllLayers)
            if (HasLayer(c.layers, l)) cell["layers"].push_back(LayerName(l));
        // All nine fields whole on both sides, not only the bits of the changed layers.
        cell["old"] = FieldsJson(c.before, AllCellFields());
        cell["new"] = FieldsJson(c.after, AllCellFields());
        out += first ? "\n" : ",\n";
        first = false;
        out += cell.dump();
    }
    return out + "]}";
}

} // namespace mapedit
