#pragma once
// The overview picture (6 x 4 pixels per cell, zoom 0.125: see map_export.h)
// drawn one band of pixel rows at a time, so that a picture of any size is
// never held whole. Each band gets every draw of the whole-picture export
// that touches it, in the same order, so the bands put together are that
// picture pixel for pixel.
//
// prepare() walks the map once and scales every picture it uses (kept for
// the whole job: at one eighth they are small); from their heights follow the
// rows of cells that can reach into a band.

#include "core/images/library_set.h"
#include "core/map/cell_source.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <vector>

namespace mapedit {

class OverviewRenderer {
public:
    OverviewRenderer(CellSource& cells, LibrarySet& libraries);
    ~OverviewRenderer();

    // Picture size in pixels: (width x 48) div 8 by (height x 32) div 8.
    int64_t pictureWidth() const;
    int64_t pictureHeight() const;

    void prepare();

    // Draws pixel rows y0 .. y0 + rows - 1 into `band` (pictureWidth() x rows
    // values 0xFFRRGGBB, row after row).
    void renderBand(int y0, int rows, uint32_t* band);

private:
    struct Memo;
    const QImage* scaled(Memo& memo, ImageLibrary* library, int index, bool keyed);
    Memo& objectMemo(int libraryNumber);
    void keepBandRows(int y0, int y1);

    CellSource& cells_;
    LibrarySet& libraries_;
    std::unique_ptr<Memo> tiles_;
    std::unique_ptr<Memo> smallTiles_;
    std::vector<std::unique_ptr<Memo>> objects_; // by library number 0..255
    std::vector<QImage> pictures_;
    int maxBackHeight_ = 0;
    int maxMiddleHeight_ = 0;
    int maxObjectHeight_ = 0;
};

} // namespace mapedit
