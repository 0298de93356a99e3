#pragma once
// Builds a map from a TMX map read by ReadTmxFile, the reverse of ExportTmx:
// the tile layers "background", "middle" and "objects" give the cells their
// tiles and objects by tileset and picture (a tileset is ours when its
// "library" property names one of the editor's libraries and its tiles are
// that library's pictures, named by their numbers), and the properties of the
// objects of the "cells" layer give every field the layers cannot show.
//
// What cannot be placed is skipped with a warning while the rest is kept:
// tiles of a tileset that is not ours, tiles flipped or rotated, tiles in a
// layer of another kind, big tiles off their 2 x 2 block, layers that are not
// ours, cell objects that stand on no cell or carry what a cell cannot hold.
// In strict mode the first such warning refuses the whole map instead.

#include "core/images/library_set.h"
#include "core/map/file_result.h"
#include "core/map/map_grid.h"
#include "render/tmx_document.h"

#include <string>
#include <vector>

namespace mapedit {

struct TmxImportOptions {
    std::string name;                // the TMX file as messages name it
    LibrarySet* libraries = nullptr; // opened: gives the libraries' names and picture counts
    bool strict = false;
};

// Fills the zeroed `grid` and the size from `doc`. `warnings` receives what
// was skipped; in strict mode a warning is the failure and the grid is to be
// thrown away.
FileResult BuildMapFromTmx(const TmxDocument& doc, const TmxImportOptions& options, MapGrid& grid, int& width,
                           int& height, std::vector<std::string>& warnings);

} // namespace mapedit
