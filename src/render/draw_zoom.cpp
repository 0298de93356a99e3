/*
 * Scales library pictures by nearest neighbour and draws them through ScaledPictureCache. The
 * cache key is the library's content id, the picture index, the exact bits of the zoom and the
 * black-key choice. scaledPicture looks in the cache first; on a miss it decodes from the library
 * and scales. A library whose content id is 0 is never cached: it uses one static slot that the
 * next such call overwrites. Only LoadBmp libraries are drawn.
 */
#include "render/draw_zoom.h"

#include "core/util/zoom_math.h"
#include "render/scaled_picture_cache.h"

#include <QPainter>

#include <bit>
#include <vector>

namespace mapedit {
namespace {

// Source position under the centre of each destination pixel.
std::vector<int> sampleMap(int source, int dest) {
    std::vector<int> map(static_cast<size_t>(dest));
    const int64_t twiceDest = int64_t(dest) * 2;
    // A picture 10 wide drawn 4 wide samples columns 1, 3, 6, 8, from (2d+1) * 10 div 8. The
    // 64-bit product keeps large pictures from overflowing.
    for (int d = 0; d < dest; ++d) map[size_t(d)] = int((int64_t(2 * d + 1) * source) / twiceDest);
    return map;
}

ScaledKey keyFor(const ImageLibrary& library, int index, double zoom, bool keyed) {
    // The zoom's bit pattern is the key, so zooms that differ only in their last bit get separate
    // entries.
    return {library.contentId(), index, std::bit_cast<uint64_t>(zoom), keyed};
}

// The scaled picture from the cache or made now; null when the library has no
// such picture. `fromCache` tells whether the library was asked.
const QImage* scaledPicture(ImageLibrary& library, int index, double zoom, bool keyed, bool& fromCache) {
    ScaledPictureCache& cache = ScaledPictureCache::instance();
    const ScaledKey key = keyFor(library, index, zoom, keyed);
    fromCache = false;
    if (key.library != 0)
        if (const QImage* hit = cache.find(key)) {
            fromCache = true;
            return hit;
        }
    const DecodedImage* picture = library.getImage(index);
    if (!picture) return nullptr;
    // A width or height that rounds to zero gives a null image. That null image is cached like any
    // other, so later calls return it without decoding.
    const int w = ZoomedLength(picture->width, zoom), h = ZoomedLength(picture->height, zoom);
    QImage scaled = w > 0 && h > 0 ? ScalePicture(*picture, w, h, keyed) : QImage();
    if (key.library == 0) { // not cacheable: keep it in a single spare slot
        static QImage spare;
        spare = std::move(scaled);
        return &spare;
    }
    return &cache.insert(key, std::move(scaled));
}

} // namespace

int ZoomedLength(int size, double zoom) {
    return int(RoundHalfEven(static_cast<long double>(size) * static_cast<long double>(zoom)));
}

QImage ScalePicture(const DecodedImage& picture, int w, int h, bool keyBlack) {
    QImage out(w, h, keyBlack ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (out.isNull()) return out; // no memory for it: drawn as nothing
    const std::vector<int> columns = sampleMap(picture.width, w);
    const std::vector<int> rows = sampleMap(picture.height, h);
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = picture.pixels.data() + size_t(rows[size_t(y)]) * size_t(picture.width);
        auto* dst = reinterpret_cast<uint32_t*>(out.scanLine(y));
        if (keyBlack) {
            for (int x = 0; x < w; ++x) {
                const uint32_t c = src[columns[size_t(x)]] & 0xFFFFFFu;
                // Only the RGB bits are compared, so a stray top byte in the source does not stop
                // black from being keyed out.
                dst[x] = c == 0 ? 0u : (0xFF000000u | c);
            }
        } else {
            for (int x = 0; x < w; ++x) dst[x] = 0xFF000000u | src[columns[size_t(x)]];
        }
    }
    return out;
}

void DrawZoom(QPainter& painter, ImageLibrary& library, int x, int y, int index, double zoom) {
    if (library.libType() != LibType::LoadBmp) return;
    bool fromCache = false;
    const QImage* scaled = scaledPicture(library, index, zoom, false, fromCache);
    if (!scaled) return;
    if (scaled->isNull()) {
        // Nothing to draw; the picture stays in the library's cache.
        if (fromCache) library.getImage(index);
        return;
    }
    painter.drawImage(QPoint(x, y), *scaled);
    library.releaseImage(index);
}

void DrawZoomTransparent(QPainter& painter, ImageLibrary& library, int x, int y, int index, double zoom,
                         bool topLeft) {
    if (library.libType() != LibType::LoadBmp) return;
    bool fromCache = false;
    const QImage* scaled = scaledPicture(library, index, zoom, true, fromCache);
    if (!scaled) return;
    // Unless topLeft is set, y is the bottom edge: a picture scaled to 30 rows at y 100 starts at
    // row 70.
    if (!scaled->isNull()) painter.drawImage(QPoint(x, topLeft ? y : y - scaled->height()), *scaled);
    library.releaseImage(index);
}

} // namespace mapedit
