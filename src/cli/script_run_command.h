#pragma once
// `mapedit-cli run [-C DIR] SCRIPT`.

#include <string>
#include <vector>

namespace mapedit::cli {

int RunScript(int argc, char** argv, const std::vector<std::string>& args);

} // namespace mapedit::cli
