/*
 * Converts a cell to and from the nine-number text the tests use, and prints CellBox in failure
 * messages. Fields writes the fields in a fixed order and CellOf reads them back in that same
 * order.
 */
#pragma once
// Cells written as `dump` prints their fields: "BackTile MiddleTile
// FrontObject Door DoorOffset AniFrame AniTick ObjectLibrary Light".

#include "core/map/map_cell.h"
#include "core/regions/cell_selection.h"

#include <ostream>

#include <sstream>
#include <string>

namespace mapedit {

// Printed with a closing parenthesis because right and bottom are excluded from the box.
inline std::ostream& operator<<(std::ostream& os, const CellBox& b) {
    return os << "[" << b.left << "," << b.top << " .. " << b.right << "," << b.bottom << ")";
}

} // namespace mapedit

namespace mapedit::test {

inline std::string Fields(const MapCell& c) {
    std::ostringstream out;
    // The int() casts make the 8-bit fields print as numbers rather than characters.
    out << c.backTile << ' ' << c.middleTile << ' ' << c.frontObject << ' ' << int(c.door) << ' '
        << int(c.doorOffset) << ' ' << int(c.aniFrame) << ' ' << int(c.aniTick) << ' ' << int(c.objectLibrary)
        << ' ' << int(c.light);
    return out.str();
}

// Numbers that are missing or cannot be read leave their slot at 0, since a failed read stops
// later reads. The casts cut each value to its field's width.
inline MapCell CellOf(const std::string& fields) {
    std::istringstream in(fields);
    unsigned v[9] = {};
    for (unsigned& f : v) in >> f;
    return MapCell{uint16_t(v[0]), uint16_t(v[1]), uint16_t(v[2]), uint8_t(v[3]), uint8_t(v[4]),
                   uint8_t(v[5]),  uint8_t(v[6]),  uint8_t(v[7]),  uint8_t(v[8])};
}

} // namespace mapedit::test
