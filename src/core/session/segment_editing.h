#pragma once
// Loading the segment window into the session's grid and writing it back.

namespace mapedit {

class EditorSession;

inline constexpr char kSaveProjectFirstText[] = "먼저 Segment Project를 저장하십시오";

// Loads the segment window named by the project's window names and starts
// segment editing. Refused (with a message) while the project has no folder.
bool EditSegments(EditorSession& session);

// Writes every named segment of the window back and clears the modified flag;
// a segment that cannot be written is skipped. Refused (with a message) while
// the project has no folder, since the paths would point at the root folder.
bool SaveSegments(EditorSession& session);

} // namespace mapedit
