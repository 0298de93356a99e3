#pragma once
// The small working folder edit scripts run against when fuzzed: a few tiny
// image libraries (two big-tile sets, two small-tile sets with the mark
// symbols, three object libraries), "qor.set", "Tile.atr", a 12 x 10 map and
// a 2 x 2 segment project with its segment files.

#include <string>

namespace mapedit::fuzz {

void WriteScriptAssets(const std::string& dir);

} // namespace mapedit::fuzz
