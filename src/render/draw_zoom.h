#pragma once
// Drawing library pictures scaled by a zoom factor: opaque, or with pure black
// (0x000000) transparent and anchored at the picture's top-left or bottom-left
// corner. Scaling is nearest neighbour: destination column d of a picture W
// wide drawn w wide shows source column ((2d + 1) * W) div (2w), the source
// pixel under the destination pixel's centre; rows likewise. No smoothing.
//
// Drawn sizes are Round(W * zoom) by Round(H * zoom), the products in extended
// precision, halves to even. Release rules of the library's picture cache:
// DrawZoom releases the picture after drawing it, but keeps it when its size
// rounds to nothing; DrawZoomTransparent always releases it.
//
// Scaled pictures are kept in ScaledPictureCache (bounded by memory) and drawn
// from there on later calls at the same zoom without decoding again.

#include "core/images/image_library.h"

#include <QImage>

class QPainter;

namespace mapedit {

// The drawn length of `size` source pixels at `zoom`.
int ZoomedLength(int size, double zoom);

// The picture scaled to w x h (both > 0): Format_RGB32 when opaque, otherwise
// Format_ARGB32_Premultiplied with alpha 0 exactly where the source is black.
QImage ScalePicture(const DecodedImage& picture, int w, int h, bool keyBlack);

void DrawZoom(QPainter& painter, ImageLibrary& library, int x, int y, int index, double zoom);
void DrawZoomTransparent(QPainter& painter, ImageLibrary& library, int x, int y, int index, double zoom,
                         bool topLeft);

} // namespace mapedit
