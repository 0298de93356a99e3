#pragma once
// The cells of one .map or .sem file held on their own, for every job that
// works on files without opening them in the editor (diff, merge, text,
// replace): width x height cells, column by column as in the file, read by
// the editor's rules (a map by its header, at most 1011 x 1011; a segment
// always as its 40 x 40 block) with what a short file lacks counted as empty.
// How many bytes the file lacks is kept, so that a damaged file can be told
// from a whole one: diff and text warn of it, merge refuses it.

#include "core/map/file_result.h"
#include "core/map/map_cell.h"

#include <string>
#include <vector>

namespace mapedit {

enum class CellFileKind { Map, Segment };

// .sem (any case) is a segment; everything else is read as a map (git hands
// its merge driver temporary files without an extension).
CellFileKind CellFileKindOf(const std::string& path);

struct FileCells {
    CellFileKind kind = CellFileKind::Map;
    int width = 0;
    int height = 0;
    std::vector<MapCell> cells;  // column by column
    std::string header;          // the file's 52 header bytes (zero where it had none)
    std::string trailer;         // a map's bytes after its cells, written back as read
    size_t missingBytes = 0;     // what the file lacks of what its header promises

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    const MapCell& at(int x, int y) const { return cells[size_t(x) * size_t(height) + size_t(y)]; }
    MapCell& at(int x, int y) { return cells[size_t(x) * size_t(height) + size_t(y)]; }
    // The cell, or an empty one outside the size.
    MapCell cellOrEmpty(int x, int y) const { return contains(x, y) ? at(x, y) : MapCell{}; }
    void resize(int w, int h); // cells kept where both sizes hold them
};

// A segment with every cell empty, as the editor reads a missing one.
FileCells EmptySegment();

// A missing file, or anything but a regular file, is refused with its reason.
FileResult ReadFileCells(const std::string& path, CellFileKind kind, FileCells& out);
FileResult ReadFileCells(const std::string& path, FileCells& out);

// "FILE is shorter than its header promises (N bytes missing); the missing cells count as empty"
std::string ShortFileWarning(const std::string& path, const FileCells& cells);
std::string ShortFileWarning(const std::string& path, size_t missingBytes);

// Writes the cells as a file of their kind, replacing `path` durably as a
// whole: a map with the header bytes it was read with (its size set anew)
// and its trailer, a segment as the editor saves one. No library renumbering: the cells are
// written byte for byte.
FileResult WriteFileCells(const std::string& path, const FileCells& cells);

} // namespace mapedit
