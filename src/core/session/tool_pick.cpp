// Pick: what a cell holds becomes the palettes' choice and the draw target,
// as the palette clicks that choose it would make it.

#include "core/session/editor_session.h"

#include <utility>

namespace mapedit {

void EditorSession::setPickMode(bool on) {
    if (pickMode_ == on) return;
    pickMode_ = on;
    if (on) regionTool_.stop();
    host_.toolStateChanged();
}

bool EditorSession::takeBigTile(int picture) {
    if (picture < 0) return false;
    tools_.curTileSet = picture / 50;
    palettes_.mainPalRow = picture / 50;
    palettes_.tileDetailRow = picture / 5;
    palettes_.tileDetailCol = picture % 5;
    tools_.drawTarget = DrawTarget::BigTile;
    return true;
}

bool EditorSession::takeSmallTile(int picture) {
    if (picture < 0) return false;
    tools_.curSmallSet = picture / 60;
    tools_.drawTarget = DrawTarget::SmallTile;
    return true;
}

// The browser shows the object's library with its picture current; an
// object of a library that is not loaded cannot be shown, so not taken.
bool EditorSession::takeObject(int object) {
    if (object < 0) return false;
    const int shown = objectBrowser_.libraryIndex();
    objectBrowser_.cbOrbIndexListChange(object / kObjectMultiplier);
    // A library beyond the browser's list leaves the shown one in place.
    if (objectBrowser_.libraryIndex() != object / kObjectMultiplier ||
        !objectBrowser_.showsPicture(object % kObjectMultiplier)) {
        objectBrowser_.cbOrbIndexListChange(shown);
        return false;
    }
    objectBrowser_.objGridClick(object % kObjectMultiplier);
    tools_.drawTarget = DrawTarget::Object;
    return true;
}

bool EditorSession::pickAt(int col, int row) {
    const MapGrid& grid = std::as_const(doc_.grid);
    // A big tile is stored in the top-left cell of its 2 x 2 block.
    const int back = col < 0 || row < 0 ? -1 : grid.getBackImage(col / 2 * 2, row / 2 * 2);
    const int middle = grid.getMiddleImage(col, row);
    const int object = grid.getObjectNumber(col, row);
    bool taken = false;
    switch (tools_.drawTarget) {
    case DrawTarget::BigTile: taken = takeBigTile(back); break;
    case DrawTarget::SmallTile: taken = takeSmallTile(middle); break;
    case DrawTarget::Object: taken = takeObject(object); break;
    default: break;
    }
    if (!taken) taken = takeObject(object) || takeSmallTile(middle) || takeBigTile(back);
    if (!taken) return false;
    host_.toolStateChanged();
    return true;
}

bool EditorSession::takePick(const RecentPick& pick) {
    bool taken = false;
    switch (pick.target) {
    case DrawTarget::BigTile: taken = pick.value < libs_.tilesImageCount() && takeBigTile(pick.value); break;
    case DrawTarget::SmallTile: taken = pick.value / 60 < palettes_.smallSetCount && takeSmallTile(pick.value); break;
    case DrawTarget::Object: taken = takeObject(pick.value); break;
    default: break;
    }
    if (!taken) return false;
    regionTool_.stop();
    host_.toolStateChanged();
    return true;
}

// What a press with the left button paints with now, when it is a picture:
// the strip of recent picks keeps it.
void EditorSession::notePaintedPick() {
    const EditMode mode = tools_.editMode;
    if (mode == EditMode::Erase || mode == EditMode::Attrib || mode == EditMode::Limit) return;
    switch (tools_.drawTarget) {
    case DrawTarget::BigTile: {
        // Block places the picture; the other modes paint with the set.
        const int picture = mode == EditMode::Block ? selectedTile() : tools_.curTileSet * 50;
        if (picture >= 0 && picture < libs_.tilesImageCount()) recentPicks_.note({DrawTarget::BigTile, picture});
        break;
    }
    case DrawTarget::SmallTile:
        if (mode == EditMode::Area) recentPicks_.note({DrawTarget::SmallTile, tools_.curSmallSet * 60});
        break;
    case DrawTarget::Object:
        if (const int object = objectBrowser_.selectedObjectNumber(); object >= 0)
            recentPicks_.note({DrawTarget::Object, object});
        break;
    default: break;
    }
}

} // namespace mapedit
