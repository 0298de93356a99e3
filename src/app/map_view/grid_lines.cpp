#include "app/map_view/grid_lines.h"

#include "core/util/zoom_math.h"

#include <QPainter>

#include <algorithm>

namespace mapedit {
namespace {

const QColor kCellLine(0, 0, 0, 80);
const QColor kBigTileLine(0, 0, 0, 150);

// The map's cell geometry: cell x starts at Trunc(x x 48 x zoom), as the
// renderer draws it.
int Edge(int cell, int size, double zoom) {
    return int(TruncToInt(static_cast<long double>(cell) * size * static_cast<long double>(zoom)));
}

// The first cell whose edge lies at or after paint-box pixel `pixel`.
int FirstEdgeFrom(int pixel, int size, double zoom) {
    int cell = std::max(0, int(pixel / (size * zoom)) - 1);
    while (Edge(cell, size, zoom) < pixel) ++cell;
    return cell;
}

// The lines across one axis: every `step`-th edge from the first in `from`..`to`
// (paint-box pixels), up to the map's last edge.
template <class Draw>
void EachEdge(int from, int to, int size, double zoom, int cells, int step, Draw draw) {
    int cell = FirstEdgeFrom(from, size, zoom);
    cell += (step - cell % step) % step;
    for (; cell <= cells; cell += step) {
        const int edge = Edge(cell, size, zoom);
        if (edge > to) break;
        draw(edge);
    }
}

} // namespace

bool GridLinesAt(double zoom, bool bigTiles) {
    // Rows are the closer lines: 32 pixels a cell at zoom 1.
    return (bigTiles ? 64 : 32) * zoom >= kMinGridSpacing;
}

void DrawGridLines(QPainter& painter, const QRect& area, QPoint scroll, double zoom, int mapWidth,
                   int mapHeight) {
    if (zoom <= 0 || area.isEmpty()) return;
    const QRect box = area.translated(scroll); // paint-box pixels
    painter.save();
    painter.setClipRect(area);
    for (const bool big : {false, true}) {
        if (!GridLinesAt(zoom, big)) continue;
        const int step = big ? 2 : 1;
        painter.setPen(QPen(big ? kBigTileLine : kCellLine, 1));
        EachEdge(box.left(), box.right(), 48, zoom, mapWidth, step, [&](int x) {
            painter.drawLine(x - scroll.x(), area.top(), x - scroll.x(), area.bottom());
        });
        EachEdge(box.top(), box.bottom(), 32, zoom, mapHeight, step, [&](int y) {
            painter.drawLine(area.left(), y - scroll.y(), area.right(), y - scroll.y());
        });
    }
    painter.restore();
}

} // namespace mapedit
