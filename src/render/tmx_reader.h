#pragma once
// Reads a TMX map with the XML pull reader (xml_pull_reader.h, over expat)
// into a TmxDocument: the map element, the tilesets (a tileset in its own
// .tsx file is read from there, relative to the map's folder), the tile
// layers' data (decoded as they are
// read, so the text of only one layer is held at a time) and the object
// layers. Only our layers' content is kept (the tile layers background,
// middle and objects and the object layer cells, at the top level, the
// first of each name); of any other layer the name, kind and size. A .tsx
// file named more than once is read once. It refuses what cannot be a map
// of ours at all or would make it hold more than a map of its size can use:
// XML that is broken or cut short, another root element, a map larger than
// 999 x 999, an infinite map, a layer of another size than the map, data it
// cannot decode, more objects, properties or tiles than such a map can have
// (the reason names the file). Whether the content is ours (tilesets,
// objects) is judged by the import.

#include "core/map/file_result.h"
#include "render/tmx_document.h"

#include <functional>
#include <string>

namespace mapedit {

// The bytes of a file the map names (a .tsx), by its path as resolved
// against the map's folder; a failure's reason names the file.
using TmxFileLoader = std::function<FileResult(const std::string& path, std::string& bytes)>;

// Reads `path` and the tileset files it names from the disk (regular files only).
FileResult ReadTmxFile(const std::string& path, TmxDocument& doc);

// Reads a map already in memory; `path` names it in messages and gives the
// folder that tileset files are relative to.
FileResult ReadTmxBytes(const std::string& bytes, const std::string& path, const TmxFileLoader& load,
                        TmxDocument& doc);

} // namespace mapedit
