#pragma once
// `mapedit-cli export FILE.map|PROJECT.mp [-o OUT] [-C LIBDIR]`: the overview
// picture of a map or of a whole segment project.

#include <string>
#include <vector>

namespace mapedit::cli {

int RunExport(const std::vector<std::string>& args);

} // namespace mapedit::cli
