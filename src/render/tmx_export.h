#pragma once
// A map as a Tiled TMX map (orthogonal, 48 x 32 grid) that Tiled opens and
// draws like the overview export: tile layers "background" (big tiles, each
// covering its 2 x 2 cells), "middle" (black transparent) and "objects"
// (standing on the bottom edge of their cell), in that drawing order. The
// tilesets are image collections written beside the map (OUT-tilesets/, one
// .tsx per library and picture height, one PNG per picture the map uses,
// named by picture number, which is also the tile id); pictures drawn with
// black transparent have black turned into alpha 0.
//
// What the tile layers cannot show (marks, doors, lights, animation, and
// tiles or objects whose pictures the libraries lack or that the layers
// would place differently) goes into the invisible object layer "cells": one
// rectangle per such cell with integer and boolean properties, so that the
// cells can be rebuilt exactly.

#include "core/images/library_set.h"
#include "core/map/cell_source.h"
#include "core/map/file_result.h"

#include <string>

namespace mapedit {

// The folder of tilesets written for `tmxPath` ("x/village.tmx" ->
// "x/village-tilesets").
std::string TmxTilesetFolder(const std::string& tmxPath);

FileResult ExportTmx(CellSource& cells, LibrarySet& libraries, const std::string& tmxPath);

} // namespace mapedit
