#pragma once
// Loading the segment window into the session's grid and writing it back.

#include "core/segments/segment_files.h"
#include "core/session/segment_project.h"

namespace mapedit {

class EditorSession;

inline constexpr char kSaveProjectFirstText[] = "먼저 Segment Project를 저장하십시오";
// Followed by the names of the segments that could not be written and the
// first reason.
inline constexpr char kSegmentsNotSavedText[] = "Segments not saved: ";
// The question before a save writes over segment files that changed since
// the window read them: the first text, their names, the second text.
inline constexpr char kSegmentsChangedText[] = "Segment files changed since this window read them: ";
inline constexpr char kSaveOverThemText[] = ". Save over them?";

// The files of the window named by the project's window names, [column
// offset][row offset], as they were read.
struct WindowSegments {
    SegmentCells segments[kWindowSegments][kWindowSegments];
};
// Reads every named segment of the window; false, with the reason shown,
// when one cannot be read.
bool ReadWindowSegments(EditorSession& session, WindowSegments& window);
// Empties the grid and places the segments read into it; their stamps become
// the window's (a later save asks before writing over a newer file).
void PlaceWindowSegments(EditorSession& session, const WindowSegments& window);

// Loads the segment window named by the project's window names and starts
// segment editing. Refused (with a message) while the project has no folder,
// and when a segment file is there but cannot be read (then nothing changes).
bool EditSegments(EditorSession& session);

// Writes every named segment of the window back and clears the modified flag.
// A segment that cannot be written does not stop the others; the failures are
// reported in one message and the map stays modified. Refused (with a
// message, nothing written, the map still modified) while no segment window
// is being edited, and while the project has no folder, since the paths would
// point at the root folder. When segment files changed since the window read
// them (another editor saved them), the host is asked first whether to save
// over them; its No writes nothing and keeps the map modified.
bool SaveSegments(EditorSession& session);

} // namespace mapedit
