#pragma once
// Start positions of the tool windows: along the right edge of the screen,
// where they cover the least of the map.

class QWidget;

namespace mapedit {

// Puts the window's right edge `fromRight` pixels left of the screen's right
// edge, its top `top` pixels below the screen's top.
void PlaceAtScreenRight(QWidget* window, int fromRight, int top);

} // namespace mapedit
