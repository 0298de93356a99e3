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

bool EditorSession::pickAt(int col, int row) {
    const MapGrid& grid = std::as_const(doc_.grid);
    // A big tile is stored in the top-left cell of its 2 x 2 block.
    const int back = col < 0 || row < 0 ? -1 : grid.getBackImage(col / 2 * 2, row / 2 * 2);
    const int middle = grid.getMiddleImage(col, row);
    const int object = grid.getObjectNumber(col, row);
    auto takeBack = [&] {
        if (back < 0) return false;
        tools_.curTileSet = back / 50;
        palettes_.mainPalRow = back / 50;
        palettes_.tileDetailRow = back / 5;
        palettes_.tileDetailCol = back % 5;
        tools_.drawTarget = DrawTarget::BigTile;
        return true;
    };
    auto takeMiddle = [&] {
        if (middle < 0) return false;
        tools_.curSmallSet = middle / 60;
        tools_.drawTarget = DrawTarget::SmallTile;
        return true;
    };
    // The browser shows the object's library with its picture current; an
    // object of a library that is not loaded cannot be shown, so not picked.
    auto takeObject = [&] {
        if (object < 0) return false;
        const int shown = objectBrowser_.libraryIndex();
        objectBrowser_.cbOrbIndexListChange(object / kObjectMultiplier);
        if (!objectBrowser_.showsPicture(object % kObjectMultiplier)) {
            objectBrowser_.cbOrbIndexListChange(shown);
            return false;
        }
        objectBrowser_.objGridClick(object % kObjectMultiplier);
        tools_.drawTarget = DrawTarget::Object;
        return true;
    };
    bool taken = false;
    switch (tools_.drawTarget) {
    case DrawTarget::BigTile: taken = takeBack(); break;
    case DrawTarget::SmallTile: taken = takeMiddle(); break;
    case DrawTarget::Object: taken = takeObject(); break;
    default: break;
    }
    if (!taken) taken = takeObject() || takeMiddle() || takeBack();
    if (!taken) return false;
    host_.toolStateChanged();
    return true;
}

} // namespace mapedit
