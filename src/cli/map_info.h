#pragma once
// `mapedit-cli info`: what a map file holds.

#include <iosfwd>
#include <string>

namespace mapedit::cli {

int RunInfo(const std::string& path, std::ostream& out, std::ostream& err);

} // namespace mapedit::cli
