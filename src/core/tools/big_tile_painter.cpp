#include "core/tools/big_tile_painter.h"

#include "core/util/random.h"

namespace mapedit {
namespace {

// Places with a fixed role in every tile set.
enum Place : int {
    kCornerTL = 5, kCornerTR = 6, kCornerBL = 7, kCornerBR = 8,
    kJointTL = 10, kJointTR = 11, kJointBL = 12, kJointBR = 13,
    kTopL = 15, kTopR = 16, kBottomL = 17, kBottomR = 18,
    kLeftU = 20, kRightU = 21, kLeftD = 22, kRightD = 23,
};

constexpr int kCentreVariants = 5;
constexpr int kEmpty = -1; // place of a slot without a big tile

// One slot as the auto-tiling sees it. Outside the grid both fields read
// kOutside, which is no set and no place.
struct Slot {
    int set;
    int place;
};

Slot ReadSlot(const MapGrid& grid, int a, int b) {
    return {grid.getBackSet(a, b), grid.getBackInSet(a, b)};
}

int PlaceAt(const MapGrid& grid, int a, int b) { return grid.getBackInSet(a, b); }

bool IsOneOf(int place, int p1, int p2) { return place == p1 || place == p2; }

bool HoldsSet(const MapGrid& grid, int a, int b, int set) {
    const int image = grid.getBackImage(a, b);
    return image >= 0 && image / kBigTileSetSize == set;
}

// Places of the four neighbours of a slot, read together.
struct Around {
    int l, u, r, d;
};

Around ReadAround(const MapGrid& grid, int a, int b) {
    return {PlaceAt(grid, a - 2, b), PlaceAt(grid, a, b - 2), PlaceAt(grid, a + 2, b),
            PlaceAt(grid, a, b + 2)};
}

// The automatic part of one Area click for tile set `set`.
class AreaPainter {
public:
    AreaPainter(ToolContext& ctx, int set) : ctx_(ctx), grid_(ctx.grid()), set_(set) {}

    void paint(int x, int y) {
        paintCentreBlock(x, y);
        placeRing(x, y);
        refineArea(x, y);
        refineArea(x, y);
        placeOuterCorners(x, y);
    }

private:
    void put(int a, int b, int place) { PutPiece(ctx_, a, b, set_, place); }
    void putIfHigher(int a, int b, int place) { PutPieceIfHigher(ctx_, a, b, set_, place); }

    // Four random centre pieces in the slot order (x, y), (x, y+2), (x+2, y),
    // (x+2, y+2); each fills all four cells of its slot.
    void paintCentreBlock(int x, int y) {
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) {
                const int a = x + 2 * i;
                const int b = y + 2 * j;
                const int v = Random(kCentreVariants);
                grid_.setBigTile(a, b, set_ * kBigTileSetSize + v + 1);
                ctx_.host.redrawCells(a, b, 1, 1);
            }
    }

    // Joints around the block; stronger pieces of the set already there stay.
    void placeRing(int x, int y) {
        putIfHigher(x - 2, y, kJointTL);
        putIfHigher(x, y - 2, kJointTL);
        putIfHigher(x + 2, y - 2, kJointTR);
        putIfHigher(x + 4, y, kJointTR);
        putIfHigher(x - 2, y + 2, kJointBL);
        putIfHigher(x, y + 4, kJointBL);
        putIfHigher(x + 4, y + 2, kJointBR);
        putIfHigher(x + 2, y + 4, kJointBR);
    }

    // The 7 x 7 slots around the block, column by column: first every slot
    // enclosed by ground becomes a centre, then every slot gets its piece.
    void refineArea(int x, int y) {
        for (int a = x - 6; a <= x + 6; a += 2)
            for (int b = y - 6; b <= y + 6; b += 2) fillCentre(a, b);
        for (int a = x - 6; a <= x + 6; a += 2)
            for (int b = y - 6; b <= y + 6; b += 2) refinePiece(a, b, PlaceAt(grid_, a, b));
    }

    int strength(int a, int b) const {
        const Slot s = ReadSlot(grid_, a, b);
        return s.set == set_ ? PiecePriority(s.place) : 0;
    }

    void fillCentre(int a, int b) {
        if (strength(a - 2, b) >= 4 && strength(a, b - 2) >= 4 && strength(a + 2, b) >= 4 &&
            strength(a, b + 2) >= 4)
            put(a, b, Random(kCentreVariants));
    }

    void refinePiece(int a, int b, int ch) {
        refineByTable(a, b, ch);
        if (ch != kEmpty && HoldsSet(grid_, a, b, set_)) return;
        closeOuterCorner(a, b);
    }

    // Only the slot itself is written here, so its neighbours read the same
    // at every test of one visit.
    void refineByTable(int a, int b, int ch) {
        const Around n = ReadAround(grid_, a, b);
        switch (ch) {
        case kJointTL:
            if (IsOneOf(n.d, kJointBL, kLeftD)) put(a, b, kLeftU);
            if (IsOneOf(n.r, kJointTR, kTopR)) put(a, b, kTopL);
            break;
        case kJointBL:
            if (IsOneOf(n.u, kJointTL, kLeftU)) put(a, b, kLeftD);
            if (IsOneOf(n.r, kJointBR, kBottomR)) put(a, b, kBottomL);
            break;
        case kJointTR:
            if (IsOneOf(n.d, kJointBR, kRightD)) put(a, b, kRightU);
            if (IsOneOf(n.l, kJointTL, kTopL)) put(a, b, kTopR);
            break;
        case kJointBR:
            if (IsOneOf(n.u, kJointTR, kRightU)) put(a, b, kRightD);
            if (IsOneOf(n.l, kJointBL, kBottomL)) put(a, b, kBottomR);
            break;
        case kTopL: if (!IsOneOf(n.r, kTopR, kJointTR)) put(a, b, kJointTL); break;
        case kTopR: if (!IsOneOf(n.l, kTopL, kJointTL)) put(a, b, kJointTR); break;
        case kBottomL: if (!IsOneOf(n.r, kBottomR, kJointBR)) put(a, b, kJointBL); break;
        case kBottomR: if (!IsOneOf(n.l, kBottomL, kJointBL)) put(a, b, kJointBR); break;
        case kLeftU: if (!IsOneOf(n.d, kLeftD, kJointBL)) put(a, b, kJointTL); break;
        case kRightU: if (!IsOneOf(n.d, kRightD, kJointBR)) put(a, b, kJointTR); break;
        case kLeftD: if (!IsOneOf(n.u, kLeftU, kJointTL)) put(a, b, kJointBL); break;
        case kRightD: if (!IsOneOf(n.u, kRightU, kJointTR)) put(a, b, kJointBR); break;
        default:
            if (ch >= 0 && ch < kCentreVariants) refineCentre(a, b, n);
            break;
        }
    }

    // A centre where the border steps diagonally becomes a joint.
    void refineCentre(int a, int b, const Around& n) {
        if (IsOneOf(n.l, kJointTR, kTopR) && IsOneOf(n.u, kJointBL, kLeftD)) put(a, b, kJointTL);
        if (IsOneOf(n.u, kJointBR, kRightD) && IsOneOf(n.r, kJointTL, kTopL)) put(a, b, kJointTR);
        if (IsOneOf(n.r, kJointBL, kBottomL) && IsOneOf(n.d, kJointTR, kRightU))
            put(a, b, kJointBR);
        if (IsOneOf(n.l, kJointBR, kBottomR) && IsOneOf(n.d, kJointTL, kLeftU))
            put(a, b, kJointBL);
    }

    // An empty slot (or one of another set) where two edges meet at a right
    // angle closes the border with an outer corner. Neighbours of any set count.
    void closeOuterCorner(int a, int b) {
        const Around n = ReadAround(grid_, a, b);
        if (n.d == kLeftU && n.r == kTopL) put(a, b, kCornerTL);
        if (n.l == kTopR && n.d == kRightU) put(a, b, kCornerTR);
        if (n.u == kRightD && n.l == kBottomR) put(a, b, kCornerBR);
        if (n.r == kBottomL && n.u == kLeftD) put(a, b, kCornerBL);
    }

    // Outer corners beside the joints in the 4 x 4 slots around the block.
    void placeOuterCorners(int x, int y) {
        for (int a = x - 2; a <= x + 4; a += 2)
            for (int b = y - 2; b <= y + 4; b += 2) cornersBesideJoint(a, b);
    }

    void cornersBesideJoint(int a, int b) {
        switch (PlaceAt(grid_, a, b)) {
        case kJointTL:
            putIfHigher(a, b - 2, kCornerTL);
            putIfHigher(a - 2, b, kCornerTL);
            break;
        case kJointTR:
            putIfHigher(a, b - 2, kCornerTR);
            putIfHigher(a + 2, b, kCornerTR);
            break;
        case kJointBL:
            putIfHigher(a, b + 2, kCornerBL);
            putIfHigher(a - 2, b, kCornerBL);
            break;
        case kJointBR:
            putIfHigher(a, b + 2, kCornerBR);
            putIfHigher(a + 2, b, kCornerBR);
            break;
        default:
            break;
        }
    }

    ToolContext& ctx_;
    MapGrid& grid_;
    const int set_;
};

} // namespace

int PiecePriority(int place) {
    if (place < 0) return 0;
    if (place <= 4) return 6;
    if (place <= 8) return 1;
    if (place <= 13) return 5;
    if (place <= 23) return 4;
    if (place <= 28) return 2;
    return 0;
}

void PutPiece(ToolContext& ctx, int a, int b, int set, int place) {
    ctx.grid().setBackTile(a, b, set * kBigTileSetSize + place + 1);
    ctx.host.redrawCells(a, b, 1, 1);
}

bool KeepsPiece(const MapGrid& grid, int a, int b, int set, int place) {
    const int image = grid.getBackImage(a, b);
    if (image < 0 || image / kBigTileSetSize != set) return false;
    return PiecePriority(image % kBigTileSetSize) >= PiecePriority(place);
}

void PutPieceIfHigher(ToolContext& ctx, int a, int b, int set, int place) {
    if (!KeepsPiece(ctx.grid(), a, b, set, place)) PutPiece(ctx, a, b, set, place);
}

void PaintBigArea(ToolContext& ctx, int col, int row) {
    AreaPainter(ctx, ctx.tools.curTileSet).paint((col / 2) * 2, (row / 2) * 2);
}

void PutBigTile(ToolContext& ctx, int col, int row, const ShiftState& shift) {
    const int a = (col / 2) * 2;
    const int b = (row / 2) * 2;
    ctx.tools.curTileImage = ctx.selectedTile;
    if (shift.alt) {
        ctx.grid().setBackTile(a, b, 0);
        ctx.host.redrawCells(a, b, 1, 1);
    } else if (ctx.tools.curTileImage >= 0) {
        ctx.grid().setBackTile(a, b, ctx.tools.curTileImage + 1);
        ctx.host.redrawCells(a, b, 1, 1);
    }
}

} // namespace mapedit
