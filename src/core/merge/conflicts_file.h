#pragma once
// The conflicts file that a merge writes beside its result (OUT.conflicts.json)
// and the editor reads when it opens OUT: the merged file's name and a
// fingerprint of its bytes (so a list is never applied to a file that changed
// since), the three inputs' names and sizes, the merged size, and every
// conflict, cut cell and near warning with the cell, the layer and the
// layer's fields in base, ours and theirs.
//
//   {"version":2,"map":"…","fingerprint":"xxh3:…","base":"…","ours":"…","theirs":"…",
//    "size":[W,H],"sizes":{"base":[W,H],"ours":[W,H],"theirs":[W,H]},"conflicts":[
//    {"kind":"conflict","x":12,"y":7,"layer":"objects","base":{"FrontObject":0,…},"ours":{…},"theirs":{…}},
//    {"kind":"cut","side":"theirs","x":30,"y":2,"layer":"objects",…},
//    {"kind":"near","side":"ours","x":3,"y":4,"layer":"background",…}]}
//
// Files of version 1 (no fingerprint, no sizes, no cut cells) are still read.

#include "core/map/file_result.h"
#include "core/merge/three_way_merge.h"

#include <string>
#include <vector>

namespace mapedit {

struct ConflictsFile {
    std::string map; // the merged file as the user knows it (git's path under its driver)
    std::string fingerprint; // of the merged file's bytes; "" when unknown (version 1)
    std::string base, ours, theirs;
    int width = 0, height = 0;
    CellsSize sizes[3]; // base, ours, theirs
    std::vector<MergeConflict> conflicts; // conflicts and cut cells
    std::vector<MergeConflict> near;

    bool empty() const { return conflicts.empty() && near.empty(); }
    const CellsSize& sizeOf(MergeSide side) const { return sizes[int(side)]; }
};

// The conflicts file of a merge's outcome written as `map`; `inputs` are
// base, ours and theirs as the user knows them. No fingerprint yet: it is
// taken of the file once written.
ConflictsFile ConflictsFileFor(const MergeOutcome& outcome, const std::string& map, const std::string inputs[3]);

// Writes a merge's cells to `out` and its list to `conflictsPath` with the
// written bytes' fingerprint (removing an old list when there is nothing to
// list).
FileResult WriteMergeResult(const std::string& out, const std::string& conflictsPath, const MergeOutcome& outcome,
                            const std::string& map, const std::string inputs[3]);

// Where the conflicts of a merged file are kept: beside it, its name + ".conflicts.json".
std::string ConflictsPathFor(const std::string& mergedFile);

// "xxh3:" and 16 hex digits of the bytes.
std::string FingerprintOf(const std::string& bytes);
// The fingerprint of a file's bytes; "" when it cannot be read.
std::string FileFingerprint(const std::string& path);

std::string ConflictsJson(const ConflictsFile& file);
// The one place that decides: a file with anything in it is written (durably,
// as a whole), an empty one removes what was there.
FileResult StoreConflictsFile(const std::string& path, const ConflictsFile& file);
// Refuses a file that is no conflicts file of this editor (its reason names
// the file and what is wrong); cells outside 0..1010 are refused too.
FileResult ReadConflictsFile(const std::string& path, ConflictsFile& file);
FileResult ParseConflicts(const std::string& text, ConflictsFile& file);

// Whether `file` was written for the bytes `mergedPath` holds now (by the
// fingerprint; a version 1 file by the merged size in the map's header).
bool ConflictsMatchFile(const ConflictsFile& file, const std::string& mergedPath);

// After a refused merge into `mergedPath`: a conflicts file that still belongs
// to the file there is kept, any other is removed. Says which ("" when there
// was none).
std::string SettleOldConflictsFile(const std::string& mergedPath);

} // namespace mapedit
