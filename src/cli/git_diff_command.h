#pragma once
// `mapedit-cli git-diff PATH OLD-FILE OLD-HEX OLD-MODE NEW-FILE NEW-HEX
// NEW-MODE`: git's external diff driver (`diff.<driver>.command`), which
// git calls with these seven arguments. Prints what `mapedit-cli diff`
// prints of the two versions, every line starting with "PATH: ", so
// `git diff` and `git log -p --ext-diff` of a large map take about what one
// diff takes instead of git comparing a million lines of text. A file git
// gives as /dev/null (added or removed) is a map of 0 x 0 cells, or an empty
// segment, after the line "PATH: only in B" (or A). Exit status 0 whenever
// the versions could be read, as git stops at any other; 2 on an error.

#include <string>
#include <vector>

namespace mapedit::cli {

int RunGitDiff(const std::vector<std::string>& args);

} // namespace mapedit::cli
