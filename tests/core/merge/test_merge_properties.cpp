// Random merges of maps checked against the merge worked out cell by cell:
// every layer changed on one side only has that side's value, changed alike
// on both that value, changed differently is listed and keeps OURS; a change
// the merged size cuts off is listed; the merge is clean exactly when nothing
// is listed; the conflicts file reads back what was listed; near warnings
// never name a cell in conflict.
//
// MAPEDIT_MERGE_CASES=N runs N cases (the long mode); MAPEDIT_MERGE_SEED=S
// starts at seed S. A failure prints the seed's recipe.

#include "core/merge/conflicts_file.h"
#include "merge_model.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace mapedit;
using namespace mapedit::test;

namespace {

uint32_t envNumber(const char* name, uint32_t fallback) {
    const char* v = std::getenv(name);
    return v && *v ? uint32_t(std::strtoul(v, nullptr, 10)) : fallback;
}

CellsSize mergedSize(const MapCase& c) {
    const CellsSize b{c.base.width, c.base.height}, o{c.ours.width, c.ours.height}, t{c.theirs.width, c.theirs.height};
    return o == t || t == b ? o : t;
}

} // namespace

TEST(MergeProperties, RandomMapsMergeCellByCellAndLoseNothing) {
    const uint32_t cases = envNumber("MAPEDIT_MERGE_CASES", 3000), first = envNumber("MAPEDIT_MERGE_SEED", 1);
    TempDir dir;
    for (uint32_t seed = first; seed < first + cases; ++seed) {
        const MapCase c = RandomMapCase(seed);
        const MergeOutcome out = MergeCells(c.base, c.ours, c.theirs);
        ASSERT_TRUE(out.result.ok) << c.recipe << ": " << out.result.reason;
        const CellsSize size = mergedSize(c);
        const Expected want = ExpectedMerge(c.base, c.ours, c.theirs, size.width, size.height);
        ASSERT_TRUE(SameCells(out.merged, want.merged)) << c.recipe;
        ASSERT_EQ(ListedOf(out.conflicts), want.listed) << c.recipe;
        ASSERT_EQ(out.clean(), want.listed.empty()) << c.recipe;
        for (const MergeConflict& n : out.near)
            ASSERT_EQ(want.listed.count({n.x, n.y, int(n.layer), int(ConflictKind::Conflict)}), 0u) << c.recipe;
        if (seed % 16 != 0) continue;
        // What the conflicts file keeps is what was listed.
        const std::string path = dir.file("m.map"), inputs[3] = {"b", "o", "t"};
        ASSERT_TRUE(WriteMergeResult(path, ConflictsPathFor(path), out, path, inputs).ok) << c.recipe;
        ConflictsFile read;
        if (out.conflicts.empty() && out.near.empty()) {
            ASSERT_FALSE(std::filesystem::exists(ConflictsPathFor(path))) << c.recipe;
            continue;
        }
        ASSERT_TRUE(ReadConflictsFile(ConflictsPathFor(path), read).ok) << c.recipe;
        ASSERT_EQ(ListedOf(read.conflicts), want.listed) << c.recipe;
        ASSERT_TRUE(ConflictsMatchFile(read, path)) << c.recipe;
    }
}
