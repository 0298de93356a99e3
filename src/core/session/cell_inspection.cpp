/*
 * Decodes one grid cell into the fields of a CellInspection. It gives the shown position and
 * splits the back and middle pictures into set and place. It also gives the object picture with
 * its library's file name, and the mark, animation, light and door bytes.
 */
#include "core/session/cell_inspection.h"

#include "core/session/editor_session.h"

#include <filesystem>

namespace mapedit {
namespace {

constexpr int kBigSetSize = 50;
constexpr int kSmallSetSize = 60;

} // namespace

CellInspection InspectCell(EditorSession& session, int x, int y) {
    const MapDocument& doc = session.doc();
    CellInspection c;
    c.x = c.shownX = x;
    c.y = c.shownY = y;
    if (doc.segmentEditing) {
        // While a segment is edited, the shown position adds the segment's origin; x and y stay in
        // the grid's own cells.
        c.shownX += session.segmentOriginX;
        c.shownY += session.segmentOriginY;
    }
    c.inMap = MapGrid::inMap(x, y);
    if (!c.inMap) return c;
    const MapGrid& grid = doc.grid;
    const MapCell& cell = grid.at(x, y);
    c.backPicture = grid.getBackImage(x, y);
    if (c.backPicture >= 0) {
        // For example, back picture 123 is set 2, place 23, in sets of 50.
        c.backSet = c.backPicture / kBigSetSize;
        c.backPlace = c.backPicture % kBigSetSize;
    }
    c.backMark = (cell.backTile & kMarkBit) != 0;
    c.middlePicture = grid.getMiddleImage(x, y);
    if (c.middlePicture >= 0) {
        // For example, middle picture 123 is set 2, place 3, in sets of 60.
        c.middleSet = c.middlePicture / kSmallSetSize;
        c.middlePlace = c.middlePicture % kSmallSetSize;
    }
    const int object = grid.getObjectNumber(x, y);
    c.objectLibrary = cell.objectLibrary;
    // An object word of 0 is no object, whatever the library byte an eraser
    // left behind (read as a number, it would be picture 65534 of the
    // library before).
    if (object >= 0 && (cell.frontObject & ~kMarkBit) != 0) {
        // Only the remainder modulo kObjectMultiplier is the picture. The full object number picks
        // the library whose file name is shown.
        c.objectPicture = object % kObjectMultiplier;
        if (ImageLibrary* library = session.libraries().objectLibrary(object))
            c.objectFile = std::filesystem::path(library->fileName()).filename().string();
    }
    c.frontMark = (cell.frontObject & kMarkBit) != 0;
    // The low seven bits are the frame count, and bit 7 is a separate flag.
    c.aniFrames = cell.aniFrame & 0x7F;
    c.aniAlpha = (cell.aniFrame & 0x80) != 0;
    c.aniTick = cell.aniTick;
    c.light = cell.light;
    c.door = cell.door & 0x7F;
    c.doorCore = (cell.door & 0x80) != 0;
    c.doorOffset = cell.doorOffset;
    return c;
}

} // namespace mapedit
