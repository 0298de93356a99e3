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

// The values a layer's cells can hold: its value 0..valueMax and, for
// objects, the library 0..libraryMax (the other layers ignore the library). Marks have
// none. A value outside is never cut to the layer's bits: a command given
// one refuses it with LayerValueMisfit's message.
struct LayerRange {
    int64_t valueMax = 0;
    int64_t libraryMax = 0;
};
std::optional<LayerRange> RangeOf(RegionLayer layer);
bool FitsLayer(RegionLayer layer, const LayerValue& v);
// Nothing when `v` fits the layer; otherwise why, naming the layer and its
// range: "65536 does not fit middle (0 to 65535)".
std::optional<std::string> LayerValueMisfit(RegionLayer layer, const LayerValue& v);

// A cell holding `v` in the layer's value bits and 0 elsewhere; nothing when
// `v` does not fit the layer (such a value is held by no cell).
std::optional<MapCell> ValueCell(RegionLayer layer, const LayerValue& v);

} // namespace mapedit
