/*
 * Draws the export-scale overview band by band. prepare() scales each picture the map uses once,
 * through per-library memos that map a picture index to an entry of pictures_, and records the
 * tallest scaled back tile, middle tile and object. renderBand() uses those heights to choose the
 * cell rows that can touch the band and asks the cell source to keep just those rows. It then
 * copies back tiles, middle tiles and objects in that order, so overlaps resolve as in the whole
 * picture. Without prepare() the heights stay zero and tiles hanging in from rows above the band
 * are missed.
 */
#include "render/overview_renderer.h"

#include "core/map/map_grid.h"
#include "render/draw_zoom.h"

#include <algorithm>
#include <cstring>

namespace mapedit {
namespace {

// 48 x 32 full-size cells at one eighth give the 6 x 4 cells below.
constexpr double kZoom = 0.125;
constexpr int kCellWidth = 6;  // 48 div 8
constexpr int kCellHeight = 4; // 32 div 8
// Memo slot states: kUnknown means not tried yet, kNothing means tried with nothing to draw, and
// any other value indexes pictures_.
constexpr int32_t kUnknown = -1;
constexpr int32_t kNothing = -2;
// prepare() asks the cell source to keep this many map rows at a time.
constexpr int kPrepareRows = 40;

// Cells store pictures one-based, so a field of 0 gives -1, which scaled() treats as nothing; the
// mask drops the mark bit.
int backImage(const MapCell& c) { return (c.backTile & kIndexMask) - 1; }
int middleImage(const MapCell& c) { return int(c.middleTile) - 1; }
// Library 2 with frontObject 5 gives 2 x kObjectMultiplier + 4. Callers split this back with / and
// %.
int objectNumber(const MapCell& c) {
    return int(c.objectLibrary) * kObjectMultiplier + (c.frontObject & kIndexMask) - 1;
}

// Copies `picture` with its top-left corner at (x, top) into the band that
// holds picture rows y0 .. y0 + rows - 1; keyed pictures leave the band
// where they are transparent (alpha 0), as QPainter's source-over does with
// pixels that are either opaque or fully transparent.
void blit(const QImage& picture, int64_t x, int64_t top, uint32_t* band, int64_t width, int y0, int rows,
          bool keyed) {
    // The bounds are clipped to the band's columns and rows in 64-bit, so positions on large maps
    // cannot overflow.
    const int64_t left = std::max<int64_t>(x, 0), right = std::min<int64_t>(x + picture.width(), width);
    const int64_t first = std::max<int64_t>(top, y0), last = std::min<int64_t>(top + picture.height(), y0 + rows);
    if (left >= right || first >= last) return;
    for (int64_t y = first; y < last; ++y) {
        // The source row starts past any columns clipped off at the left.
        const auto* src = reinterpret_cast<const uint32_t*>(picture.constScanLine(int(y - top))) + (left - x);
        uint32_t* dst = band + (y - y0) * width + left;
        const int64_t n = right - left;
        if (!keyed) {
            std::memcpy(dst, src, size_t(n) * sizeof(uint32_t));
            continue;
        }
        // Any pixel whose alpha byte is nonzero replaces the band pixel.
        for (int64_t i = 0; i < n; ++i)
            if (src[i] >> 24) dst[i] = src[i];
    }
}

} // namespace

// There is one memo per library; library stays null for an object library that is not loaded.
struct OverviewRenderer::Memo {
    ImageLibrary* library = nullptr;
    std::vector<int32_t> slot; // picture index -> pictures_ entry, kUnknown or kNothing
};

// The 256 object memos, one per possible library byte, are made on first use.
OverviewRenderer::OverviewRenderer(CellSource& cells, LibrarySet& libraries)
    : cells_(cells), libraries_(libraries), tiles_(std::make_unique<Memo>()),
      smallTiles_(std::make_unique<Memo>()), objects_(256) {
    tiles_->library = &libraries.tiles();
    smallTiles_->library = &libraries.smallTiles();
}

OverviewRenderer::~OverviewRenderer() = default;

// Computed in 64-bit: 1000 cells give 1000 x 48 / 8 = 6000 pixels.
int64_t OverviewRenderer::pictureWidth() const { return int64_t(cells_.width()) * 48 / 8; }
int64_t OverviewRenderer::pictureHeight() const { return int64_t(cells_.height()) * 32 / 8; }

OverviewRenderer::Memo& OverviewRenderer::objectMemo(int libraryNumber) {
    auto& memo = objects_[size_t(libraryNumber)];
    if (!memo) {
        memo = std::make_unique<Memo>();
        // objectLibrary() takes an object number, so the library number is scaled back up. A null
        // result is remembered in the memo.
        memo->library = libraries_.objectLibrary(libraryNumber * kObjectMultiplier);
    }
    return *memo;
}

// The picture scaled to one eighth, or null when nothing is drawn for it (no
// such picture, or it scales to nothing).
const QImage* OverviewRenderer::scaled(Memo& memo, ImageLibrary* library, int index, bool keyed) {
    if (!library || index < 0) return nullptr;
    // Only pictures the library holds can be drawn; a memo of every possible
    // index would cost more than a small map's whole export.
    if (memo.slot.empty()) {
        // A negative image count counts as none, and only indexes covered by both counts are kept.
        // The cap matches the range of a picture index within one library.
        const size_t held =
            std::min<size_t>(size_t(std::max(0, library->imageCount())), library->offsetCount());
        memo.slot.assign(std::min<size_t>(held, size_t(kObjectMultiplier) + 1), kUnknown);
    }
    // An index the library does not hold draws nothing and gets no slot.
    if (size_t(index) >= memo.slot.size()) return nullptr;
    int32_t& slot = memo.slot[size_t(index)];
    if (slot == kUnknown) {
        // Marked tried before decoding, so a missing or zero-sized picture is never decoded again.
        slot = kNothing;
        if (library->libType() == LibType::LoadBmp)
            if (const DecodedImage* picture = library->getImage(index)) {
                const int w = ZoomedLength(picture->width, kZoom), h = ZoomedLength(picture->height, kZoom);
                if (w > 0 && h > 0) {
                    // A returned pointer is only good until a later call makes a new picture,
                    // since this push may move pictures_.
                    pictures_.push_back(ScalePicture(*picture, w, h, keyed));
                    slot = int32_t(pictures_.size() - 1);
                }
                library->releaseImage(index);
            }
    }
    return slot >= 0 ? &pictures_[size_t(slot)] : nullptr;
}

// Big tiles are looked at only on even rows and columns, as renderBand() draws them, because one
// covers 2 x 2 cells.
void OverviewRenderer::prepare() {
    const int w = cells_.width(), h = cells_.height();
    for (int y0 = 0; y0 < h; y0 += kPrepareRows) {
        const int y1 = std::min(h, y0 + kPrepareRows);
        cells_.keepRows(y0, y1 - 1);
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < w; ++x) {
                const MapCell* c = cells_.cell(x, y);
                if (!c) continue;
                if (x % 2 == 0 && y % 2 == 0)
                    if (const QImage* p = scaled(*tiles_, tiles_->library, backImage(*c), false))
                        maxBackHeight_ = std::max(maxBackHeight_, p->height());
                if (const QImage* p = scaled(*smallTiles_, smallTiles_->library, middleImage(*c), true))
                    maxMiddleHeight_ = std::max(maxMiddleHeight_, p->height());
                const int n = objectNumber(*c);
                if (n < 0) continue;
                Memo& memo = objectMemo(n / kObjectMultiplier);
                if (const QImage* p = scaled(memo, memo.library, n % kObjectMultiplier, true))
                    maxObjectHeight_ = std::max(maxObjectHeight_, p->height());
            }
    }
}

void OverviewRenderer::renderBand(int y0, int rows, uint32_t* band) {
    const int64_t width = pictureWidth();
    // Pixels that nothing covers stay white.
    std::fill(band, band + width * rows, 0xFFFFFFFFu);
    const int mapW = cells_.width(), mapH = cells_.height();
    const int y1 = y0 + rows;
    // Cell rows whose pictures can reach into the band: tiles hang down from
    // their cell's top edge, objects stand up from its bottom edge.
    const int backFirst = std::max(0, y0 - maxBackHeight_) / kCellHeight;
    const int middleFirst = std::max(0, y0 - maxMiddleHeight_) / kCellHeight;
    const int tileLast = std::min(mapH - 1, (y1 - 1) / kCellHeight);
    // Objects reach upwards from their bottom edge, so rows below the band count. With y1 = 120
    // and a tallest object of 16, rows up to 136 / 4 = 34 are walked.
    const int objectFirst = std::max(0, y0 / kCellHeight - 1);
    const int objectLast = std::min(mapH - 1, (y1 + maxObjectHeight_) / kCellHeight);
    // The kept rows must span every layer's range, because all three loops read cells.
    cells_.keepRows(std::min(backFirst, middleFirst), std::max(tileLast, objectLast));

    // An odd first row is rounded up to the even rows that hold big tiles.
    for (int y = backFirst + backFirst % 2; y <= tileLast; y += 2)
        for (int x = 0; x < mapW; x += 2)
            if (const MapCell* c = cells_.cell(x, y))
                if (const QImage* p = scaled(*tiles_, tiles_->library, backImage(*c), false))
                    blit(*p, int64_t(x) * kCellWidth, int64_t(y) * kCellHeight, band, width, y0, rows, false);
    for (int y = middleFirst; y <= tileLast; ++y)
        for (int x = 0; x < mapW; ++x)
            if (const MapCell* c = cells_.cell(x, y))
                if (const QImage* p = scaled(*smallTiles_, smallTiles_->library, middleImage(*c), true))
                    blit(*p, int64_t(x) * kCellWidth, int64_t(y) * kCellHeight, band, width, y0, rows, true);
    for (int y = objectFirst; y <= objectLast; ++y)
        for (int x = 0; x < mapW; ++x) {
            const MapCell* c = cells_.cell(x, y);
            if (!c) continue;
            const int n = objectNumber(*c);
            if (n < 0) continue;
            Memo& memo = objectMemo(n / kObjectMultiplier);
            if (const QImage* p = scaled(memo, memo.library, n % kObjectMultiplier, true))
                blit(*p, int64_t(x) * kCellWidth, int64_t(y + 1) * kCellHeight - p->height(), band, width, y0,
                     rows, true);
        }
}

} // namespace mapedit
