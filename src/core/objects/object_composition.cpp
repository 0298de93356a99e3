/*
 * Edits one object set as an ordered list of cell records and holds the pure rules of the object
 * editor window. The put functions go through findOrInsert, which keeps records it inserts ordered
 * by row, then either leave the new record as built or update the one found. The free functions
 * convert between paint-box pixels and cells, copy animation controls to and from records, and
 * turn a mouse press into one of the edits plus the repaint it needs. Coordinates and object
 * numbers are wrapped to 32 bits instead of overflowing.
 */
#include "core/objects/object_composition.h"

#include "core/map/map_grid.h"
#include "core/util/text_utils.h"

#include <algorithm>

namespace mapedit {
namespace {

// Coordinates and sums wrap at 32 bits instead of overflowing: sets read
// from files may hold any value.
int32_t Wrap(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }

// A record with no tile and no object; marks, light, door and animation fields keep their zero
// defaults.
ObjSetCell EmptyRecord(int32_t x, int32_t y) {
    ObjSetCell c;
    c.x = x;
    c.y = y;
    c.tileImage = -1;
    c.objectNum = -1;
    return c;
}

} // namespace

// The scan stops at the first record of this cell, or at the first record of a larger row, and
// `fresh` is inserted there. With records at rows 0, 0, 2, a new cell in row 1 goes in at index 2.
// Only records before the first larger row are checked for a match.
ObjSetCell& ObjectComposition::findOrInsert(int32_t x, int32_t y, const ObjSetCell& fresh,
                                            bool& created) {
    // Records built here stay ordered by row, so lower objects draw later.
    size_t at = cells_.size();
    for (size_t i = 0; i < cells_.size(); ++i) {
        if (cells_[i].x == x && cells_[i].y == y) {
            created = false;
            return cells_[i];
        }
        if (cells_[i].y > y) {
            at = i;
            break;
        }
    }
    created = true;
    // The returned reference points into cells_ and is invalidated by any later insertion.
    return *cells_.insert(cells_.begin() + std::ptrdiff_t(at), fresh);
}

void ObjectComposition::putCell(int32_t x, int32_t y, std::optional<int32_t> marks,
                                std::optional<int32_t> object, std::optional<int32_t> tile) {
    // An empty optional does not compare equal to -1, so only a given -1 stops the call.
    if (object == -1 || tile == -1) return;
    ObjSetCell fresh = EmptyRecord(x, y);
    if (tile) fresh.tileImage = *tile;
    if (object) fresh.objectNum = *object;
    if (marks) fresh.marks = uint8_t(*marks);
    bool created = false;
    ObjSetCell& c = findOrInsert(x, y, fresh, created);
    // A new record already holds the given values from `fresh`; only an existing one needs the
    // updates below.
    if (created) return;
    if (object) c.objectNum = *object;
    if (tile) c.tileImage = *tile;
    // Marks 2 put twice leave 0; marks 1 onto an existing 2 leave 3.
    if (marks) c.marks = uint8_t(c.marks ^ uint8_t(*marks));
}

void ObjectComposition::putLight(int32_t x, int32_t y, int32_t light) {
    if (light == -1) return;
    ObjSetCell fresh = EmptyRecord(x, y);
    fresh.light = uint8_t(light);
    bool created = false;
    // The light is written whether the record is new or found.
    findOrInsert(x, y, fresh, created).light = uint8_t(light);
}

void ObjectComposition::putDoor(int32_t x, int32_t y, int32_t door, int32_t offset, bool core) {
    if (door == -1 || offset == -1) return;
    ObjSetCell fresh = EmptyRecord(x, y);
    fresh.door = uint8_t(door | (core ? 0x80 : 0));
    fresh.doorOffset = uint8_t(offset);
    bool created = false;
    ObjSetCell& c = findOrInsert(x, y, fresh, created);
    if (created) return;
    // A gate on door 0x03 gives 0x83 and keeps the number; a plain door 5 on 0x83 gives 0x85 and
    // keeps the core bit.
    c.door = core ? uint8_t(c.door | 0x80) : uint8_t((c.door & 0x80) | door);
    c.doorOffset = uint8_t(offset);
}

const ObjSetCell* ObjectComposition::findCell(int32_t x, int32_t y) const {
    // The reverse scan makes the last matching record win, matching the drawing order.
    for (auto it = cells_.rbegin(); it != cells_.rend(); ++it)
        if (it->x == x && it->y == y) return &*it;
    return nullptr;
}

void ObjectComposition::deleteCellsAt(int32_t x, int32_t y) {
    std::erase_if(cells_, [x, y](const ObjSetCell& c) { return c.x == x && c.y == y; });
}

void ObjectComposition::shiftCells(ShiftDirection direction) {
    int dx = 0, dy = 0;
    switch (direction) {
    case ShiftDirection::Left: dx = -1; break;
    case ShiftDirection::Right: dx = 1; break;
    case ShiftDirection::Up: dy = -1; break;
    case ShiftDirection::Down: dy = 1; break;
    }
    // A big tile holds its record, and an object sharing it, in place.
    for (ObjSetCell& c : cells_) {
        // Records with a big tile stay put, and so does an object stored in the same record.
        if (c.tileImage != -1) continue;
        // Widening before adding lets x = INT32_MAX shifted right wrap to INT32_MIN.
        c.x = Wrap(int64_t(c.x) + dx);
        c.y = Wrap(int64_t(c.y) + dy);
    }
}

void ObjectComposition::loadCells(const ObjectSet* set) {
    clearCells();
    if (set) cells_ = *set;
}

void ObjectComposition::storeCells(ObjectSet& list) const {
    list.insert(list.end(), cells_.begin(), cells_.end());
}

AniControls LoadAniControls(const ObjectSet& cells) {
    if (cells.empty()) return {};
    const ObjSetCell& first = cells.front();
    return AniControls{first.aniFrame, first.aniTick, first.alpha};
}

void ApplyAniControls(ObjectSet& cells, const AniControls& controls) {
    if (controls.frames < 0) return;
    // Alpha is cleared on every record when the frame count is 0.
    const bool alpha = controls.alpha && controls.frames > 0;
    for (ObjSetCell& c : cells) {
        c.aniFrame = uint8_t(controls.frames);
        c.aniTick = uint8_t(controls.tick);
        c.alpha = alpha;
    }
}

int32_t SpinValue(std::string_view text) { return ParseIntDef(text, 0); }

int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    // -7 / 48 truncates to 0; the remainder is nonzero and the signs differ, so the result is -1.
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

std::pair<int32_t, int32_t> PointToCell(int px, int py, int width, int height) {
    // Cell 0 starts one cell width left of the centre: for width 480, left is 192, so px 200 gives
    // cell 0 and px 150 gives floor(-42 / 48) = -1.
    const int64_t left = int64_t(width / 2) - kComposeCellW;
    return {Wrap(FloorDiv(int64_t(px) - left, kComposeCellW)),
            Wrap(FloorDiv(int64_t(py) - height / 2, kComposeCellH))};
}

std::pair<int64_t, int64_t> CellOrigin(int32_t x, int32_t y, int width, int height) {
    return {int64_t(width / 2) - kComposeCellW + int64_t(kComposeCellW) * x,
            int64_t(height / 2) + int64_t(kComposeCellH) * y};
}

int32_t SelectedObject(int32_t libIndex, int32_t column, int32_t imageCount) {
    if (column < 0 || column >= imageCount) return -1;
    return Wrap(int64_t(libIndex) * kObjectMultiplier + column);
}

int32_t DetailColumnCount(int32_t imageCount) { return std::clamp(imageCount, 1, 65535); }

int32_t DoorTestObject(const ObjectSet& cells, size_t index) {
    const ObjSetCell& self = cells[index];
    int64_t n = self.objectNum;
    for (const ObjSetCell& c : cells)
        if (c.x == self.x && c.y == self.y && (c.door & 0x7F) != 0) n += c.doorOffset;
    return Wrap(n);
}

std::string DoorCaption(const ObjSetCell& cell) {
    return std::string((cell.door & 0x80) ? "Dx" : "D") + std::to_string(cell.door & 0x7F) + "/" +
           std::to_string(cell.doorOffset);
}

// Unsigned subtraction survives tick wrap: openTick 0xFFFFFF00 and now 0x100 give 0x200 = 512,
// below 1000, so the press is ignored.
bool PressTooSoon(uint32_t openTick, uint32_t now) { return uint32_t(now - openTick) < kOpenGuardMs; }

PressEffect ComposePress(ObjectComposition& composition, int32_t x, int32_t y,
                         const PressControls& controls) {
    if (controls.ctrl) {
        // Ctrl deletes every record at the cell before the marks or the mode are looked at.
        composition.deleteCellsAt(x, y);
        return PressEffect::Repaint;
    }
    // The mark buttons take precedence over the mode.
    const int32_t marks =
        (controls.markFront ? kSetFrontMark : 0) | (controls.markBack ? kSetBackMark : 0);
    if (marks != 0) {
        // The marks are xor-ed, so pressing a marked cell again with the same buttons clears them.
        composition.putCell(x, y, marks);
        return PressEffect::DrawCell;
    }
    switch (controls.mode) {
    case ComposeMode::Tile:
        // Big tiles cover 2 x 2 cells and keep even alignment.
        if (x % 2 != 0 || y % 2 != 0) return PressEffect::Beep;
        // With no tile selected (-1), putCell changes nothing, but the cell is still drawn.
        composition.putCell(x, y, std::nullopt, std::nullopt, controls.selectedTile);
        return PressEffect::DrawCell;
    case ComposeMode::Object:
        composition.putCell(x, y, std::nullopt, controls.selectedObject);
        return PressEffect::DrawCell;
    case ComposeMode::Light:
        composition.putLight(x, y, controls.light);
        return PressEffect::Nothing;
    case ComposeMode::Door:
    case ComposeMode::Gate:
        composition.putDoor(x, y, controls.door, controls.doorOffset,
                            controls.mode == ComposeMode::Gate);
        return PressEffect::Nothing;
    }
    return PressEffect::Nothing;
}

} // namespace mapedit
