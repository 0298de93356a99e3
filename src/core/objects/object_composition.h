#pragma once
// The object editor's composition: the cells of one object set being built
// around an origin cell, with the editing operations of the editor's paint
// box, the animation controls and the rules of a mouse press. Qt-free so
// that every rule runs without a window.

#include "core/objects/object_set.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace mapedit {

enum class ShiftDirection : uint8_t { Left, Right, Up, Down };

class ObjectComposition {
public:
    const ObjectSet& cells() const { return cells_; }
    bool empty() const { return cells_.empty(); }

    // Sets the contents of the record at (x, y); an omitted argument keeps
    // the field (an existing record) or gives its empty value (a new one).
    // Object or tile -1 makes the whole call do nothing. Marks are xor-ed
    // into an existing record, so a second call switches them off again.
    void putCell(int32_t x, int32_t y, std::optional<int32_t> marks,
                 std::optional<int32_t> object = std::nullopt,
                 std::optional<int32_t> tile = std::nullopt);
    // light -1 does nothing; otherwise the low 8 bits are stored.
    void putLight(int32_t x, int32_t y, int32_t light);
    // door -1 or offset -1 does nothing. A core door ("Gate") sets bit 7 of an
    // existing record and keeps its number; a plain door keeps the core flag.
    void putDoor(int32_t x, int32_t y, int32_t door, int32_t offset, bool core);

    // The last record in list order at (x, y), none when there is none.
    const ObjSetCell* findCell(int32_t x, int32_t y) const;
    void deleteCellsAt(int32_t x, int32_t y);
    // Moves every record without a big tile one cell; the order stays.
    void shiftCells(ShiftDirection direction);
    void clearCells() { cells_.clear(); }

    // Replaces the composition with a copy of `set` (none: empty).
    void loadCells(const ObjectSet* set);
    // Appends a copy of every record, in order, to `list`.
    void storeCells(ObjectSet& list) const;

    ObjectSet& mutableCells() { return cells_; }

private:
    // The record for (x, y) by the scan rule, inserting `fresh` where the scan
    // ended when there is none.
    ObjSetCell& findOrInsert(int32_t x, int32_t y, const ObjSetCell& fresh, bool& created);

    ObjectSet cells_;
};

// --- Animation controls ------------------------------------------------------

// The values of "动画效果", "阴影效果" and "默认数据".
struct AniControls {
    int32_t frames = 0;
    int32_t tick = 0;
    bool alpha = false;
};

// Taken from the first record; zeros and unchecked for an empty composition.
AniControls LoadAniControls(const ObjectSet& cells);
// Negative frames change nothing; otherwise every record gets the frames and
// the tick (low 8 bits) and the alpha flag, which holds only with frames > 0.
void ApplyAniControls(ObjectSet& cells, const AniControls& controls);

// A spin edit's value: the number its text shows, 0 when it is not one.
int32_t SpinValue(std::string_view text);

// --- Geometry ----------------------------------------------------------------

inline constexpr int kComposeCellW = 48;
inline constexpr int kComposeCellH = 32;

// Integer division rounding toward minus infinity.
int64_t FloorDiv(int64_t a, int64_t b);

// The composition cell under a point of a paint box `width` x `height`.
std::pair<int32_t, int32_t> PointToCell(int px, int py, int width, int height);
// The top-left pixel of composition cell (x, y); wide to hold far cells.
std::pair<int64_t, int64_t> CellOrigin(int32_t x, int32_t y, int width, int height);

// --- Detail grid and door test ----------------------------------------------

// The object of detail column `column` of library `libIndex`, -1 when the
// column is not below the library's picture count.
int32_t SelectedObject(int32_t libIndex, int32_t column, int32_t imageCount);

// The detail grid's column count for a library of `imageCount` pictures.
int32_t DetailColumnCount(int32_t imageCount);

// The object the door test shows for record `index`: its object number plus
// the offsets of every door record at its cell (32-bit wrap, as the cells
// carry it).
int32_t DoorTestObject(const ObjectSet& cells, size_t index);

// The text written for a door record: "D" or "Dx" (core), number "/" offset.
std::string DoorCaption(const ObjSetCell& cell);

// --- Mouse press ---------------------------------------------------------------

enum class ComposeMode : uint8_t { Object, Tile, Door, Gate, Light };

inline constexpr uint32_t kOpenGuardMs = 1000;

// Presses within the first second after opening are ignored (the double
// click that opened the editor must not place anything).
bool PressTooSoon(uint32_t openTick, uint32_t now);

// Everything of the window that a press reads.
struct PressControls {
    ComposeMode mode = ComposeMode::Object;
    bool markFront = false; // "MFR"
    bool markBack = false;  // "MBK"
    bool ctrl = false;
    int32_t selectedObject = -1;
    int32_t selectedTile = -1;
    int32_t light = 0;
    int32_t door = 0;
    int32_t doorOffset = 0;
};

// What the window shows after a press.
enum class PressEffect : uint8_t {
    Repaint,  // the whole paint box
    DrawCell, // the pressed cell over the present picture
    Beep,
    Nothing, // lights and doors appear at the next repaint
};

PressEffect ComposePress(ObjectComposition& composition, int32_t x, int32_t y,
                         const PressControls& controls);

} // namespace mapedit
