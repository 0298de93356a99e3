#include "core/regions/layer_values.h"

#include <charconv>
#include <cstdint>

namespace mapedit {
namespace {

std::optional<int64_t> parseInt(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i == text.size()) return std::nullopt;
    for (size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9') return std::nullopt;
    // from_chars takes no '+'.
    const bool negative = text[0] == '-';
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return v;
}

bool fits(int64_t v, int bits) { return v >= 0 && v < (int64_t(1) << bits); }

} // namespace

std::optional<LayerValue> ParseLayerValue(RegionLayer layer, std::string_view text) {
    if (!HasValue(layer)) return std::nullopt;
    if (layer != RegionLayer::Objects) {
        const std::optional<int64_t> v = parseInt(text);
        if (!v) return std::nullopt;
        return LayerValue{*v, 0};
    }
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::optional<int64_t> library = parseInt(text.substr(0, colon));
    const std::optional<int64_t> picture = parseInt(text.substr(colon + 1));
    if (!library || !picture) return std::nullopt;
    return LayerValue{*picture, *library};
}

std::string LayerValueText(RegionLayer layer, const LayerValue& v) {
    if (layer == RegionLayer::Objects) return std::to_string(v.library) + ":" + std::to_string(v.value);
    return std::to_string(v.value);
}

std::optional<MapCell> ValueCell(RegionLayer layer, const LayerValue& v) {
    switch (layer) {
    case RegionLayer::Background:
        if (!fits(v.value, 15)) return std::nullopt;
        break;
    case RegionLayer::Middle:
        if (!fits(v.value, 16)) return std::nullopt;
        break;
    case RegionLayer::Objects:
        if (!fits(v.value, 15) || !fits(v.library, 8)) return std::nullopt;
        break;
    case RegionLayer::Lights:
    case RegionLayer::Doors:
        if (!fits(v.value, 8)) return std::nullopt;
        break;
    case RegionLayer::Marks: return std::nullopt;
    }
    return CutValueCell(layer, v);
}

LayerValue LayerValueOf(RegionLayer layer, const MapCell& cell) {
    switch (layer) {
    case RegionLayer::Background: return {cell.backTile & kIndexMask, 0};
    case RegionLayer::Middle: return {cell.middleTile, 0};
    case RegionLayer::Objects: return {cell.frontObject & kIndexMask, cell.objectLibrary};
    case RegionLayer::Lights: return {cell.light, 0};
    case RegionLayer::Doors: return {cell.door, 0};
    case RegionLayer::Marks: break;
    }
    return {};
}

MapCell CutValueCell(RegionLayer layer, const LayerValue& v) {
    MapCell c{};
    const uint64_t value = uint64_t(v.value), library = uint64_t(v.library);
    switch (layer) {
    case RegionLayer::Background: c.backTile = uint16_t(value & kIndexMask); break;
    case RegionLayer::Middle: c.middleTile = uint16_t(value); break;
    case RegionLayer::Objects:
        c.frontObject = uint16_t(value & kIndexMask);
        c.objectLibrary = uint8_t(library);
        break;
    case RegionLayer::Lights: c.light = uint8_t(value); break;
    case RegionLayer::Doors: c.door = uint8_t(value); break;
    case RegionLayer::Marks: break;
    }
    return c;
}

} // namespace mapedit
