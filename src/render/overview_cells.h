#pragma once
// Drawing cells of a map into a piece of the overview picture: the export's
// three passes (big tiles on even cells, then middle tiles, then objects
// standing on the bottom edge of their cells), each row by row from the top,
// so that a piece drawn alone holds exactly the pixels the whole picture has
// there. Every cell whose pictures can reach the piece is drawn, also cells
// outside the block the piece covers.
//
//   PaintOverviewCells(image, origin, clip, pictures, block, mapW, mapH, cellAt);
//
// `cellAt(x, y)` gives the cell (or null for nothing) of any cell of the map.

#include "core/map/map_cell.h"
#include "core/map/map_grid.h"
#include "render/overview_pictures.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace mapedit {

// The cells whose own area a piece of the picture covers (inclusive).
struct CellBlock {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
};

// Picture numbers of a cell as the overview reads them.
inline int OverviewBackImage(const MapCell& c) { return int(c.backTile & kIndexMask) - 1; }
inline int OverviewMiddleImage(const MapCell& c) { return int(c.middleTile) - 1; }
inline int OverviewObjectNumber(const MapCell& c) {
    return int(c.objectLibrary) * kObjectMultiplier + int(c.frontObject & kIndexMask) - 1;
}

// Calls back(x, y, cell), middle(x, y, cell) and object(x, y, cell) for every
// cell that can draw into `block`, in the order the passes draw them.
template <typename CellAt, typename Back, typename Middle, typename Object>
void WalkOverviewCells(const OverviewPictures::Reach& reach, const CellBlock& block, int mapWidth, int mapHeight,
                       CellAt&& cellAt, Back&& back, Middle&& middle, Object&& object) {
    const int cx0 = std::max(block.x0 - reach.right, 0), cx1 = std::min(block.x1, mapWidth - 1);
    const int top = std::max(block.y0 - reach.down, 0), bottom = std::min(block.y1, mapHeight - 1);
    for (int y = top + (top & 1); y <= bottom; y += 2)
        for (int x = cx0 + (cx0 & 1); x <= cx1; x += 2)
            if (const MapCell* c = cellAt(x, y)) back(x, y, *c);
    for (int y = top; y <= bottom; ++y)
        for (int x = cx0; x <= cx1; ++x)
            if (const MapCell* c = cellAt(x, y)) middle(x, y, *c);
    const int objectBottom = std::min(block.y1 + reach.up, mapHeight - 1);
    for (int y = std::max(block.y0, 0); y <= objectBottom; ++y)
        for (int x = cx0; x <= cx1; ++x)
            if (const MapCell* c = cellAt(x, y)) object(x, y, *c);
}

// Copies `src` with its top-left corner at (x, y) into `dst`, only inside
// `clip`; keyed pictures leave their see-through pixels alone. The pixels are
// those QPainter::drawImage gives for these pictures (alpha only 0 or 255).
inline void BlitOverviewPicture(QImage& dst, const QImage& src, int x, int y, const QRect& clip, bool keyed) {
    const QRect r = QRect(x, y, src.width(), src.height()).intersected(clip);
    if (r.isEmpty()) return;
    for (int row = r.top(); row <= r.bottom(); ++row) {
        const auto* s = reinterpret_cast<const uint32_t*>(src.constScanLine(row - y)) + (r.left() - x);
        auto* d = reinterpret_cast<uint32_t*>(dst.scanLine(row)) + r.left();
        if (!keyed) {
            std::memcpy(d, s, size_t(r.width()) * sizeof(uint32_t));
            continue;
        }
        for (int i = 0; i < r.width(); ++i)
            if (s[i] >> 24) d[i] = s[i];
    }
}

// Draws the cells that reach `block` into `image` (Format_RGB32), whose pixel
// (0, 0) is the picture's pixel `origin`, only inside `clip` (image pixels).
template <typename CellAt>
void PaintOverviewCells(QImage& image, QPoint origin, const QRect& clip, OverviewPictures& pictures,
                        const CellBlock& block, int mapWidth, int mapHeight, CellAt&& cellAt) {
    const int d = pictures.divisor();
    const auto at = [&](int x, int y) { return QPoint((x * 48) / d - origin.x(), (y * 32) / d - origin.y()); };
    WalkOverviewCells(
        pictures.reach(), block, mapWidth, mapHeight, cellAt,
        [&](int x, int y, const MapCell& c) {
            if (const QImage* p = pictures.back(OverviewBackImage(c))) {
                const QPoint corner = at(x, y);
                BlitOverviewPicture(image, *p, corner.x(), corner.y(), clip, false);
            }
        },
        [&](int x, int y, const MapCell& c) {
            if (const QImage* p = pictures.middle(OverviewMiddleImage(c))) {
                const QPoint corner = at(x, y);
                BlitOverviewPicture(image, *p, corner.x(), corner.y(), clip, true);
            }
        },
        [&](int x, int y, const MapCell& c) {
            if (const QImage* p = pictures.object(OverviewObjectNumber(c))) {
                const QPoint corner = at(x, y + 1);
                BlitOverviewPicture(image, *p, corner.x(), corner.y() - p->height(), clip, true);
            }
        });
}

// Makes every picture PaintOverviewCells would draw for `block`, so that
// drawing it afterwards only finds pictures already made.
template <typename CellAt>
void MakeOverviewPictures(OverviewPictures& pictures, const CellBlock& block, int mapWidth, int mapHeight,
                          CellAt&& cellAt) {
    WalkOverviewCells(
        pictures.reach(), block, mapWidth, mapHeight, cellAt,
        [&](int, int, const MapCell& c) { pictures.back(OverviewBackImage(c)); },
        [&](int, int, const MapCell& c) { pictures.middle(OverviewMiddleImage(c)); },
        [&](int, int, const MapCell& c) { pictures.object(OverviewObjectNumber(c)); });
}

} // namespace mapedit
