#pragma once
// Object sets: small compositions of map cells (big tiles, objects, marks,
// lights, doors and an animation setting) laid out around an origin cell.
// Sets are plain values, so moving one between the palette, its clipboard
// and the object editor always makes a deep copy.

#include <cstdint>
#include <optional>
#include <vector>

namespace mapedit {

// One cell of a set, relative to the set's origin.
struct ObjSetCell {
    int32_t x = 0;
    int32_t y = 0;
    int32_t tileImage = 0;   // big-tile picture, -1 = none
    int32_t objectNum = 0;   // library * 65535 + picture, -1 = none
    uint8_t aniFrame = 0;    // animation frame count, 0 = not animated
    uint8_t aniTick = 0;     // animation speed
    bool alpha = false;      // becomes bit 7 of the map cell's AniFrame
    uint8_t light = 0;       // 0 = none
    uint8_t door = 0;        // bits 0-6 door number, bit 7 core flag
    uint8_t doorOffset = 0;
    uint8_t marks = 0;       // bit 0 background mark, bit 1 front mark

    bool operator==(const ObjSetCell&) const = default;
};

inline constexpr uint8_t kSetBackMark = 1;
inline constexpr uint8_t kSetFrontMark = 2;

// An ordered list of cells; the order is the drawing and outlining order.
using ObjectSet = std::vector<ObjSetCell>;

// An entry of the palette's list: a set, or an empty slot (no set).
using SetEntry = std::optional<ObjectSet>;
using SetList = std::vector<SetEntry>;

// The tick a preview shows as "animation N": the AniTick of the set's last
// record, when any object cell of the set is animated; none otherwise.
std::optional<int> AnimationCaptionTick(const ObjectSet& set);

} // namespace mapedit
