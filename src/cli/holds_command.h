#pragma once
// `mapedit-cli holds PROJECT.mp`: the segments of a project that editors
// hold, one line each: segment, user, host, process, since (local time,
// YYYY-MM-DDTHH:MM:SS) and "alive" or "stale" (its editor is gone, so the
// segment counts as free). Nothing held prints nothing. Exit status 0, or 2
// for wrong usage or a project file that cannot be read.

#include <string>
#include <vector>

namespace mapedit::cli {

int RunHolds(const std::vector<std::string>& args);

} // namespace mapedit::cli
