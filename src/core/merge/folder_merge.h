#pragma once
// The merge of a whole segment project: every .sem and .mp file of the three
// versions' folders, paired by name. A file that both sides left alike, or
// that one side left as it was in the base, is taken whole from the other
// side (also when that side added or removed it); otherwise segments are
// merged cell by cell (a missing one counts as empty), and a project file
// changed differently on both sides refuses the whole merge. Nothing is
// written until every file has been merged, so a refused merge writes
// nothing.
//
// The project is one map to its designers, so near warnings are looked for
// across segment borders as well (segments are placed by their names), and a
// segment that a side changed but the merged project's size leaves out is
// listed cell by cell as cut, never dropped.

#include "core/map/file_result.h"
#include "core/merge/three_way_merge.h"

#include <string>
#include <vector>

namespace mapedit {

struct FolderEntry {
    enum class Take { Whole, Cells, Absent };
    std::string name;
    Take take = Take::Whole;
    std::string bytes;    // Take::Whole: the file's bytes
    // Take::Cells: the merged cells. For every segment: its conflicts, cut
    // cells and near warnings, in the segment's own cells.
    MergeOutcome outcome;
};

struct FolderMerge {
    FileResult result = FileResult::success(); // the reason names the file
    std::vector<FolderEntry> entries;
    size_t conflicts() const; // conflicts and cut cells: the merge stops
    size_t cut() const;
    size_t near() const;
};

FolderMerge MergeFolders(const std::string& base, const std::string& ours, const std::string& theirs);

// Writes every entry into `out` (made when missing): files taken whole or
// merged are replaced (an unchanged one is left alone), files taken as absent
// are removed, and beside each segment its conflicts file is written (or an
// old one removed when it has none).
FileResult WriteFolderMerge(const FolderMerge& merge, const std::string& base, const std::string& ours,
                            const std::string& theirs, const std::string& out);

} // namespace mapedit
