#pragma once
// The game's .map files: a 52-byte header and the cells column by column,
// exactly as they lie in the grid.

#include "core/map/file_result.h"
#include "core/map/map_grid.h"

#include <cstdint>
#include <string>

namespace mapedit {

inline constexpr size_t kMapHeaderSize = 52;
inline constexpr char kMapTitle[] = "Quorvandelith";

struct MapHeader {
    uint16_t width = 0;
    uint16_t height = 0;
    std::string title; // length-prefixed, at most 15 characters; may hold anything
};

// Reads a map of either variant. On any failure the grid, the undo copy and
// the size are left exactly as they were. A file shorter than its header
// promises loads; the missing cells are empty. Only a regular file is read,
// and a read error fails the load with its reason.
FileResult LoadMapFile(const std::string& path, MapGrid& grid, int& mapWidth, int& mapHeight);

// The size test of the reader: a header of width or height 0 is refused, and
// so is one larger than the grid can hold. The reason names the file.
FileResult CheckMapSize(int width, int height, const std::string& path);

// The same from a file already open for reading; `path` names it in messages.
FileResult ReadMapFrom(int fd, const std::string& path, MapGrid& grid, int& mapWidth,
                       int& mapHeight);

// Writes the first mapWidth columns and mapHeight rows. Objects of library 7
// are renumbered into library 6 from image 9999 on, in the grid itself. The
// file is replaced durably (see ReplaceFile), so a failed or interrupted save
// leaves the old file whole.
FileResult SaveMapFile(const std::string& path, MapGrid& grid, int mapWidth, int mapHeight);

// The older variant has no library byte and no front mark: clears both in
// every cell inside the map's size.
void ConvertOldCells(MapGrid& grid, int mapWidth, int mapHeight);

// The library-7 renumbering of one cell (see SaveMapFile). A cell whose image
// cannot be expressed in library 6 (index + 9999 above 32767) is left as it is.
void ConvertLibrary7Cell(MapCell& cell);

// Fills a 52-byte header for a map of this size with the writer's title.
void BuildMapHeader(unsigned char* header, int mapWidth, int mapHeight);

// Reads only the header; false when the file cannot be read or is too short.
bool ReadMapHeader(const std::string& path, MapHeader& header);

} // namespace mapedit
