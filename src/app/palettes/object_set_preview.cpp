/*
 * Draws an object set at quarter size inside one palette row. Every tile is drawn in one pass,
 * then every object over them in a second pass, then an "animation" caption when
 * AnimationCaptionTick returns a tick. CellCorner places each set cell relative to the row's
 * centre, and skips any cell whose position lies too far away to fit in int.
 */
#include "app/palettes/object_set_preview.h"

#include "core/images/library_set.h"
#include "core/map/map_grid.h"
#include "render/draw_zoom.h"

#include <QPainter>
#include <QRect>
#include <QString>

#include <cstdint>

namespace mapedit {
namespace {

constexpr double kPreviewZoom = 0.25;
constexpr int kPreviewCellW = 12; // 48 x 32 at a quarter
constexpr int kPreviewCellH = 8;
// Offsets come from files: positions far outside the row are not drawn, so
// pixel coordinates always fit.
constexpr int64_t kFarAway = 1 << 20;

// Places a set cell one preview cell left of the row's centre, plus its offset. For a row at 0,0
// of 140 x 32, cell (2, 1) lands at x 70 - 12 + 24 = 82 and y 16 + 8 = 24. It returns false past
// ±2^20, leaving left and top unchanged.
bool CellCorner(const QRect& cell, const ObjSetCell& c, int& left, int& top) {
    const int64_t x = int64_t(cell.left()) + cell.width() / 2 - kPreviewCellW +
                      int64_t(c.x) * kPreviewCellW;
    const int64_t y = int64_t(cell.top()) + cell.height() / 2 + int64_t(c.y) * kPreviewCellH;
    if (x < -kFarAway || x > kFarAway || y < -kFarAway || y > kFarAway) return false;
    left = int(x);
    top = int(y);
    return true;
}

} // namespace

void DrawObjectSetPreview(QPainter& painter, LibrarySet& libraries, const ObjectSet& set,
                          const QRect& cell) {
    int left = 0, top = 0;
    // Tiles come first so that objects are painted over them.
    for (const ObjSetCell& c : set)
        if (c.tileImage >= 0 && CellCorner(cell, c, left, top))
            DrawZoom(painter, libraries.tiles(), left, top, c.tileImage, kPreviewZoom);
    for (const ObjSetCell& c : set) {
        // Negative object numbers mean no object and are skipped.
        if (c.objectNum < 0 || !CellCorner(cell, c, left, top)) continue;
        if (ImageLibrary* lib = libraries.objectLibrary(c.objectNum))
            DrawZoomTransparent(painter, *lib, left, top + kPreviewCellH,
                                c.objectNum % kObjectMultiplier, kPreviewZoom, false);
    }
    if (const std::optional<int> tick = AnimationCaptionTick(set)) {
        painter.setPen(Qt::black);
        painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("animation ") + QString::number(*tick));
    }
}

} // namespace mapedit
