#pragma once
// The "cells" object layer of a TMX map as our export writes it: one
// rectangle per cell whose fields the tile layers cannot show, standing on
// that cell, with one integer or boolean property per such field. Applied
// after the tile layers, each property sets its field of the cell the object
// stands on.

#include "core/map/map_grid.h"
#include "render/tmx_document.h"
#include "render/tmx_import_warnings.h"

namespace mapedit {

// Objects that stand on no cell of the map, tile objects, shapes and texts,
// a second object on one cell, and properties that are not ours or whose
// values a field cannot hold are skipped with a warning.
void ApplyTmxCellObjects(const TmxLayer& layer, const TmxDocument& doc, MapGrid& grid,
                         TmxImportWarnings& warnings);

} // namespace mapedit
