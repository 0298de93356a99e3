#include "library_drawing.h"

#include "render/draw_zoom.h"
#include "render/scaled_picture_cache.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace mapedit::fuzz {

void DrawEveryPicture(ImageLibrary& library, double zoom) {
    static QImage canvas(96, 64, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    // No picture beyond the index can be decoded, so this visits every one.
    const int count = int(std::min<int64_t>(library.imageCount(), int64_t(library.offsetCount())));
    for (int i = -1; i <= count; ++i) {
        DrawZoom(painter, library, 3, 2, i, zoom);
        DrawZoomTransparent(painter, library, 40, 60, i, zoom, false);
        DrawZoomTransparent(painter, library, -5, -7, i, zoom, true);
    }
    painter.end();
    // Scaled pictures are keyed by the library's content: nothing of one
    // input may be kept for the next.
    ScaledPictureCache::instance().clear();
}

} // namespace mapedit::fuzz
