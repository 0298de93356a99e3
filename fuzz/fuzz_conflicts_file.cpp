// The conflicts file as the editor reads it when it opens a merged map, then
// resolved as the Conflicts dock resolves it.
// - A file is refused or read; a read file written again reads back to the
//   same text (nothing is lost or invented on the way).
// - Grouping into regions and taking every side for every region stays
//   within the grid and leaves no conflict open.

#include "fuzz_support.h"

#include "core/merge/conflict_set.h"
#include "core/merge/conflicts_file.h"

#include <memory>

using namespace mapedit;
using namespace mapedit::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ConflictsFile file;
    if (!ParseConflicts(std::string(reinterpret_cast<const char*>(data), size), file)) return 0;
    const std::string text = ConflictsJson(file);
    ConflictsFile again;
    if (!ParseConflicts(text, again)) Fail("a file written from a read one is refused");
    if (ConflictsJson(again) != text) Fail("a file written from a read one reads back differently");
    static const std::unique_ptr<MapGrid> grid = std::make_unique<MapGrid>();
    ConflictSet set;
    set.load(std::move(file));
    const MergeSide sides[3] = {MergeSide::Theirs, MergeSide::Base, MergeSide::Ours};
    for (size_t r = 0; r < set.regions().size(); ++r) set.take(r, sides[r % 3], *grid);
    if (set.openCount() != 0) Fail("a conflict stayed open after every region was taken");
    return 0;
}
