#pragma once
// Scaling a part of a picture into a part of another, nearest neighbour, on
// the calling thread alone: for views that redraw the whole window at every
// step of a pan or a zoom, where QPainter's scaled drawing hands the pixels
// to a pool of threads and waits for them.

#include <QImage>
#include <QRect>
#include <QRectF>

namespace mapedit {

// Fills `target` (pixels of `dst`, only where it meets `clip`) with the part
// `source` of `src` (pixels of `src`, possibly fractional): each pixel shows
// the source pixel under its centre; same sizes copy the pixels as they are.
// Both pictures hold 32-bit opaque pixels (Format_RGB32 or ARGB32).
void ScaleNearest(QImage& dst, const QRect& target, const QImage& src, const QRectF& source, const QRect& clip);

} // namespace mapedit
