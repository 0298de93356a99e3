/*
 * Derives, once per layer, the stored cell fields a region layer touches, by reading the layer's
 * bit mask from the regions table field by field in dump order. Each LayerField keeps an offset, a
 * size, the layer's mask within the field and the mask's lowest bit, so FieldValue and
 * SetFieldValue work on just those bits through raw bytes, low byte first. The text, JSON and
 * change helpers build on these tables.
 */
#include "core/merge/layer_fields.h"

#include <nlohmann/json.hpp>

#include <array>
#include <bit>
#include <cstring>

namespace mapedit {
namespace {

struct StoredField {
    const char* name;
    // Used instead of name only when a two-byte field's mask is exactly kMarkBit; the one-byte
    // fields repeat their name.
    const char* markName; // the name of bit 15 alone, for the marks layer
    size_t offset;
    size_t size;
};

// Dump order.
constexpr StoredField kStored[] = {
    {"BackTile", "BackMark", offsetof(MapCell, backTile), 2},
    {"MiddleTile", "MiddleTile", offsetof(MapCell, middleTile), 2},
    {"FrontObject", "FrontMark", offsetof(MapCell, frontObject), 2},
    {"Door", "Door", offsetof(MapCell, door), 1},
    {"DoorOffset", "DoorOffset", offsetof(MapCell, doorOffset), 1},
    {"AniFrame", "AniFrame", offsetof(MapCell, aniFrame), 1},
    {"AniTick", "AniTick", offsetof(MapCell, aniTick), 1},
    {"ObjectLibrary", "ObjectLibrary", offsetof(MapCell, objectLibrary), 1},
    {"Light", "Light", offsetof(MapCell, light), 1},
};

// Reads a field as stored, low byte first: the bytes 0x35, 0x0A at the offset give 0x0A35.
uint32_t rawField(const MapCell& cell, size_t offset, size_t size) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&cell);
    return size == 1 ? bytes[offset] : uint32_t(bytes[offset] | (bytes[offset + 1] << 8));
}

void setRawField(MapCell& cell, size_t offset, size_t size, uint32_t value) {
    auto* bytes = reinterpret_cast<unsigned char*>(&cell);
    bytes[offset] = uint8_t(value & 0xFF);
    if (size == 2) bytes[offset + 1] = uint8_t((value >> 8) & 0xFF);
}

// A field is listed only when the mask holds some of its bits; shift is the index of the lowest
// set bit, so a mask of 0x0F00 gives shift 8.
std::vector<LayerField> fieldsOfMask(const MapCell& mask) {
    std::vector<LayerField> out;
    for (const StoredField& f : kStored) {
        const uint32_t m = rawField(mask, f.offset, f.size);
        if (m == 0) continue;
        const bool markOnly = f.size == 2 && m == kMarkBit;
        out.push_back({markOnly ? f.markName : f.name, f.offset, f.size, m, std::countr_zero(m)});
    }
    return out;
}

} // namespace

const std::vector<LayerField>& FieldsOf(RegionLayer layer) {
    static const std::array<std::vector<LayerField>, kRegionLayerCount> table = [] {
        std::array<std::vector<LayerField>, kRegionLayerCount> t;
        for (RegionLayer l : kAllLayers) t[size_t(l)] = fieldsOfMask(InfoOf(l).fields.cell());
        return t;
    }();
    return table[size_t(layer)];
}

const std::vector<LayerField>& AllCellFields() {
    static const std::vector<LayerField> all = [] {
        MapCell full;
        // All bits set, so each field's mask covers it whole (0xFF or 0xFFFF) and its shift is 0.
        std::memset(static_cast<void*>(&full), 0xFF, sizeof full);
        return fieldsOfMask(full);
    }();
    return all;
}

uint32_t FieldValue(const MapCell& cell, const LayerField& field) {
    // With mask 0x0F00 and shift 8, a raw 0x0A35 gives (0x0A35 & 0x0F00) >> 8 = 10.
    return (rawField(cell, field.offset, field.size) & field.mask) >> field.shift;
}

void SetFieldValue(MapCell& cell, const LayerField& field, uint32_t value) {
    const uint32_t raw = rawField(cell, field.offset, field.size);
    // Bits of the value beyond the mask are dropped: value 0x1A with mask 0x0F00 writes 0x0A00,
    // and a raw 0x0A35 keeps its 0x0035 outside the mask.
    setRawField(cell, field.offset, field.size, (raw & ~field.mask) | ((value << field.shift) & field.mask));
}

std::string FieldsText(const MapCell& cell, const std::vector<LayerField>& fields) {
    std::string out;
    for (const LayerField& f : fields) {
        if (!out.empty()) out += ' ';
        out += f.name;
        out += '=';
        out += std::to_string(FieldValue(cell, f));
    }
    return out;
}

nlohmann::ordered_json FieldsJson(const MapCell& cell, const std::vector<LayerField>& fields) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const LayerField& f : fields) out[f.name] = FieldValue(cell, f);
    return out;
}

bool FieldsFromJson(const nlohmann::ordered_json& object, const std::vector<LayerField>& fields, MapCell& cell) {
    if (!object.is_object()) return false;
    for (const LayerField& f : fields) {
        const auto it = object.find(f.name);
        if (it == object.end()) continue;
        // Negative, fractional and non-numeric values fail, as do values above mask >> shift (15
        // for mask 0x0F00); fields written before the failing one stay written.
        if (!it->is_number_unsigned() || it->get<uint64_t>() > (f.mask >> f.shift)) return false;
        SetFieldValue(cell, f, uint32_t(it->get<uint64_t>()));
    }
    return true;
}

uint8_t ChangedLayers(const MapCell& a, const MapCell& b) {
    // a & ~b together with b & ~a are the bits set on exactly one side, that is, the bits that
    // differ.
    const CellBits diff = CellBits::of(a) & ~CellBits::of(b);
    const CellBits diff2 = CellBits::of(b) & ~CellBits::of(a);
    const CellBits any = diff | diff2;
    if (any.zero()) return 0;
    // A layer's bit is set when any differing bit falls inside the layer's fields; equal cells
    // have already returned 0.
    uint8_t layers = 0;
    for (RegionLayer l : kAllLayers)
        if (!(any & InfoOf(l).fields).zero()) layers = uint8_t(layers | (1u << int(l)));
    return layers;
}

} // namespace mapedit
