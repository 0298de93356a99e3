#pragma once
// `mapedit-cli convert-old`: maps of the older variant converted in place.

#include <iosfwd>
#include <string>
#include <vector>

namespace mapedit::cli {

// One line per file converted on `out`; one line per file that could not be
// loaded or saved, with the reason, on `err` (and exit status 1).
// With `progress`, a progress line on `err` between them.
int RunConvertOld(const std::vector<std::string>& paths, std::ostream& out, std::ostream& err,
                  bool progress = false);

} // namespace mapedit::cli
