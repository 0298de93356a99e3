#pragma once
// `mapedit-cli text FILE`: a map or segment file as text for git's textconv,
// so that `git diff` and `git log -p` show cell changes readably: a line
// "size W x H", then one line per non-empty cell, "X,Y" and the fields of
// each layer that holds anything, in the order `dump` prints them:
//   12,7 background(BackTile=51) objects(FrontObject=5 AniFrame=0 AniTick=0 ObjectLibrary=2)
// Exit status 0, 2 when the file cannot be read or for wrong usage.

#include <string>
#include <vector>

namespace mapedit::cli {

int RunText(const std::vector<std::string>& args);

} // namespace mapedit::cli
