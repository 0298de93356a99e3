#pragma once
// The fields of a cell as the "cells" object layer of a TMX map names them:
// the one table both the export (which writes a property for each field the
// tile layers cannot show) and the import (which sets the field from it)
// read, in the order the export writes them.

#include "core/map/map_cell.h"

#include <span>
#include <string_view>

namespace mapedit {

enum class TmxField {
    BackTile, BackgroundMark, MiddleTile, FrontObject, ObjectLibrary, FrontMark,
    Door, DoorCore, DoorOffset, AniFrames, Alpha, AniTick, Light,
};

struct TmxCellField {
    TmxField id;
    std::string_view name;
    bool flag; // a boolean property ("true") for one bit; else an integer of 0..max
    int max;
    int (*get)(const MapCell&);  // the field's value; 0 or 1 for a flag
    void (*set)(MapCell&, int);  // writes the value (a flag sets its bit for 1)
};

std::span<const TmxCellField> TmxCellFields();
// The field a property names; nothing for another name.
const TmxCellField* FindTmxCellField(std::string_view name);

} // namespace mapedit
