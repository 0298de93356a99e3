#pragma once
// The visible part of the map's paint box as a picture: paint-box pixel
// (originX, originY) sits at the picture's (0, 0). The map view keeps one of
// these the size of its viewport, so a map of any size costs only a screenful
// of memory. Drawing here is drawing on the paint box: a partial redraw leaves
// the other pixels as they were.

#include "core/session/editor_session.h"
#include "render/map_renderer.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <memory>

namespace mapedit {

class LowZoomPicture;

class MapCanvas {
public:
    explicit MapCanvas(EditorSession& session);
    ~MapCanvas();

    // Reallocates the picture when the size changes (contents are lost).
    void setSize(QSize size);
    void setOrigin(int x, int y);
    // The main window's outer size, which bounds the renderer's visible window.
    void setWindowSize(QSize size) { windowSize_ = size; }

    // Clears to white and draws every layer; the XOR cursor is gone afterwards.
    void repaintAll();
    // Cells x0..x1, y0..y1 changed (the low-zoom picture follows them).
    void cellsChanged(int x0, int y0, int x1, int y1);
    void redrawCells(int x0, int y0, int w, int h);
    void redrawObject(int x, int y);
    // Paint-box pixels that drawing cells x0..x1, y0..y1 can touch (a bound).
    QRect cellsReach(int x0, int y0, int x1, int y1);
    // Puts exactly the full repaint's pixels into this paint-box area.
    void repaintArea(const QRect& area);
    // Shows the paint box from (x, y) instead: the kept pixels move, the rest
    // is painted as a full repaint would (see ScrollViewPicture). Returns the
    // repainted part in picture coordinates.
    QRegion scrollTo(int x, int y);
    // Inverts the dotted outline of a paint-box rectangle. Inverting the same
    // rectangle again restores the pixels exactly. Returns the touched area in
    // picture coordinates (empty when nothing was visible).
    QRect invertOutline(const PixelRect& rect);

    const QImage& image() const { return image_; }
    int originX() const { return originX_; }
    int originY() const { return originY_; }

private:
    void prepare();
    ViewGeometry geometryAt(int x, int y) const;
    void invertPixel(int x, int y);

    EditorSession& session_;
    std::unique_ptr<MapRenderer> renderer_;
    // At low zoom, full repaints, scrolls and touch-ups copy from it.
    std::unique_ptr<LowZoomPicture> lowZoom_;
    QImage image_;
    QSize windowSize_;
    int originX_ = 0;
    int originY_ = 0;
};

} // namespace mapedit
