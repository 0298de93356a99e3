#pragma once
// The names crash recovery gives its files in the recovery folder, and the
// sweeping of what interrupted writes leave there. Only these names are ever
// removed: whatever else the folder holds is not ours to judge.

#include <cstdint>
#include <string>
#include <vector>

namespace mapedit {

inline constexpr char kRecoveryLockExtension[] = ".lock";

// "copy-<pid>-<start in milliseconds>": the name of an editor's copy without
// its extension (kRecoveryExtension), which its lock file shares
// (kRecoveryLockExtension).
std::string RecoveryBaseName(int64_t pid, int64_t startMs);

// True for the name of a lock file an editor makes for its copy.
bool IsEditorLockName(const std::string& fileName);

// True for the name of the temporary file that the replace-file helper
// writes a copy into before renaming it (".~", 8 hexadecimal digits, ".tmp").
// A write that is killed leaves it behind.
bool IsReplaceTempName(const std::string& fileName);

// Removes from `folder` the files of IsReplaceTempName last modified at least
// `minAgeSeconds` before `now` (seconds since 1970); the names removed.
std::vector<std::string> SweepStaleTempFiles(const std::string& folder, int64_t now,
                                             int64_t minAgeSeconds);

} // namespace mapedit
