#pragma once
// `mapedit-cli export-tmx FILE.map -o OUT.tmx [-C LIBDIR]`: the map as a Tiled
// map with its tilesets beside it.

#include <string>
#include <vector>

namespace mapedit::cli {

int RunExportTmx(const std::vector<std::string>& args);

} // namespace mapedit::cli
