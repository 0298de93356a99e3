/*
 * Converts a layer's value between text, LayerValue and the bits of a MapCell. kRanges is the only
 * table of each layer's largest value and library; RangeOf, FitsLayer and LayerValueMisfit all
 * read it. ValueCell checks a value with FitsLayer before valueBits places it, so a value is never
 * cut to fit. ParseLayerValue checks only the syntax and the 32-bit bound, and leaves the range to
 * FitsLayer.
 */
#include "core/regions/layer_values.h"

#include <charconv>
#include <cstdint>

namespace mapedit {
namespace {

// Accepts an optional sign followed by at least one digit and nothing else, so "", "+" and "1x"
// are refused. The sign is skipped before from_chars and applied afterwards: for "-12", i is 1,
// from_chars reads 12, and the result is -12.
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
    // Both bounds are inclusive, so "-2147483648" and "2147483647" pass and one beyond either
    // fails.
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return v;
}

// The one table of what each layer's value bits hold.
struct RangeRow {
    RegionLayer layer;
    LayerRange range;
};
// Marks have no row, so RangeOf gives nothing for them and FitsLayer refuses every value there.
constexpr RangeRow kRanges[] = {
    {RegionLayer::Background, {kIndexMask, 0}}, // bits 0-14; bit 15 is the mark
    {RegionLayer::Middle, {0xFFFF, 0}},
    {RegionLayer::Objects, {kIndexMask, 0xFF}}, // FrontObject bits 0-14, ObjectLibrary
    {RegionLayer::Lights, {0xFF, 0}},
    {RegionLayer::Doors, {0xFF, 0}},
};

std::string span(int64_t max) { return "0 to " + std::to_string(max); }

// The cell with `v` in the layer's value bits; `v` must fit.
MapCell valueBits(RegionLayer layer, const LayerValue& v) {
    MapCell c{};
    // Only the layer's value fields are set, and for objects the animation fields stay 0. The
    // casts lose no bits because ValueCell checks FitsLayer first.
    switch (layer) {
    case RegionLayer::Background: c.backTile = uint16_t(v.value); break;
    case RegionLayer::Middle: c.middleTile = uint16_t(v.value); break;
    case RegionLayer::Objects:
        c.frontObject = uint16_t(v.value);
        c.objectLibrary = uint8_t(v.library);
        break;
    case RegionLayer::Lights: c.light = uint8_t(v.value); break;
    case RegionLayer::Doors: c.door = uint8_t(v.value); break;
    case RegionLayer::Marks: break;
    }
    return c;
}

} // namespace

std::optional<LayerRange> RangeOf(RegionLayer layer) {
    for (const RangeRow& row : kRanges)
        if (row.layer == layer) return row.range;
    return std::nullopt;
}

bool FitsLayer(RegionLayer layer, const LayerValue& v) {
    const std::optional<LayerRange> range = RangeOf(layer);
    // A layer without a range (marks) and any negative value fail before the library is looked at.
    if (!range || v.value < 0 || v.value > range->valueMax) return false;
    // Only objects have a library; the other layers never look at it.
    return layer != RegionLayer::Objects || (v.library >= 0 && v.library <= range->libraryMax);
}

std::optional<std::string> LayerValueMisfit(RegionLayer layer, const LayerValue& v) {
    if (FitsLayer(layer, v)) return std::nullopt;
    const std::optional<LayerRange> range = RangeOf(layer);
    if (!range) return std::string(LayerName(layer)) + " holds no values";
    // Objects list both ranges, library first, in the order of "L:V". For lights given 256 the
    // message is "256 does not fit lights (0 to 255)".
    const std::string spans = layer == RegionLayer::Objects
                                  ? "L " + span(range->libraryMax) + ", V " + span(range->valueMax)
                                  : span(range->valueMax);
    return LayerValueText(layer, v) + " does not fit " + LayerName(layer) + " (" + spans + ")";
}

std::optional<LayerValue> ParseLayerValue(RegionLayer layer, std::string_view text) {
    if (!HasValue(layer)) return std::nullopt;
    if (layer != RegionLayer::Objects) {
        const std::optional<int64_t> v = parseInt(text);
        if (!v) return std::nullopt;
        return LayerValue{*v, 0};
    }
    // The text is split at the first colon: "3:7" gives library 3 and picture 7, while "3:7:1"
    // fails because its picture part holds a colon.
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
    if (!FitsLayer(layer, v)) return std::nullopt;
    return valueBits(layer, v);
}

LayerValue LayerValueOf(RegionLayer layer, const MapCell& cell) {
    switch (layer) {
    // Background and front objects are masked with kIndexMask so that the mark bit stored beside
    // the picture never shows in the value. Marks fall through to an all-zero value.
    case RegionLayer::Background: return {cell.backTile & kIndexMask, 0};
    case RegionLayer::Middle: return {cell.middleTile, 0};
    case RegionLayer::Objects: return {cell.frontObject & kIndexMask, cell.objectLibrary};
    case RegionLayer::Lights: return {cell.light, 0};
    case RegionLayer::Doors: return {cell.door, 0};
    case RegionLayer::Marks: break;
    }
    return {};
}

} // namespace mapedit
