#pragma once
// The session's side of recovery copies: what a copy records about the open
// map, and bringing a copy back as an unsaved map.

#include "core/map/recovery_copy.h"

namespace mapedit {

class EditorSession;

// The open map (or segment window) as a copy records it, stamped `now`.
RecoveryInfo DescribeForRecovery(const EditorSession& session, int64_t now);

// Followed by why a segment window's copy could not be edited as one.
inline constexpr char kRestoredAsMapText[] = "The recovery copy opens as an ordinary map: ";

// Opens the copy as a modified map under its original name (or as the
// segment window it was, editing again, when its project passes the checks
// of a project opened by hand; otherwise as an ordinary map, with a message). Nothing is written anywhere: the
// user's files change only when they save. On failure the session is left
// as it was and the reason is returned.
FileResult RestoreRecoveryCopy(EditorSession& session, const std::string& path);

} // namespace mapedit
