#pragma once
// The index file that `pictures` writes beside the PNG files of a library and
// `pack` reads back: the library's colour count, its palette (8-bit
// libraries) and each picture's size and offsets. Plain text, one record per
// line:
//
//     mapedit-pictures 1
//     source Tiles.orb
//     colours 65536
//     count 200
//     palette 000000 1a2b3c ...      (256 entries, 8-bit libraries only)
//     picture 12 96 64 0 0           (number, width, height, x and y offset)

#include "core/map/file_result.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mapedit {

inline constexpr char kPictureIndexName[] = "index.txt";
// The x and y offsets a library can store (16 bits, signed).
inline constexpr int kMinPictureOffset = -32768;
inline constexpr int kMaxPictureOffset = 32767;

struct PictureEntry {
    int width = 0;
    int height = 0;
    int xOffset = 0;
    int yOffset = 0;
};

struct PictureIndex {
    std::string source;
    int colours = 0; // 0: not given
    int count = 0;   // pictures in the library
    std::vector<uint32_t> palette; // empty or 256 entries 0x00RRGGBB
    std::map<int, PictureEntry> pictures;
};

std::string FormatPictureIndex(const PictureIndex& index);
// False with `error` set (naming the line) when a line cannot be read.
bool ParsePictureIndex(const std::string& text, PictureIndex& index, std::string& error);

} // namespace mapedit
