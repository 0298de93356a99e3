#pragma once
// The map view's pixels at low zoom, kept as one picture of the whole paint
// box. Where a cell is a few pixels wide, a screenful holds half a million
// cells, and drawing them costs a hundred times a copy of the screen's
// pixels. The picture is cut into tiles that are drawn on first use with
// the full repaint's own drawing (MapRenderer::paintArea over the whole
// map), and a tile is drawn again only when a cell whose pictures reach it
// changed. A repaint of the view then copies pixels, wherever the view's
// full repaint would draw the same ones: its window of cells follows the
// scroll position and the main window's size, so near the window's edges it
// can leave out cells the whole-map picture shows. Those thin bands are
// drawn cell by cell, as the view's full repaint draws them.
//
// It follows the map as the overview does: cellsChanged() for the cells an
// edit changed, mapChanged() to compare the grid with the cells last seen
// (after open, undo, shift). A new zoom, map size or layer switch starts a
// new picture.
//
//   LowZoomPicture picture(doc, view, libraries);
//   picture.cellsChanged(x0, y0, x1, y1);        // per changed block
//   if (!picture.paintView(canvas, geometry, canvas.rect())) drawCellByCell(); // not kept

#include "core/images/library_set.h"
#include "core/map/map_document.h"
#include "core/session/view_settings.h"
#include "render/map_renderer.h"

#include <QImage>
#include <QRect>
#include <QRegion>

#include <cstdint>
#include <vector>

namespace mapedit {

class LowZoomPicture {
public:
    // Kept at the zooms where a cell is at most 12 x 8 pixels, when the
    // picture fits the budget (zooms 0.05 and 0.1 for the largest map).
    static constexpr double kLargestZoom = 0.25;
    static constexpr qint64 kBudgetBytes = qint64(64) << 20;
    static constexpr int kTile = 128; // pixels a side of the pieces drawn

    LowZoomPicture(const MapDocument& doc, const ViewSettings& view, LibrarySet& libraries);

    // Whether the current zoom and map size are kept as a picture.
    bool kept() const;
    // Cells x0..x1, y0..y1 (inclusive, any order) changed.
    void cellsChanged(int x0, int y0, int x1, int y1);
    // Finds what differs from the cells last seen.
    void mapChanged();
    // Puts the full repaint of view `g` into `area` (canvas pixels; canvas
    // pixel (0, 0) shows paint-box pixel (g.scrollX, g.scrollY)) by copying.
    // False, with nothing drawn, when no picture is kept for `g`.
    bool paintView(QImage& canvas, const ViewGeometry& g, const QRect& area);
    // The part of paint-box pixels `pixels` where the full repaint of view
    // `g` can differ from the whole-map picture (drawn cell by cell there).
    QRegion differingPart(const ViewGeometry& g, const QRect& pixels) const;
    // The whole picture, every tile drawn (null when none is kept).
    const QImage& wholePicture();
    // Tiles drawn since the picture was started (for tests and benchmarks).
    int tilesDrawn() const { return tilesDrawn_; }

private:
    void follow();
    void reset();
    void markCells(int x0, int y0, int x1, int y1);
    void ensureTiles(const QRect& pixels);
    void drawTiles(int tx0, int tx1, int ty);
    ViewGeometry wholeMap() const;

    const MapDocument& doc_;
    const ViewSettings& view_;
    LibrarySet& libraries_;
    MapRenderer renderer_; // with a window as large as the whole map
    ViewSettings drawnView_;
    int width_ = -1, height_ = -1;
    bool started_ = false;
    QImage image_;
    std::vector<MapCell> seen_;  // the cells as last seen, column by column
    std::vector<uint8_t> fresh_; // per tile: drawn and up to date
    int tilesX_ = 0, tilesY_ = 0;
    int tilesDrawn_ = 0;
};

} // namespace mapedit
