#pragma once
// What a TMX map holds that the import reads, as the XML reader found it and
// before anything is judged: the map element, the tilesets (inline or read
// from their .tsx files), the tile layers with their decoded global ids, and
// the object layers with their objects and properties.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mapedit {

// The flags Tiled keeps in the top bits of a global id: flipped
// horizontally, vertically, anti-diagonally, and rotated 120 degrees
// (hexagonal maps). The rest is the id itself.
inline constexpr uint32_t kTmxFlipFlags = 0xF0000000u;

// The layers of ours, by name: the export writes them, the import reads
// them, and the reader keeps the content of no other layer.
inline constexpr const char* kTmxTileLayerNames[] = {"background", "middle", "objects"};
inline constexpr char kTmxCellLayerName[] = "cells";

struct TmxProperty {
    std::string name;
    std::string type; // "" for a string property
    std::string value;
};

struct TmxTileset {
    int firstGid = 0;
    std::string name;
    std::string file;    // the .tsx file it was read from; "" when inline
    std::string library; // the "library" property our export writes; "" without one
    int columns = 0;     // 0: an image collection, one picture per tile
    int tileCount = 0;
    bool atlas = false;  // cut from one picture (never ours)
    // Tile id -> its picture's path as written. Shared by the tilesets read
    // from one .tsx file, however often the map names it.
    std::shared_ptr<const std::map<int, std::string>> tiles = std::make_shared<std::map<int, std::string>>();
};

struct TmxObject {
    int id = 0;
    std::string name;
    double x = 0, y = 0, width = 0, height = 0;
    uint32_t gid = 0;       // a tile object's tile; 0 for a plain object
    bool special = false;   // an ellipse, point, polygon, polyline, text or a template
    std::vector<TmxProperty> properties;
};

struct TmxLayer {
    enum class Kind { Tiles, Objects, Other };
    Kind kind = Kind::Other;
    std::string name;
    std::string element; // "layer", "objectgroup", "imagelayer", "group"
    int width = 0, height = 0;
    // False for a layer whose content the reader did not keep: one that is
    // none of ours, or a second layer of one of our names. Only its name,
    // kind and size are known then.
    bool kept = true;
    std::vector<uint32_t> gids; // a tile layer's cells, row by row from the top
    std::vector<TmxObject> objects;
};

struct TmxDocument {
    std::string orientation;
    int width = 0, height = 0;
    int tileWidth = 0, tileHeight = 0;
    bool infinite = false;
    std::vector<TmxTileset> tilesets;
    std::vector<TmxLayer> layers; // in file order; the layers of groups follow their group
};

} // namespace mapedit
