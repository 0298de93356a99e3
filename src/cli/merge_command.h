#pragma once
// `mapedit-cli merge BASE OURS THEIRS -o OUT [--name NAME]`: the three-way
// merge of two versions of a map or segment file (core/merge), and
// `merge BASE_DIR OURS_DIR THEIRS_DIR -o OUT_DIR` of every file of a segment
// project. Conflicts and near warnings are listed on standard output and
// written beside OUT as OUT.conflicts.json (an old one is removed when there
// are none); OUT holds OURS at every conflicting cell. --name gives the
// file's real name when OUT is a temporary file (git's %P): the conflicts
// file goes beside NAME and its extension tells a segment from a map.
// OUT may be OURS (git merges into %A). Exit status 0 without conflicts, 1
// with them, 2 on an error (nothing written), or for wrong usage.

#include <string>
#include <vector>

namespace mapedit::cli {

int RunMerge(const std::vector<std::string>& args);

} // namespace mapedit::cli
