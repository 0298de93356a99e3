#pragma once
// `mapedit-cli export FILE.map [-o OUT]`: the overview picture of a map.

#include <string>
#include <vector>

namespace mapedit::cli {

int RunExport(int argc, char** argv, const std::vector<std::string>& args);

} // namespace mapedit::cli
