#pragma once
// The whole map as a small picture for the overview: the export's drawing
// (background tiles, middle tiles with black transparent, objects on the
// bottom edge of their cells; no marks, lights or labels) at one
// `divisor`-th of the full size. At divisor 8 a cell is 6 x 4 pixels and the
// picture is the export's picture exactly; larger divisors make it smaller.
//
// It follows the map without drawing it all again: cellsChanged() records
// cells an edit changed (cheap enough for every redraw request of a fill),
// mapChanged() finds what differs from the cells last drawn (after a full
// repaint: open, undo, shift), and flush() redraws only the pieces of the
// picture that those cells can reach.
//
//   OverviewImage overview(doc, libraries);
//   overview.setDivisor(OverviewImage::divisorToFit(doc.width, doc.height, area));
//   overview.rebuild();
//   overview.cellsChanged(x0, y0, x1, y1); // per redraw request
//   overview.flush();                       // before showing

#include "core/images/library_set.h"
#include "core/map/map_document.h"
#include "render/overview_pictures.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <memory>
#include <vector>

namespace mapedit {

class OverviewImage {
public:
    static constexpr int kLargestDivisor = 48;  // a cell one pixel wide
    static constexpr int kExportDivisor = 8;    // the export's 6 x 4 pixels a cell
    // The divisors at which a 96 x 64 big tile scales to whole pixels and
    // lands on whole pixels, so that neighbouring tiles meet without seams.
    static constexpr int kSeamlessDivisors[] = {8, 16, 32};

    OverviewImage(const MapDocument& doc, LibrarySet& libraries);
    ~OverviewImage();

    // The smallest seamless divisor at which the map fits `area` (the largest
    // of them when none does; the picture is then shown scaled down).
    static int divisorToFit(int mapWidth, int mapHeight, QSize area);
    // Takes effect at the next rebuild().
    void setDivisor(int divisor);
    int divisor() const { return divisor_; }

    // Draws the whole picture for the document's current size.
    void rebuild();
    // Cells x0..x1, y0..y1 (inclusive, in any order; cells outside the map are ignored)
    // changed.
    void cellsChanged(int x0, int y0, int x1, int y1);
    // Compares the grid with the cells last drawn; a new map size or divisor
    // means a rebuild at the next flush.
    void mapChanged();
    bool pending() const { return rebuildPending_ || dirtyCount_ > 0; }
    // Redraws what changed; returns the part of the picture redrawn.
    QRect flush();

    const QImage& image() const { return image_; }
    int mapWidth() const { return width_; }
    int mapHeight() const { return height_; }
    // Picture pixels of a cell's top-left corner, and the cell under a pixel.
    QPoint cellCorner(int x, int y) const { return {(x * 48) / divisor_, (y * 32) / divisor_}; }

    static constexpr int kChunk = 16; // cells a side of the pieces redrawn

private:
    void prepareTables();
    void takeSnapshot();
    void markChunks(int x0, int y0, int x1, int y1);
    void paintCells(const QRect& pixels, int x0, int x1, int y0, int y1);
    QRect chunkPixels(int cx, int cy) const;

    const MapDocument& doc_;
    LibrarySet& libraries_;
    int divisor_ = kExportDivisor;
    int builtDivisor_ = 0;
    int width_ = -1, height_ = -1; // map size the picture was built for
    QImage image_;
    std::unique_ptr<OverviewPictures> pictures_;
    std::vector<MapCell> drawn_;   // the cells as last drawn, column by column
    std::vector<uint8_t> dirty_;   // chunks to redraw
    int chunksX_ = 0, chunksY_ = 0;
    int dirtyCount_ = 0;
    bool rebuildPending_ = true;
};

} // namespace mapedit
