#pragma once
// `mapedit-cli check FILE.map|FILE.sem... [-C LIBDIR] [--json]`: what in the
// files the editor would refuse, not draw or change on saving. Exit status 0
// when every file is clean, 1 when something was found or a file could not be
// read, 2 for wrong usage.

#include <string>
#include <vector>

namespace mapedit::cli {

int RunCheck(const std::vector<std::string>& args);

} // namespace mapedit::cli
