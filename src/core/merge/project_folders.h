#pragma once
// Segment projects for diff and merge: a project is named by its folder or
// its .mp file (whose folder holds its segments), and its files are every
// .sem and .mp file in that folder, paired across versions by name. A file
// missing from one version is an empty segment there (as the editor reads a
// missing segment) or, for a project file, no file.

#include "core/map/file_result.h"

#include <optional>
#include <string>
#include <vector>

namespace mapedit {

// A folder, or a path ending in .mp (any case).
bool IsProjectInput(const std::string& path);
// The folder itself, or the folder of the .mp file ("." for a bare name).
std::string ProjectFolderOf(const std::string& path);
bool IsProjectFileName(const std::string& name); // .mp
bool IsSegmentFileName(const std::string& name); // .sem

// The names of the .sem and .mp files in any of the folders, sorted, each
// once. A folder that does not exist or cannot be listed is refused.
FileResult ProjectFileNames(const std::vector<std::string>& folders, std::vector<std::string>& names);

// The bytes of `folder`/`name`, nothing when there is no such file.
FileResult ReadOptionalFile(const std::string& folder, const std::string& name, std::optional<std::string>& bytes);

std::string JoinPath(const std::string& folder, const std::string& name);

} // namespace mapedit
