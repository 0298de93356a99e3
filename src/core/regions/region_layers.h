#pragma once
// The layers a region command works on. A layer is a fixed set of a cell's
// stored bits; the table in region_layers.cpp is the one place that says
// which. Every region operation works on whole cells through these bit masks,
// so writing a layer never touches another layer's bits.

#include "core/map/map_cell.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace mapedit {

enum class RegionLayer : uint8_t { Background, Middle, Objects, Marks, Lights, Doors };
inline constexpr int kRegionLayerCount = 6;

// Bits of the 12-byte cell, as two words so that masking a cell is a few
// instructions. Built from MapCell values, so the byte order never matters.
struct CellBits {
    uint64_t low = 0;  // bytes 0..7
    uint32_t high = 0; // bytes 8..11

    static CellBits of(const MapCell& cell) {
        CellBits b;
        std::memcpy(&b.low, &cell, 8);
        std::memcpy(&b.high, reinterpret_cast<const unsigned char*>(&cell) + 8, 4);
        return b;
    }
    MapCell cell() const {
        MapCell c;
        std::memcpy(static_cast<void*>(&c), &low, 8);
        std::memcpy(reinterpret_cast<unsigned char*>(&c) + 8, &high, 4);
        return c;
    }
    bool zero() const { return low == 0 && high == 0; }
    bool full() const { return low == ~uint64_t(0) && high == ~uint32_t(0); }
    CellBits operator&(const CellBits& o) const { return {low & o.low, high & o.high}; }
    CellBits operator|(const CellBits& o) const { return {low | o.low, high | o.high}; }
    CellBits operator~() const { return {~low, ~high}; }
    bool operator==(const CellBits&) const = default;
};

// `target` with the bits of `mask` taken from `source`.
inline MapCell MergeBits(const MapCell& target, const MapCell& source, const CellBits& mask) {
    return ((CellBits::of(target) & ~mask) | (CellBits::of(source) & mask)).cell();
}

// What the table knows of one layer.
struct LayerInfo {
    RegionLayer layer;
    const char* name;   // as scripts and the command line spell it
    CellBits fields;    // the layer's stored bits: what is copied, written and cleared
    CellBits filled;    // the layer is empty when these bits are all 0
    CellBits value;     // what select-same and replace compare; none for marks
};

const LayerInfo& InfoOf(RegionLayer layer);
std::optional<RegionLayer> LayerFromName(std::string_view name);
inline const char* LayerName(RegionLayer layer) { return InfoOf(layer).name; }

// A choice of layers.
class LayerSet {
public:
    constexpr LayerSet() = default;
    static constexpr LayerSet all() { return LayerSet(uint8_t((1u << kRegionLayerCount) - 1)); }
    static constexpr LayerSet fromBits(uint8_t bits) {
        return LayerSet(uint8_t(bits & ((1u << kRegionLayerCount) - 1)));
    }
    static constexpr LayerSet of(RegionLayer layer) { return LayerSet(uint8_t(1u << int(layer))); }

    bool has(RegionLayer layer) const { return bits_ & (1u << int(layer)); }
    void add(RegionLayer layer) { bits_ = uint8_t(bits_ | (1u << int(layer))); }
    bool empty() const { return bits_ == 0; }
    uint8_t bits() const { return bits_; }
    // The stored bits of every layer in the set.
    CellBits fields() const;
    // The bits of the layers in the set that are filled in `cell`; with
    // paste's skip-empty, what is written.
    CellBits filledFields(const MapCell& cell) const;
    bool operator==(const LayerSet&) const = default;

private:
    constexpr explicit LayerSet(uint8_t bits) : bits_(bits) {}
    uint8_t bits_ = 0;
};

// "all", or layer names separated by commas (a name given twice counts
// once). Nothing for an unknown or empty name, or "all" among names.
std::optional<LayerSet> ParseLayerList(std::string_view text);
// "all", or the names in table order separated by commas.
std::string LayerListText(LayerSet layers);

} // namespace mapedit
