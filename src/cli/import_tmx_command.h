#pragma once
// `mapedit-cli import-tmx IN.tmx -o OUT.map [-C LIBDIR] [--strict]`: a map
// from a Tiled map that export-tmx wrote, also after Tiled saved it again.

#include <string>
#include <vector>

namespace mapedit::cli {

int RunImportTmx(const std::vector<std::string>& arguments);

} // namespace mapedit::cli
