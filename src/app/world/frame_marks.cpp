/*
 * Blends a colour into an RGB32 frame pixel by pixel. Every shape comes down to BlendRect, which
 * first clips its rectangle to both the given clip and the frame's bounds before it touches any
 * scan line. The outline and the hatch are built from the same clipping and blend.
 */
#include "app/world/frame_marks.h"

#include <algorithm>

namespace mapedit {
namespace {

QRgb blend(QRgb under, QColor colour) {
    const int a = colour.alpha();
    // An integer alpha mix with rounding: a channel of 255 at alpha 128 over 0 gives (0 * 127 +
    // 255 * 128 + 127) / 255 = 128. Alpha 0 leaves the pixel as it was, and alpha 255 gives the
    // colour.
    const auto mix = [a](int u, int c) { return (u * (255 - a) + c * a + 127) / 255; };
    return qRgb(mix(qRed(under), colour.red()), mix(qGreen(under), colour.green()), mix(qBlue(under), colour.blue()));
}

QRgb* line(QImage& frame, int y) { return reinterpret_cast<QRgb*>(frame.scanLine(y)); }

} // namespace

void BlendRect(QImage& frame, const QRect& rect, QColor colour, const QRect& clip) {
    // Intersecting with frame.rect() as well keeps the scan-line indexing in bounds; an empty
    // result skips both loops.
    const QRect r = rect.intersected(clip).intersected(frame.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        QRgb* row = line(frame, y);
        for (int x = r.left(); x <= r.right(); ++x) row[x] = blend(row[x], colour);
    }
}

void BlendColumn(QImage& frame, int x, int top, int bottom, QColor colour, const QRect& clip) {
    BlendRect(frame, QRect(QPoint(x, top), QPoint(x, bottom)), colour, clip);
}

void BlendRow(QImage& frame, int y, int left, int right, QColor colour, const QRect& clip) {
    BlendRect(frame, QRect(QPoint(left, y), QPoint(right, y)), colour, clip);
}

void BlendOutline(QImage& frame, const QRect& rect, QColor colour, const QRect& clip) {
    if (rect.isEmpty()) return;
    BlendRow(frame, rect.top(), rect.left(), rect.right(), colour, clip);
    // The height checks keep rectangles one or two pixels high from blending the same pixel twice,
    // which would strengthen the colour there.
    if (rect.height() > 1) BlendRow(frame, rect.bottom(), rect.left(), rect.right(), colour, clip);
    if (rect.height() > 2) {
        BlendColumn(frame, rect.left(), rect.top() + 1, rect.bottom() - 1, colour, clip);
        // The width check likewise stops a rectangle one pixel wide from blending its single
        // column twice.
        if (rect.width() > 1) BlendColumn(frame, rect.right(), rect.top() + 1, rect.bottom() - 1, colour, clip);
    }
}

void HatchRect(QImage& frame, const QRect& rect, QColor colour, int spacing, const QRect& clip) {
    const QRect r = rect.intersected(clip).intersected(frame.rect());
    // Spacing is at least 2, so 0 neither divides by zero and 1 does not simply fill the whole
    // rectangle.
    spacing = std::max(spacing, 2);
    for (int y = r.top(); y <= r.bottom(); ++y) {
        QRgb* row = line(frame, y);
        // Pixels where x + y is a multiple of the spacing: lines rising to the right.
        int x = r.left() + ((spacing - (r.left() + y) % spacing) % spacing);
        for (; x <= r.right(); x += spacing) row[x] = blend(row[x], colour);
    }
}

} // namespace mapedit
