#pragma once
// What the editor does once it is up and shown: offer the recovery copies an
// earlier run left behind, then bring back the palettes that were open, then
// open the map named on the command line.

#include <QString>

namespace mapedit {

class CrashRecovery;
class EditorApp;

// The recovery offer comes first; a restored map is not replaced by the
// command-line file (that would ask about saving at once). A missing or
// broken file shows the load error and leaves the empty map.
void RunStartupActions(EditorApp& editor, CrashRecovery* recovery, const QString& mapFile);

} // namespace mapedit
