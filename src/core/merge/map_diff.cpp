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

} // namespace

MapDiff DiffCells(const FileCells& a, const FileCells& b) {
    MapDiff diff;
    diff.widthA = a.width, diff.heightA = a.height, diff.widthB = b.width, diff.heightB = b.height;
    const int width = std::max(a.width, b.width), height = std::max(a.height, b.height);
    const bool sameShape = a.height == b.height;
    for (int x = 0; x < width; ++x) {
        // Most columns of two versions of a map are alike.
        if (sameShape && x < a.width && x < b.width &&
            std::memcmp(&a.at(x, 0), &b.at(x, 0), size_t(a.height) * sizeof(MapCell)) == 0)
            continue;
        for (int y = 0; y < height; ++y) {
            const MapCell before = a.cellOrEmpty(x, y), after = b.cellOrEmpty(x, y);
            if (std::memcmp(&before, &after, sizeof(MapCell)) == 0) continue;
            diff.changes.push_back({x, y, ChangedLayers(before, after), before, after});
        }
    }
    return diff;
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
    return parts.empty() ? out : out + " (" + parts + ")";
}

std::string DiffText(const MapDiff& diff, const std::string& prefix) {
    if (diff.equal()) return {};
    std::string out;
    if (diff.sizeChanged())
        out += prefix + "size " + std::to_string(diff.widthA) + " x " + std::to_string(diff.heightA) + " -> " +
               std::to_string(diff.widthB) + " x " + std::to_string(diff.heightB) + "\n";
    const int width = std::max(diff.widthA, diff.widthB), height = std::max(diff.heightA, diff.heightB);
    std::vector<CellPoint> points;
    for (RegionLayer layer : kAllLayers) {
        points.clear();
        for (const CellChange& c : diff.changes)
            if (HasLayer(c.layers, layer)) points.push_back({c.x, c.y});
        for (const CellGroup& g : GroupCells(points, width, height, kDiffGroupGap)) {
            out += prefix + LayerName(layer) + " " + cellText(g.left, g.top);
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
        cell["old"] = FieldsJson(c.before, AllCellFields());
        cell["new"] = FieldsJson(c.after, AllCellFields());
        out += first ? "\n" : ",\n";
        first = false;
        out += cell.dump();
    }
    return out + "]}";
}

} // namespace mapedit
