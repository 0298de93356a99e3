/*
 * Describes each cell field for TMX: its enum value, name, a flag that is true exactly for the
 * four one-bit fields, largest value, and a getter and setter on the packed MapCell members.
 * Several fields share one member: backTile and frontObject carry an index and a top bit, and door
 * and aniFrame carry seven low bits and a high bit.
 */
#include "render/tmx_cell_fields.h"

namespace mapedit {
namespace {

constexpr int kByte = 255;
constexpr int kSeven = 0x7F;
constexpr int kHighBit = 0x80;

// Value setters keep the shared top bit and OR the new value in unmasked, so callers must keep a
// value within its largest value. With door 0x85, door reads 5 and doorCore reads 1.
const TmxCellField kFields[] = {
    {TmxField::BackTile, "backTile", false, kIndexMask, [](const MapCell& c) { return c.backTile & kIndexMask; },
     [](MapCell& c, int v) { c.backTile = uint16_t((c.backTile & kMarkBit) | v); }},
    {TmxField::BackgroundMark, "backgroundMark", true, 1, [](const MapCell& c) { return int(c.backTile >> 15); },
     [](MapCell& c, int v) { c.backTile = uint16_t(c.backTile | (v ? kMarkBit : 0)); }},
    {TmxField::MiddleTile, "middleTile", false, 0xFFFF, [](const MapCell& c) { return int(c.middleTile); },
     [](MapCell& c, int v) { c.middleTile = uint16_t(v); }},
    {TmxField::FrontObject, "frontObject", false, kIndexMask,
     [](const MapCell& c) { return c.frontObject & kIndexMask; },
     [](MapCell& c, int v) { c.frontObject = uint16_t((c.frontObject & kMarkBit) | v); }},
    {TmxField::ObjectLibrary, "objectLibrary", false, kByte, [](const MapCell& c) { return int(c.objectLibrary); },
     [](MapCell& c, int v) { c.objectLibrary = uint8_t(v); }},
    {TmxField::FrontMark, "frontMark", true, 1, [](const MapCell& c) { return int(c.frontObject >> 15); },
     [](MapCell& c, int v) { c.frontObject = uint16_t(c.frontObject | (v ? kMarkBit : 0)); }},
    {TmxField::Door, "door", false, kSeven, [](const MapCell& c) { return c.door & kSeven; },
     [](MapCell& c, int v) { c.door = uint8_t((c.door & kHighBit) | v); }},
    {TmxField::DoorCore, "doorCore", true, 1, [](const MapCell& c) { return int(c.door >> 7); },
     [](MapCell& c, int v) { c.door = uint8_t(c.door | (v ? kHighBit : 0)); }},
    {TmxField::DoorOffset, "doorOffset", false, kByte, [](const MapCell& c) { return int(c.doorOffset); },
     [](MapCell& c, int v) { c.doorOffset = uint8_t(v); }},
    {TmxField::AniFrames, "aniFrames", false, kSeven, [](const MapCell& c) { return c.aniFrame & kSeven; },
     [](MapCell& c, int v) { c.aniFrame = uint8_t((c.aniFrame & kHighBit) | v); }},
    {TmxField::Alpha, "alpha", true, 1, [](const MapCell& c) { return int(c.aniFrame >> 7); },
     [](MapCell& c, int v) { c.aniFrame = uint8_t(c.aniFrame | (v ? kHighBit : 0)); }},
    {TmxField::AniTick, "aniTick", false, kByte, [](const MapCell& c) { return int(c.aniTick); },
     [](MapCell& c, int v) { c.aniTick = uint8_t(v); }},
    {TmxField::Light, "light", false, kByte, [](const MapCell& c) { return int(c.light); },
     [](MapCell& c, int v) { c.light = uint8_t(v); }},
};

} // namespace

// A view of the static table, valid for the program's whole run.
std::span<const TmxCellField> TmxCellFields() { return kFields; }

// Linear search for an exact, case-sensitive name; it returns null when no field matches.
const TmxCellField* FindTmxCellField(std::string_view name) {
    for (const TmxCellField& f : kFields)
        if (f.name == name) return &f;
    return nullptr;
}

} // namespace mapedit
