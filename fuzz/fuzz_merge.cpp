// The three-way merge of maps: three files cut from one input (BASE, then
// OURS and THEIRS packed as two files), read as the merge command reads them
// (a damaged file is refused), merged, and its list written and read back.
// - Refused inputs and sizes that cannot merge are refusals, never crashes.
// - The merged cells and the listed conflicts and cut cells equal the merge
//   worked out cell by cell and layer by layer on its own.
// - The conflicts file reads back the same list.

#include "fuzz_support.h"

#include "core/merge/conflicts_file.h"
#include "merge/merge_model.h"

using namespace mapedit;
using namespace mapedit::fuzz;
using namespace mapedit::test;

namespace {

bool readSide(const std::string& name, std::string_view bytes, FileCells& cells) {
    const std::string path = ScratchFile(name);
    WriteFile(path, bytes);
    return ReadFileCells(path, CellFileKind::Map, cells) && cells.missingBytes == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TwoFiles outer = SplitInput(data, size);
    const TwoFiles inner = SplitInput(reinterpret_cast<const uint8_t*>(outer.second.data()), outer.second.size());
    FileCells base, ours, theirs;
    if (!readSide("base.map", outer.first, base) || !readSide("ours.map", inner.first, ours) ||
        !readSide("theirs.map", inner.second, theirs))
        return 0;
    const MergeOutcome out = MergeCells(base, ours, theirs);
    if (!out.result) return 0;
    const Expected want = ExpectedMerge(base, ours, theirs, out.merged.width, out.merged.height);
    if (!SameCells(out.merged, want.merged)) Fail("merged cells differ from the cell-by-cell merge");
    if (ListedOf(out.conflicts) != want.listed) Fail("listed conflicts differ from the cell-by-cell merge");
    if (out.clean() != want.listed.empty()) Fail("clean although something is listed");
    const std::string inputs[3] = {"b", "o", "t"};
    const ConflictsFile file = ConflictsFileFor(out, "m.map", inputs);
    ConflictsFile read;
    if (!ParseConflicts(ConflictsJson(file), read)) Fail("a written conflicts file is refused");
    if (ListedOf(read.conflicts) != want.listed || read.near.size() != out.near.size())
        Fail("the conflicts file reads back another list");
    return 0;
}
