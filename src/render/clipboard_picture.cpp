/*
 * Renders clipboard cells with the map renderer by putting them in a private document of the
 * largest map size, so they keep their copied coordinates. The constructor fills that document and
 * computes reach_, the bound on the pixels drawing can touch. draw splits the wanted area into
 * kTile tiles and takes each from a most-recently-used cache, which renders missing tiles through
 * renderArea. image renders the whole reach in one pass, with a smaller zoom when it has too many
 * pixels, and crops it to the cells and what is really drawn.
 */
#include "render/clipboard_picture.h"

#include "core/map/map_document.h"
#include "render/map_renderer.h"
#include "render/picture_reach.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace mapedit {
namespace {

// A paint box larger than any map, so that its border is never drawn.
constexpr int kEndlessPaintBox = 1 << 28;

// Rounds toward negative infinity, so tiles left of or above the origin get negative indices:
// FloorDiv(-1, 256) is -1, not 0.
int FloorDiv(int v, int d) { return v >= 0 ? v / d : -((-v + d - 1) / d); }

size_t BytesOf(const QImage& image) { return size_t(image.sizeInBytes()); }

// The smallest rectangle holding every pixel that is not fully transparent;
// empty when there is none.
QRect DrawnBounds(const QImage& image) {
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 0) {
                if (first < 0) first = x;
                last = x;
            }
        if (first < 0) continue;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

ClipboardPicture::ClipboardPicture(const Clipboard& clip, const ViewSettings& view, LibrarySet& libraries)
    : doc_(std::make_unique<MapDocument>()), view_(view), libraries_(libraries), box_(clip.box) {
    // The grid takes the largest map size, so every copied place fits at its own coordinates.
    doc_->width = doc_->height = kMapLimit;
    clip.forEachCell([this](int x, int y, const MapCell& cell) { doc_->grid.at(x, y) = cell; });
    if (clip.empty() || box_.empty()) return;
    MapRenderer renderer(*doc_, view_, libraries_);
    // The box's right and bottom are exclusive, hence the minus one for the last cell.
    reach_ = renderer.cellsReach(box_.left, box_.top, box_.right - 1, box_.bottom - 1);
}

ClipboardPicture::~ClipboardPicture() = default;

QPoint ClipboardPicture::cellCorner(int x, int y) const {
    const MapRenderer renderer(*doc_, view_, libraries_);
    return {renderer.cellLeft(x), renderer.cellTop(y)};
}

// The renderer draws the cells whose pictures reach `area` when its window
// covers them: the window starts a margin before the area.
QImage ClipboardPicture::renderArea(const QRect& area, double zoom) const {
    ViewSettings view = view_;
    view.zoomRate = zoom;
    const PictureReach reach = ReachAt(libraries_, zoom);
    // The margin covers the farthest a picture can reach right, down or by object height, plus 96
    // pixels scaled by the zoom and 2 spare. Cells outside the area whose pictures reach into it
    // are then drawn too.
    const int margin = std::max({reach.right(), reach.down(), reach.objectHeight}) + int(std::ceil(96 * zoom)) + 2;
    // The image is one margin larger than the area; the area's pixels land at (margin, margin),
    // and the final copy keeps only them.
    QImage image(area.width() + margin, area.height() + margin, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    image.fill(Qt::transparent);
    MapRenderer renderer(*doc_, view, libraries_);
    // The window starts one margin before the area and reaches past it on the far sides. The
    // endless paint box keeps the box border out of the picture.
    renderer.setGeometry({area.left() - margin, area.top() - margin, area.width() + 2 * margin + 48,
                          area.height() + 2 * margin + 32, kEndlessPaintBox, kEndlessPaintBox});
    {
        QPainter painter(&image);
        renderer.paintArea(painter, area);
    }
    return image.copy(margin, margin, area.width(), area.height());
}

const QImage& ClipboardPicture::tile(int tx, int ty) {
    const QPoint key(tx, ty);
    if (auto found = tiles_.find(key); found != tiles_.end()) {
        // A hit moves the node to the front without copying the image. The hash's stored iterator
        // stays valid, because splicing keeps the list nodes.
        order_.splice(order_.begin(), order_, found.value());
        return order_.front().second;
    }
    order_.emplace_front(key, renderArea(QRect(tx * kTile, ty * kTile, kTile, kTile), view_.zoomRate));
    tiles_.insert(key, order_.begin());
    used_ += BytesOf(order_.front().second);
    // The tile just made stays, however small the bound.
    while (used_ > budget_ && order_.size() > 1) {
        used_ -= BytesOf(order_.back().second);
        tiles_.remove(order_.back().first);
        order_.pop_back();
    }
    return order_.front().second;
}

void ClipboardPicture::draw(QPainter& painter, QPoint offset, const QRect& area, double opacity) {
    const QRect wanted = area.intersected(reach_);
    if (wanted.isEmpty()) return;
    painter.save();
    painter.setOpacity(opacity);
    for (int ty = FloorDiv(wanted.top(), kTile); ty <= FloorDiv(wanted.bottom(), kTile); ++ty)
        for (int tx = FloorDiv(wanted.left(), kTile); tx <= FloorDiv(wanted.right(), kTile); ++tx) {
            const QRect tileRect(tx * kTile, ty * kTile, kTile, kTile);
            const QRect part = tileRect.intersected(wanted);
            const QImage& pixels = tile(tx, ty);
            // part is in picture coordinates; subtracting the tile's corner gives the source
            // rectangle inside the tile image. A null tile, from a failed allocation, is skipped.
            if (!pixels.isNull()) painter.drawImage(part.topLeft() + offset, pixels, part.translated(-tileRect.topLeft()));
        }
    painter.restore();
}

QImage ClipboardPicture::image(size_t maxPixels) {
    if (reach_.isEmpty()) return {};
    double zoom = view_.zoomRate;
    QRect area = reach_;
    const double pixels = double(area.width()) * double(area.height());
    // The zoom is scaled by the square root of the pixel ratio, so the area shrinks by that ratio:
    // 4000 x 4000 pixels with a limit of 4 000 000 gives the zoom times 0.5.
    if (pixels > double(maxPixels)) zoom *= std::sqrt(double(maxPixels) / pixels);
    ViewSettings at = view_;
    at.zoomRate = zoom;
    const MapRenderer renderer(*doc_, at, libraries_);
    // The reach depends on the zoom, so it is computed again at the reduced one.
    if (zoom != view_.zoomRate) area = renderer.cellsReach(box_.left, box_.top, box_.right - 1, box_.bottom - 1);
    const QImage whole = renderArea(area, zoom);
    if (whole.isNull()) return whole;
    // The reach is a bound for the tallest picture of any library: only the
    // cells' own rectangle and what is drawn beyond it go to the clipboard.
    const QRect cells = QRect(QPoint(renderer.cellLeft(box_.left), renderer.cellTop(box_.top)),
                              QPoint(renderer.cellLeft(box_.right) - 1, renderer.cellTop(box_.bottom) - 1))
                            .translated(-area.topLeft());
    // The union of the cells' rectangle and the drawn pixels, clipped to the image; when that is
    // empty the whole image is returned.
    const QRect kept = (cells | DrawnBounds(whole)).intersected(whole.rect());
    return kept.isEmpty() ? whole : whole.copy(kept);
}

} // namespace mapedit
