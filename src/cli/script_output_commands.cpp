// Script commands that print what the editor holds.

#include "script_lexer.h"
#include "script_names.h"
#include "script_runner.h"

#include <ostream>

namespace mapedit::cli {

// `dump X Y` prints one line: the two coordinates as given, then every field of that cell;
// `status` prints one line of key=value pairs.
void ScriptRunner::addOutputCommands() {
    add("dump", [this](const Args& a) {
        ExpectArgs(a, 2, 2);
        const int x = ParseScriptInt(a[1]), y = ParseScriptInt(a[2]);
        MapCell c{};
        // A coordinate outside 0..kGridSize-1 is never read from the grid; the line then shows a
        // default-built cell, so `dump -1 5` still answers with its coordinates.
        if (x >= 0 && x < kGridSize && y >= 0 && y < kGridSize) c = session_.doc().grid.at(x, y);
        // Each field wrapped in int() is printed as a number, so a field of a char type does not
        // come out as a character.
        out_ << x << ' ' << y << ' ' << c.backTile << ' ' << c.middleTile << ' ' << c.frontObject
             << ' ' << int(c.door) << ' ' << int(c.doorOffset) << ' ' << int(c.aniFrame) << ' '
             << int(c.aniTick) << ' ' << int(c.objectLibrary) << ' ' << int(c.light) << '\n';
        return true;
    });
    add("status", [this](const Args& a) {
        ExpectArgs(a, 0, 0);
        // The session's timer handler runs once before anything is read, so the values printed are
        // the ones after a tick.
        session_.timer1Timer();
        const MapDocument& doc = session_.doc();
        const ToolState& t = session_.tools();
        out_ << "map=" << doc.width << 'x' << doc.height << " modified=" << (doc.modified ? 1 : 0)
             << " segment=" << (doc.segmentEditing ? 1 : 0) << " zoom=" << session_.zoomLabel()
             << " mode=" << EditModeName(t.editMode) << " target=" << DrawTargetName(t.drawTarget)
             << " tileset=" << t.curTileSet << " smallset=" << t.curSmallSet
             << " tileimage=" << t.curTileImage
             << " mapname=" << session_.statusText(StatusPanel::MapName)
             << " beeps=" << host_.beeps
             << " selected=" << session_.regions().selection().count() << '\n';
        return true;
    });
}

} // namespace mapedit::cli
