#pragma once
// One cell of the map grid. Its byte layout is also the layout of the cells in
// .map and .sem files, which are written byte for byte from the grid.

#include <cstddef>
#include <cstdint>

namespace mapedit {

#pragma pack(push, 1)
struct MapCell {
    uint16_t backTile;      // bits 0-14: big-tile image + 1; bit 15: background mark
    uint16_t middleTile;    // small-tile image + 1 (all 16 bits)
    uint16_t frontObject;   // bits 0-14: object image + 1; bit 15: front mark
    uint8_t door;           // bits 0-6: door number; bit 7: core flag
    uint8_t doorOffset;
    uint8_t aniFrame;       // bits 0-6: frame count; bit 7: alpha flag of object sets
    uint8_t aniTick;
    uint8_t objectLibrary;
    uint8_t light;
};
#pragma pack(pop)

static_assert(sizeof(MapCell) == 12, "a map cell is 12 bytes in every file");
static_assert(offsetof(MapCell, backTile) == 0);
static_assert(offsetof(MapCell, middleTile) == 2);
static_assert(offsetof(MapCell, frontObject) == 4);
static_assert(offsetof(MapCell, door) == 6);
static_assert(offsetof(MapCell, doorOffset) == 7);
static_assert(offsetof(MapCell, aniFrame) == 8);
static_assert(offsetof(MapCell, aniTick) == 9);
static_assert(offsetof(MapCell, objectLibrary) == 10);
static_assert(offsetof(MapCell, light) == 11);

inline constexpr uint16_t kMarkBit = 0x8000;
inline constexpr uint16_t kIndexMask = 0x7FFF;

} // namespace mapedit
