#include "core/regions/region_layers.h"

#include <array>

namespace mapedit {
namespace {

// A mask from field values in the order `dump` prints them.
CellBits bits(uint16_t back, uint16_t middle, uint16_t front, uint8_t door, uint8_t doorOffset, uint8_t aniFrame,
              uint8_t aniTick, uint8_t library, uint8_t light) {
    return CellBits::of(MapCell{back, middle, front, door, doorOffset, aniFrame, aniTick, library, light});
}

// The layer table. `filled` differs from `fields` where a layer has fields
// that mean nothing on their own (an object's animation without its picture,
// a door's offset without its number).
const std::array<LayerInfo, kRegionLayerCount>& table() {
    constexpr uint16_t kPicture = kIndexMask, kMark = kMarkBit, k16 = 0xFFFF;
    constexpr uint8_t k8 = 0xFF;
    // Each row: the layer, then its masks `fields`, `filled` and `value`, each
    // as (back, middle, front, door, door offset, frame, tick, library, light).
    static const std::array<LayerInfo, kRegionLayerCount> layers = {{
        {RegionLayer::Background, "background",
         bits(kPicture, 0, 0, 0, 0, 0, 0, 0, 0),
         bits(kPicture, 0, 0, 0, 0, 0, 0, 0, 0),
         bits(kPicture, 0, 0, 0, 0, 0, 0, 0, 0)},
        {RegionLayer::Middle, "middle",
         bits(0, k16, 0, 0, 0, 0, 0, 0, 0),
         bits(0, k16, 0, 0, 0, 0, 0, 0, 0),
         bits(0, k16, 0, 0, 0, 0, 0, 0, 0)},
        {RegionLayer::Objects, "objects",
         bits(0, 0, kPicture, 0, 0, k8, k8, k8, 0),
         bits(0, 0, kPicture, 0, 0, 0, 0, 0, 0),
         bits(0, 0, kPicture, 0, 0, 0, 0, k8, 0)},
        {RegionLayer::Marks, "marks",
         bits(kMark, 0, kMark, 0, 0, 0, 0, 0, 0),
         bits(kMark, 0, kMark, 0, 0, 0, 0, 0, 0),
         CellBits{}},
        {RegionLayer::Lights, "lights",
         bits(0, 0, 0, 0, 0, 0, 0, 0, k8),
         bits(0, 0, 0, 0, 0, 0, 0, 0, k8),
         bits(0, 0, 0, 0, 0, 0, 0, 0, k8)},
        {RegionLayer::Doors, "doors",
         bits(0, 0, 0, k8, k8, 0, 0, 0, 0),
         bits(0, 0, 0, k8, 0, 0, 0, 0, 0),
         bits(0, 0, 0, k8, 0, 0, 0, 0, 0)},
    }};
    return layers;
}

} // namespace

const LayerInfo& InfoOf(RegionLayer layer) { return table()[size_t(layer)]; }

std::optional<RegionLayer> LayerFromName(std::string_view name) {
    for (const LayerInfo& info : table())
        if (name == info.name) return info.layer;
    return std::nullopt;
}

CellBits LayerSet::fields() const {
    CellBits out;
    for (const LayerInfo& info : table())
        if (has(info.layer)) out = out | info.fields;
    return out;
}

CellBits LayerSet::filledFields(const MapCell& cell) const {
    const CellBits c = CellBits::of(cell);
    CellBits out;
    for (const LayerInfo& info : table())
        if (has(info.layer) && !(c & info.filled).zero()) out = out | info.fields;
    return out;
}

std::optional<LayerSet> ParseLayerList(std::string_view text) {
    if (text == "all") return LayerSet::all();
    LayerSet set;
    while (true) {
        const size_t comma = text.find(',');
        const std::optional<RegionLayer> layer = LayerFromName(text.substr(0, comma));
        if (!layer) return std::nullopt;
        set.add(*layer);
        if (comma == std::string_view::npos) return set;
        text.remove_prefix(comma + 1);
    }
}

std::string LayerListText(LayerSet layers) {
    if (layers == LayerSet::all()) return "all";
    std::string out;
    for (const LayerInfo& info : table())
        if (layers.has(info.layer)) out += (out.empty() ? "" : ",") + std::string(info.name);
    return out;
}

} // namespace mapedit
