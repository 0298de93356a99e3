#pragma once
// The conflicts file that a merge writes beside its result (OUT.conflicts.json)
// and the editor reads when it opens OUT: the three inputs' names, the merged
// size, and every conflict and near warning with the cell, the layer and the
// layer's fields in base, ours and theirs.
//
//   {"version":1,"base":"…","ours":"…","theirs":"…","size":[W,H],"conflicts":[
//    {"kind":"conflict","x":12,"y":7,"layer":"objects","base":{"FrontObject":0,…},"ours":{…},"theirs":{…}},
//    {"kind":"near","side":"ours","x":3,"y":4,"layer":"background",…}]}

#include "core/map/file_result.h"
#include "core/merge/three_way_merge.h"

#include <string>
#include <vector>

namespace mapedit {

struct ConflictsFile {
    std::string base, ours, theirs;
    int width = 0, height = 0;
    std::vector<MergeConflict> conflicts;
    std::vector<MergeConflict> near;
};

// Where the conflicts of a merged file are kept: beside it, its name + ".conflicts.json".
std::string ConflictsPathFor(const std::string& mergedFile);

std::string ConflictsJson(const ConflictsFile& file);
// Replaces the file durably as a whole.
FileResult WriteConflictsFile(const std::string& path, const ConflictsFile& file);
// Refuses a file that is no conflicts file of this editor (its reason names
// the file and what is wrong); cells outside 0..1010 are refused too.
FileResult ReadConflictsFile(const std::string& path, ConflictsFile& file);
FileResult ParseConflicts(const std::string& text, ConflictsFile& file);

} // namespace mapedit
