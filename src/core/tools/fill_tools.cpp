#include "core/tools/fill_tools.h"

#include "core/tools/big_tile_painter.h"
#include "core/util/random.h"

#include <algorithm>
#include <vector>

namespace mapedit {
namespace {

// One frame of the explicit stack: a cell whose visit went ahead and the next
// of its neighbours to visit (0 left, 1 up, 2 right, 3 down, 4 done), packed
// into 32 bits so that a path through every cell of the grid takes 4 MB.
constexpr int kDirBits = 3;
constexpr int kCoordBits = 10;
constexpr uint32_t kCoordMask = (1u << kCoordBits) - 1;
constexpr int kDone = 4;
static_assert(kGridSize <= (1 << kCoordBits), "every grid coordinate fits a frame");
static_assert(sizeof(uint32_t) == kFillStackFrameBytes);

uint32_t PackFrame(int x, int y) {
    return (uint32_t(x) << (kCoordBits + kDirBits)) | (uint32_t(y) << kDirBits);
}
int FrameX(uint32_t frame) { return int(frame >> (kCoordBits + kDirBits)); }
int FrameY(uint32_t frame) { return int((frame >> kDirBits) & kCoordMask); }
int FrameDir(uint32_t frame) { return int(frame & ((1u << kDirBits) - 1)); }

FillStackUse g_lastStackUse;

// Runs the recursive visit
//     Visit(x, y): if enter(x, y) then Visit(left), Visit(up), Visit(right), Visit(down)
// with neighbours `step` cells away, without recursion. enter() does all the
// checks and writes of one visit, at the moment the recursion would reach it, so
// every side effect (random draws, counters) happens in the same order. It takes
// any coordinates and returns true only for cells inside the grid, each at most
// once per fill, so `maxEntered` bounds the stack.
template <class Enter>
void VisitDepthFirst(int x, int y, int step, size_t maxEntered, Enter&& enter) {
    static constexpr int kDx[kDone] = {-1, 0, 1, 0};
    static constexpr int kDy[kDone] = {0, -1, 0, 1};
    g_lastStackUse = {};
    if (!enter(x, y)) return;
    std::vector<uint32_t> stack;
    stack.reserve(maxEntered);
    stack.push_back(PackFrame(x, y));
    size_t peak = 1;
    while (!stack.empty()) {
        const uint32_t frame = stack.back();
        const int dir = FrameDir(frame);
        if (dir == kDone) {
            stack.pop_back();
            continue;
        }
        stack.back() = frame + 1;
        const int nx = FrameX(frame) + kDx[dir] * step;
        const int ny = FrameY(frame) + kDy[dir] * step;
        if (enter(nx, ny)) {
            stack.push_back(PackFrame(nx, ny));
            peak = std::max(peak, stack.size());
        }
    }
    g_lastStackUse = {peak, stack.capacity()};
}

int ClampedExtent(int32_t extent, int limit) { return std::clamp(int(extent), 0, limit); }

// Remembers which slots a big-tile fill has written. A filled slot normally
// stops the fill by itself (it belongs to the current set, not the source
// set); only a current set too large for the tile field can wrap around to
// read as the source set again, and this keeps such a fill from looping.
class SlotBitmap {
public:
    SlotBitmap(int width, int height)
        : rows_(size_t((height + 1) / 2)), bits_(size_t((width + 1) / 2) * rows_) {}
    // False when the slot of (a, b) was taken before; takes it otherwise.
    bool take(int a, int b) {
        const size_t i = size_t(a >> 1) * rows_ + size_t(b >> 1);
        if (bits_[i]) return false;
        bits_[i] = true;
        return true;
    }

private:
    size_t rows_;
    std::vector<bool> bits_;
};

bool IsCentreOrEmpty(int image) { return image < 0 || image % kBigTileSetSize <= 4; }

} // namespace

void FillBigTiles(ToolContext& ctx, int col, int row) {
    // Slots beyond row and column 998 read as no set at all, so they bound the
    // fill like the map's edge does.
    const int width = ClampedExtent(ctx.doc.width, kMapLimit);
    const int height = ClampedExtent(ctx.doc.height, kMapLimit);
    const int source = ctx.tools.fillSourceSet;
    const int target = ctx.tools.curTileSet;
    const MapGrid& grid = ctx.grid();
    SlotBitmap filled(width, height);

    auto enter = [&](int a, int b) {
        if (a < 0 || b < 0 || a >= width || b >= height) return false;
        const int image = grid.getBackImage(a, b);
        const int set = image < 0 ? -1 : image / kBigTileSetSize;
        if (set != source || !IsCentreOrEmpty(image) || set == target) return false;
        if (!filled.take(a, b)) return false;
        PutPiece(ctx, a, b, target, Random(5));
        return true;
    };
    const size_t slots = size_t((width + 1) / 2) * size_t((height + 1) / 2);
    VisitDepthFirst(col, row, 2, slots, enter);
}

FillStackUse LastFillStackUse() { return g_lastStackUse; }

void FillMarks(ToolContext& ctx, int col, int row, const ShiftState& shift) {
    FillMarksWithLimit(ctx, col, row, shift, kFillCountLimit);
}

void FillMarksWithLimit(ToolContext& ctx, int col, int row, const ShiftState& shift, int32_t limit) {
    // The map's own size bounds the fill; a map never reaches past the grid.
    const int width = ClampedExtent(ctx.doc.width, kGridSize);
    const int height = ClampedExtent(ctx.doc.height, kGridSize);
    MapGrid& grid = ctx.grid();
    // Kept wide while the fill runs; it moves by at most a few per cell.
    int64_t count = ctx.tools.fillCount;

    auto blocked = [&](const MapCell& c) {
        if (shift.right) return (c.frontObject & kMarkBit) != 0;
        if (shift.left) return (c.backTile & kMarkBit) != 0;
        return true; // the middle button marks nothing
    };
    auto enter = [&](int x, int y) {
        if (count >= limit || x < 0 || y < 0 || x >= width || y >= height) {
            --count;
            return false;
        }
        ++count;
        MapCell& c = grid.at(x, y);
        if (blocked(c)) {
            --count;
            return false;
        }
        if (shift.left) c.backTile |= kMarkBit;
        if (shift.right) c.frontObject |= kMarkBit;
        return true;
    };
    VisitDepthFirst(col, row, 1, size_t(width) * size_t(height), enter);
    ctx.tools.fillCount = int32_t(count);
}

} // namespace mapedit
