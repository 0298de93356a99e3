#pragma once
// What decides what a click on the map does: the tool-bar mode, the draw
// target and the current selections that the palettes write.

#include <array>
#include <cstdint>

namespace mapedit {

enum class EditMode : uint8_t { Area = 0, Block = 1, Fill = 2, Limit = 3, Attrib = 4, Erase = 5 };

// Value 2 has no menu item: a left click does nothing in that state.
enum class DrawTarget : uint8_t {
    BigTile = 0,
    SmallTile = 1,
    Unnamed2 = 2,
    Object = 3,
    ObjectSet = 4,
    Light = 5,
    Door = 6,
};

enum class MouseButton : uint8_t { Left, Right, Middle };

// Keys and buttons held during a mouse or key event.
struct ShiftState {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool left = false;
    bool right = false;
    bool middle = false;
};

struct CellRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return left == right; }
};

inline constexpr int kSelRectCount = 300;

struct ToolState {
    EditMode editMode = EditMode::Block;
    DrawTarget drawTarget = DrawTarget::BigTile;
    int32_t curTileSet = 0;
    int32_t curTileImage = 0;
    int32_t curSmallSet = 0;
    bool focusShown = false;
    int32_t focusCol = 0;
    int32_t focusRow = 0;
    std::array<CellRect, kSelRectCount> selRects{};
    int32_t fillCount = 0;
    int32_t fillSourceSet = 0;
};

} // namespace mapedit
