#pragma once
// The grid over the map view: a faint line along every cell edge and a
// stronger one along every big tile's (2 x 2 cells), each kind only at zooms
// where its lines lie at least kMinGridSpacing pixels apart. Drawn over the
// shown picture, never into the map's pixels, so no export carries it.

#include <QPoint>
#include <QRect>

class QPainter;

namespace mapedit {

inline constexpr int kMinGridSpacing = 4;

// Whether cell lines (`bigTiles` false) or big-tile lines are drawn at `zoom`.
bool GridLinesAt(double zoom, bool bigTiles);

// Draws the lines of a mapWidth x mapHeight map that fall into `area`
// (viewport pixels), the paint box's pixel (0, 0) lying at -scroll.
void DrawGridLines(QPainter& painter, const QRect& area, QPoint scroll, double zoom, int mapWidth,
                   int mapHeight);

} // namespace mapedit
