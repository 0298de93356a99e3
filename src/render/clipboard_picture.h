#pragma once
// The clipboard's cells drawn as the map view draws cells: for the paste
// preview that follows the mouse and for the picture that goes to the system
// clipboard beside the cells. The cells sit in a grid of their own at their
// copied places, so the map renderer draws them unchanged; where no copied
// cell draws anything the picture is transparent.
//
// The preview is drawn from tiles of kTile x kTile pixels made when first
// shown and kept within a memory bound, so moving it over the map only
// copies pixels, whatever the size of the clipboard and the zoom.
//
//   ClipboardPicture picture(clip, view, libraries);
//   const QRect reach = picture.reach();          // its own paint-box pixels
//   picture.draw(painter, offset, area, 0.5);      // `area` of it, moved by `offset`
//   QImage whole = picture.image(maxPixels);       // the whole picture, for the clipboard

#include "core/images/library_set.h"
#include "core/regions/region_clipboard.h"
#include "core/session/view_settings.h"

#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstddef>
#include <list>
#include <memory>
#include <utility>

class QPainter;

namespace mapedit {

struct MapDocument;
class MapRenderer;

class ClipboardPicture {
public:
    static constexpr int kTile = 256;

    // Copies the clipboard's cells and the view's zoom and layer switches.
    ClipboardPicture(const Clipboard& clip, const ViewSettings& view, LibrarySet& libraries);
    ~ClipboardPicture();
    ClipboardPicture(const ClipboardPicture&) = delete;
    ClipboardPicture& operator=(const ClipboardPicture&) = delete;

    // The pixels, in the paint box of the copied places at the view's zoom,
    // that drawing the cells can touch (a bound); empty for no cells.
    QRect reach() const { return reach_; }
    // Where cell (x, y) begins in that paint box.
    QPoint cellCorner(int x, int y) const;

    // Draws the part of the picture inside `area` (its own pixels) with its
    // pixel p at p + offset of the painter, at this opacity.
    void draw(QPainter& painter, QPoint offset, const QRect& area, double opacity);
    // The whole picture; at a smaller zoom when it would have more than
    // `maxPixels` pixels at the view's. Null for no cells.
    QImage image(size_t maxPixels);

    // Tiles kept now, and their memory bound.
    size_t cachedTiles() const { return tiles_.size(); }
    void setBudget(size_t bytes) { budget_ = bytes; }

private:
    QImage renderArea(const QRect& area, double zoom) const;
    const QImage& tile(int tx, int ty);

    std::unique_ptr<MapDocument> doc_;
    ViewSettings view_;
    LibrarySet& libraries_;
    CellBox box_;
    QRect reach_;
    size_t budget_ = size_t(64) << 20;
    size_t used_ = 0;
    // Most recently used first.
    std::list<std::pair<QPoint, QImage>> order_;
    QHash<QPoint, std::list<std::pair<QPoint, QImage>>::iterator> tiles_;
};

} // namespace mapedit
