#pragma once
// The fields of each region layer by name, in the order `dump` prints a
// cell's fields, for the diff, merge and text outputs and the conflicts file.
// Which bits a layer holds comes from the regions table (InfoOf), so the
// layers here are exactly the layers of the region commands; a field is
// listed under a layer when the layer holds any of its bits, and its value is
// those bits shifted down (a mark is 0 or 1).

#include "core/map/map_cell.h"
#include "core/regions/region_layers.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace mapedit {

struct LayerField {
    const char* name; // BackTile, MiddleTile, FrontObject, ..., BackMark, FrontMark
    size_t offset;    // byte offset in the cell
    size_t size;      // 1 or 2 bytes
    uint32_t mask;    // the layer's bits of the field
    int shift;        // lowest bit of the mask
};

// The fields of a layer, in dump order.
const std::vector<LayerField>& FieldsOf(RegionLayer layer);
// All nine stored fields of a cell, in dump order, whole.
const std::vector<LayerField>& AllCellFields();

uint32_t FieldValue(const MapCell& cell, const LayerField& field);
// Writes `value` into the field's bits (cut to them); other bits stay.
void SetFieldValue(MapCell& cell, const LayerField& field, uint32_t value);

// "FrontObject=5 AniFrame=0 AniTick=0 ObjectLibrary=2"
std::string FieldsText(const MapCell& cell, const std::vector<LayerField>& fields);
// {"FrontObject":5,"AniFrame":0,...}, in dump order.
nlohmann::ordered_json FieldsJson(const MapCell& cell, const std::vector<LayerField>& fields);
// The fields a JSON object gives into `cell` (the others stay as they are);
// false when it is no object or a value is no whole number within its field.
bool FieldsFromJson(const nlohmann::ordered_json& object, const std::vector<LayerField>& fields, MapCell& cell);

// The layers in which two cells differ, as a bit per RegionLayer.
uint8_t ChangedLayers(const MapCell& a, const MapCell& b);
inline bool HasLayer(uint8_t layers, RegionLayer layer) { return layers & (1u << int(layer)); }

// The regions' layer table in order.
inline constexpr RegionLayer kAllLayers[kRegionLayerCount] = {
    RegionLayer::Background, RegionLayer::Middle, RegionLayer::Objects,
    RegionLayer::Marks,      RegionLayer::Lights, RegionLayer::Doors};

} // namespace mapedit
