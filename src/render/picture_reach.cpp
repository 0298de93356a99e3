/*
 * Finds how far a cell's drawing can reach at a zoom by scaling the largest picture size of the
 * back tile, middle tile and object libraries. With labels, it also measures a sample label in the
 * map label font.
 */
#include "render/picture_reach.h"

#include "render/draw_zoom.h"
#include "render/map_renderer.h"

#include <QFontMetrics>

#include <algorithm>

namespace mapedit {
namespace {

// The widest label: the core flag, a three-digit door number and offset. A
// couple of pixels more for glyphs that draw past their advance.
constexpr int kGlyphSlack = 3;

// Width and height are maxed separately, so the result may pair one picture's width with another's
// height. It covers the eight object libraries and every extra library that exists.
ImageLibrary::Extent largestObject(LibrarySet& libraries) {
    ImageLibrary::Extent e;
    auto take = [&e](ImageLibrary& library) {
        const ImageLibrary::Extent l = library.largestPictureSize();
        e.width = std::max(e.width, l.width);
        e.height = std::max(e.height, l.height);
    };
    for (int i = 0; i < 8; ++i) take(libraries.objects(i));
    for (int i = 0; i < libraries.extraCount(); ++i)
        if (ImageLibrary* extra = libraries.extra(i)) take(*extra);
    return e;
}

} // namespace

// Label width is 0 when labels were not asked for, so it then adds nothing.
int PictureReach::right() const { return std::max({bigWidth, smallWidth, objectWidth, labelWidth}); }
// Object height is left out because objects reach upwards.
int PictureReach::down() const { return std::max({bigHeight, smallHeight, labelHeight}); }

PictureReach ReachAt(LibrarySet& libraries, double zoom, bool labels) {
    PictureReach r;
    const ImageLibrary::Extent big = libraries.tiles().largestPictureSize();
    const ImageLibrary::Extent small = libraries.smallTiles().largestPictureSize();
    const ImageLibrary::Extent object = largestObject(libraries);
    r.bigWidth = ZoomedLength(big.width, zoom);
    r.bigHeight = ZoomedLength(big.height, zoom);
    r.smallWidth = ZoomedLength(small.width, zoom);
    r.smallHeight = ZoomedLength(small.height, zoom);
    r.objectWidth = ZoomedLength(object.width, zoom);
    r.objectHeight = ZoomedLength(object.height, zoom);
    if (labels) {
        const QFontMetrics metrics(MapLabelFont());
        r.labelWidth = metrics.horizontalAdvance(QStringLiteral("Dx127/255")) + kGlyphSlack;
        r.labelHeight = metrics.height() + kGlyphSlack;
    }
    return r;
}

} // namespace mapedit
