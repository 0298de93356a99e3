#pragma once
// One cell's stored fields decoded for people: what the cell inspector shows
// under the mouse. Reads only; the position is the one the status bar gives
// (the whole segmented map's while a segment window is edited).

#include "core/images/library_set.h"
#include "core/map/map_grid.h"

#include <optional>
#include <string>

namespace mapedit {

class EditorSession;

struct CellInspection {
    int x = 0, y = 0;            // grid cell
    int shownX = 0, shownY = 0;  // position as the status bar shows it
    bool inMap = false;          // false: outside 0..998, nothing below is read

    // Background ("big") tile: picture, its set of 50 and place in the set.
    int backPicture = -1, backSet = -1, backPlace = -1;
    bool backMark = false;
    // Middle ("small") tile: picture, its set of 60 and place in the set.
    int middlePicture = -1, middleSet = -1, middlePlace = -1;
    // Object: the library's file name (empty when it is not loaded), the
    // picture within it (-1 when the object word is 0), the library byte.
    int objectPicture = -1, objectLibrary = 0;
    std::string objectFile;
    bool frontMark = false;
    int aniFrames = 0, aniTick = 0;
    bool aniAlpha = false;       // bit 7 of the frame byte (object sets)
    int light = 0;
    int door = 0, doorOffset = 0;
    bool doorCore = false;
};

CellInspection InspectCell(EditorSession& session, int x, int y);

} // namespace mapedit
