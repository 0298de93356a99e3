#pragma once
// Small maps for the merge and diff tests: cells set by layer value, and a
// printer that names a cell's fields when an assertion fails.

#include "core/segments/file_cells.h"
#include "core/merge/layer_fields.h"

#include <string>

namespace mapedit::test {

inline FileCells SmallMap(int w, int h) {
    FileCells c;
    c.kind = CellFileKind::Map;
    c.width = w;
    c.height = h;
    c.cells.assign(size_t(w) * size_t(h), MapCell{});
    c.header.assign(52, '\0');
    return c;
}

// The layer's first field set to `value` (for objects: the picture).
inline void SetLayer(FileCells& c, int x, int y, RegionLayer layer, uint32_t value) {
    SetFieldValue(c.at(x, y), FieldsOf(layer).front(), value);
}

inline uint32_t LayerOf(const FileCells& c, int x, int y, RegionLayer layer) {
    return FieldValue(c.at(x, y), FieldsOf(layer).front());
}

inline std::string CellText(const MapCell& cell) { return FieldsText(cell, AllCellFields()); }

} // namespace mapedit::test
