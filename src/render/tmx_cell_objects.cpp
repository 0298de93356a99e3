/*
 * Reads the objects of the "cells" layer back onto a grid that the tile layers have already
 * filled. ApplyTmxCellObjects goes through the objects in file order and places each plain
 * rectangle on the cell its top-left corner names. applyProperties then sets that cell's fields
 * one property at a time through the shared field table. Any object or property that cannot be
 * used is reported in the warnings and skipped, and the rest are still applied.
 */
#include "render/tmx_cell_objects.h"

#include "render/tmx_cell_fields.h"

#include <cmath>
#include <string_view>

namespace mapedit {
namespace {

// The value a property gives its field: 0 or 1 for a flag, else 0..max;
// -1 when the field cannot hold it.
int fieldValue(const TmxCellField& field, const TmxProperty& p) {
    // A flag accepts exactly "true", "false", "1" or "0". Any other spelling, such as "True",
    // counts as a value the field cannot hold.
    if (field.flag) {
        if (p.value == "true" || p.value == "1") return 1;
        if (p.value == "false" || p.value == "0") return 0;
        return -1;
    }
    // Six digits at most and no sign, so stoi can neither overflow nor throw: "999999" is the
    // largest number ever parsed, and "-3" or "+5" is refused as text.
    if (p.value.empty() || p.value.size() > 6 || p.value.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    const int v = std::stoi(p.value);
    return v <= field.max ? v : -1;
}

std::string objectNamed(const TmxObject& o) {
    return "id " + std::to_string(o.id) + ", named \"" + o.name + "\"";
}

// The cell an object stands on: its top-left corner on a cell's.
bool cellOf(const TmxObject& o, const TmxDocument& doc, int& x, int& y) {
    if (!std::isfinite(o.x) || !std::isfinite(o.y) || doc.tileWidth <= 0 || doc.tileHeight <= 0) return false;
    // The position must fall exactly on a cell corner: with tileWidth 48, x = 96 gives column 2,
    // while x = 100 gives 2.083 and is refused.
    const double cx = o.x / doc.tileWidth, cy = o.y / doc.tileHeight;
    if (cx != std::floor(cx) || cy != std::floor(cy) || cx < 0 || cy < 0 || cx >= doc.width || cy >= doc.height)
        return false;
    x = int(cx);
    y = int(cy);
    return true;
}

void applyProperties(const TmxObject& o, MapCell& cell, const std::string& layer, TmxImportWarnings& warnings) {
    for (const TmxProperty& p : o.properties) {
        const TmxCellField* field = FindTmxCellField(p.name);
        if (!field) {
            warnings.add(layer + "property \"" + p.name + "\" is no field of a cell", "property", objectNamed(o));
            continue;
        }
        const int value = fieldValue(*field, p);
        if (value < 0) {
            const std::string range = field->flag ? "true or false" : "0.." + std::to_string(field->max);
            warnings.add(layer + "property \"" + p.name + "\" has a value other than " + range, "property",
                         objectNamed(o));
            continue;
        }
        field->set(cell, value);
    }
}

} // namespace

void ApplyTmxCellObjects(const TmxLayer& layer, const TmxDocument& doc, MapGrid& grid,
                         TmxImportWarnings& warnings) {
    const std::string prefix = "layer \"" + layer.name + "\": ";
    // One flag per map cell, so the first object on a cell wins. cellOf keeps x and y below doc's
    // width and height, which bounds this index.
    std::vector<bool> seen(size_t(doc.width) * size_t(doc.height), false);
    for (const TmxObject& o : layer.objects) {
        int x = 0, y = 0;
        if (o.gid != 0 || o.special) {
            warnings.add(prefix + "tile objects, shapes and texts hold no cell", "object", objectNamed(o));
        } else if (!cellOf(o, doc, x, y)) {
            warnings.add(prefix + "objects that do not stand on a cell of the map", "object", objectNamed(o));
        } else if (seen[size_t(y) * size_t(doc.width) + size_t(x)]) {
            warnings.add(prefix + "a second object on one cell", "object", objectNamed(o));
        } else {
            seen[size_t(y) * size_t(doc.width) + size_t(x)] = true;
            // A field with no property keeps whatever the tile layers gave the cell.
            applyProperties(o, grid.at(x, y), prefix, warnings);
        }
    }
}

} // namespace mapedit
