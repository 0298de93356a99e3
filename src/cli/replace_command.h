#pragma once
// `mapedit-cli replace FILE.map|FILE.sem|PROJECT.mp... --layer L --from A
// --to B [--dry-run]`: the Replace of the editor over whole files. One line
// per file with the number of cells that held A, then a total line. A file is
// rewritten (durably, as a whole) only when a cell changed; --dry-run writes
// nothing. Exit status 0 when every file was done, 1 when a file could not be
// read or written (one line naming it, the others are still done), 2 for
// wrong usage.

#include <string>
#include <vector>

namespace mapedit::cli {

int RunReplace(const std::vector<std::string>& args);

} // namespace mapedit::cli
