/*
 * Scales the overview's pictures for one divisor and works out how many cells a cell's drawing can
 * spill over. Tile tables are made up front, and object tables are made one per library on first
 * lookup.
 */
#include "render/overview_pictures.h"

#include "core/map/map_grid.h"
#include "render/picture_reach.h"

#include <algorithm>

namespace mapedit {
namespace {

constexpr int kLastLibrary = 255; // the cell's library byte

} // namespace

OverviewPictures::OverviewPictures(LibrarySet& libraries, int divisor)
    : libraries_(libraries), divisor_(divisor), tiles_(libraries.tiles(), 1.0 / divisor, false),
      smallTiles_(libraries.smallTiles(), 1.0 / divisor, true), objects_(kLastLibrary + 1) {
    const PictureReach px = ReachAt(libraries_, 1.0 / divisor_, false);
    // Scaled pixels times the divisor give full-size pixels, which are then counted in 48-pixel
    // cells, rounded up. If a picture scales to 12 pixels at divisor 8: 12 x 8 = 96, (96 + 47) /
    // 48 = 2, plus one gives 3.
    reach_.right = (px.right() * divisor_ + 47) / 48 + 1;
    reach_.down = (std::max(px.bigHeight, px.smallHeight) * divisor_ + 31) / 32 + 1;
    reach_.up = (px.objectHeight * divisor_ + 31) / 32 + 1;
}

const QImage* OverviewPictures::object(int number) {
    if (number < 0) return nullptr;
    const int library = objectLibraryIndex(number);
    if (library > kLastLibrary) return nullptr;
    // There are only 256 slots. A library that is not loaded leaves its slot empty, so it is asked
    // for again on every lookup.
    std::unique_ptr<ScaledPictureTable>& table = objects_[size_t(library)];
    if (!table) {
        ImageLibrary* lib = libraries_.objectLibrary(number);
        if (!lib) return nullptr;
        table = std::make_unique<ScaledPictureTable>(*lib, 1.0 / divisor_, true);
    }
    return table->find(number % kObjectMultiplier);
}

} // namespace mapedit
