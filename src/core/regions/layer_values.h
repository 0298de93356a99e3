#pragma once
// A layer's value as `dump` prints its fields: one number, and for objects
// the library with the picture ("L:V": ObjectLibrary L, FrontObject bits
// 0-14 V). Replace reads its FROM and TO this way; select-same matches the
// same bits.

#include "core/regions/region_layers.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mapedit {

struct LayerValue {
    int64_t value = 0;
    int64_t library = 0; // objects only
    bool operator==(const LayerValue&) const = default;
};

// Every layer but marks has a value.
inline bool HasValue(RegionLayer layer) { return layer != RegionLayer::Marks; }

// A plain decimal integer (optional sign) within 32 bits; for objects two of
// them as "L:V". Nothing for anything else, or for marks.
std::optional<LayerValue> ParseLayerValue(RegionLayer layer, std::string_view text);
std::string LayerValueText(RegionLayer layer, const LayerValue& v);

// The value `cell` holds in the layer (as ParseLayerValue reads it).
LayerValue LayerValueOf(RegionLayer layer, const MapCell& cell);

// A cell holding `v` in the layer's value bits and 0 elsewhere; nothing when
// `v` does not fit those bits (such a value is held by no cell).
std::optional<MapCell> ValueCell(RegionLayer layer, const LayerValue& v);
// The same with `v` cut to the bits (its low bits kept).
MapCell CutValueCell(RegionLayer layer, const LayerValue& v);

} // namespace mapedit
