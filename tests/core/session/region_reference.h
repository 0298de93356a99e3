/*
 * Gives the region tests their own model of the six layers on a MapCell: for each layer, how to
 * clear, copy, test for empty, read, range-check and set its fields. The high bit 0x8000 of
 * backTile and frontObject belongs to the marks layer, and the low 15 bits to the background and
 * object layers, so each function keeps the other layer's bits. The sameCell helpers compare raw
 * bytes, so cells match only when every field matches.
 */
#pragma once
// The reference model of the region tests: the layers exactly as the
// edit-script contract's table describes them, field by field, written
// without the code under test (core/regions keeps them as bit masks).

#include "core/map/map_cell.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace mapedit::test {

enum Ref { BG, MID, OBJ, MARKS, LIGHTS, DOORS, kLayers };
inline const char* const kRefNames[kLayers] = {"background", "middle", "objects", "marks", "lights", "doors"};

// Clearing objects also zeroes the animation fields and the library byte. Clearing background or
// objects keeps the mark bit, and clearing marks keeps the pictures.
inline void refClear(MapCell& c, int l) {
    switch (l) {
    case BG: c.backTile &= 0x8000; break;
    case MID: c.middleTile = 0; break;
    case OBJ: c.frontObject &= 0x8000, c.aniFrame = 0, c.aniTick = 0, c.objectLibrary = 0; break;
    case MARKS: c.backTile &= 0x7FFF, c.frontObject &= 0x7FFF; break;
    case LIGHTS: c.light = 0; break;
    case DOORS: c.door = 0, c.doorOffset = 0; break;
    }
}

// Copies the layer's fields from s and keeps d's bits of the other layers: d.backTile 0x8001
// written as BG from s.backTile 0x0005 gives 0x8005.
inline void refWrite(MapCell& d, const MapCell& s, int l) {
    switch (l) {
    case BG: d.backTile = uint16_t((d.backTile & 0x8000) | (s.backTile & 0x7FFF)); break;
    case MID: d.middleTile = s.middleTile; break;
    case OBJ:
        d.frontObject = uint16_t((d.frontObject & 0x8000) | (s.frontObject & 0x7FFF));
        d.aniFrame = s.aniFrame, d.aniTick = s.aniTick, d.objectLibrary = s.objectLibrary;
        break;
    case MARKS:
        d.backTile = uint16_t((d.backTile & 0x7FFF) | (s.backTile & 0x8000));
        d.frontObject = uint16_t((d.frontObject & 0x7FFF) | (s.frontObject & 0x8000));
        break;
    case LIGHTS: d.light = s.light; break;
    case DOORS: d.door = s.door, d.doorOffset = s.doorOffset; break;
    }
}

// Doors count as empty by the door byte alone, whatever doorOffset holds.
inline bool refEmpty(const MapCell& c, int l) {
    switch (l) {
    case BG: return (c.backTile & 0x7FFF) == 0;
    case MID: return c.middleTile == 0;
    case OBJ: return (c.frontObject & 0x7FFF) == 0;
    case MARKS: return !(c.backTile & 0x8000) && !(c.frontObject & 0x8000);
    case LIGHTS: return c.light == 0;
    default: return c.door == 0;
    }
}

// A layer's value as dump prints it: (value, library); library only for objects.
inline std::pair<int64_t, int64_t> refValue(const MapCell& c, int l) {
    switch (l) {
    case BG: return {c.backTile & 0x7FFF, 0};
    case MID: return {c.middleTile, 0};
    case OBJ: return {c.frontObject & 0x7FFF, c.objectLibrary};
    case LIGHTS: return {c.light, 0};
    default: return {c.door, 0};
    }
}

inline bool refFits(int64_t v, int bits) { return v >= 0 && v < (int64_t(1) << bits); }

// Background and object values have 15 bits because the mark bit lies apart; middle has the full
// 16, and the object library and the remaining layers have 8.
inline bool refFromFits(int l, std::pair<int64_t, int64_t> v) {
    switch (l) {
    case BG: return refFits(v.first, 15);
    case MID: return refFits(v.first, 16);
    case OBJ: return refFits(v.first, 15) && refFits(v.second, 8);
    default: return refFits(v.first, 8);
    }
}

// Values are masked to the field: a BG value of 0x18005 stores 5 and leaves the mark bit as it
// was.
inline void refSetValue(MapCell& c, int l, std::pair<int64_t, int64_t> v) {
    const uint64_t value = uint64_t(v.first), library = uint64_t(v.second);
    switch (l) {
    case BG: c.backTile = uint16_t((c.backTile & 0x8000) | (value & 0x7FFF)); break;
    case MID: c.middleTile = uint16_t(value & 0xFFFF); break;
    case OBJ:
        c.frontObject = uint16_t((c.frontObject & 0x8000) | (value & 0x7FFF));
        c.objectLibrary = uint8_t(library & 0xFF);
        break;
    case LIGHTS: c.light = uint8_t(value & 0xFF); break;
    default: c.door = uint8_t(value & 0xFF); break;
    }
}

// even(n): the largest even number <= n.
inline int64_t refEven(int64_t n) { return n % 2 == 0 ? n : n - 1; }

inline bool sameCell(const MapCell& a, const MapCell& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
// Vectors of different sizes never match; vectors of equal size compare every byte of every cell.
inline bool sameCells(const std::vector<MapCell>& a, const std::vector<MapCell>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(MapCell)) == 0;
}

} // namespace mapedit::test
