#pragma once
// `mapedit-cli diff A B [--json] [--picture OUT.png] [-C LIBDIR]`: the cells
// that differ between two maps, two segment files or two segment projects
// (folders or .mp files: every segment pair by name). Text: the size change
// first, then per layer the groups of changed cells as rectangles, then a
// summary line; --json lists every changed cell with its fields before and
// after. --picture writes B's overview with the changed cells outlined and
// the rest dimmed (two maps or segment files only). Exit status 0 when
// equal, 1 when they differ, 2 on an error or wrong usage.

#include <string>
#include <vector>

namespace mapedit::cli {

int RunDiff(const std::vector<std::string>& args);

} // namespace mapedit::cli
