#pragma once
// Scrolling a picture of the map view without drawing it all again: the
// pixels that stay on screen are moved, and only what the move uncovered is
// painted, together with whatever the new scroll position changes elsewhere
// (the renderer draws only the cells of a window that follows the scroll
// position, so cells can enter or leave it beside the uncovered strip). The
// result is pixel for pixel the full repaint at the new position, as long as
// the picture was one at the old position.

#include "render/map_renderer.h"

#include <QImage>
#include <QRegion>

#include <functional>

namespace mapedit {

// Puts the full repaint's pixels at the new position into one rectangle of
// canvas pixels (by default the renderer draws them cell by cell).
using ViewAreaPainter = std::function<void(QImage& canvas, const QRect& area)>;

// `canvas` shows the paint box from `renderer`'s current geometry; afterwards
// it shows it from `to`, and the renderer has `to` as its geometry. Returns
// the repainted part in canvas pixels (the whole canvas when nothing could be
// kept: another size of window or paint box, or a move as large as the canvas).
QRegion ScrollViewPicture(QImage& canvas, MapRenderer& renderer, const ViewGeometry& to,
                          const ViewAreaPainter& paint = {});

// Moves every pixel of `image` by (dx, dy); the uncovered pixels keep stale
// values for the caller to paint.
void ShiftPixels(QImage& image, int dx, int dy);

} // namespace mapedit
