#pragma once
// `mapedit-cli convert-old`: maps of the older variant converted in place.

#include <iosfwd>
#include <string>
#include <vector>

namespace mapedit::cli {

int RunConvertOld(const std::vector<std::string>& paths, std::ostream& out);

} // namespace mapedit::cli
