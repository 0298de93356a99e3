#pragma once
// What a left click on the map will do, in words: the edit mode, the draw
// target and what is picked for it (the tile set, the picture, the object),
// for the status bar field after the specified panels.

#include <QString>

namespace mapedit {

class EditorSession;

// "Area · Big Tile · set 3", "Block · Big Tile · picture 152",
// "Area · Object · 2:15" (library:picture), "Select" in Select mode.
QString ToolStatusText(const EditorSession& session);

// The layers the view hides now that it shows at start, by their menu
// texts: "Objects, Lights"; empty when it shows them all. Attrib Marks are
// hidden at start (their own check item says so), and Transparency is no
// layer.
QString HiddenLayersText(const EditorSession& session);

} // namespace mapedit
