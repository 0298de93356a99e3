// Differential check of the terrain, fill, mark and erase tools: a plain,
// deliberately naive re-implementation of the tools on its own 1011 x 1011 cell
// array and its own random generator is driven with the same random clicks as
// a real EditorSession, and every cell must agree after every step.

#include "core/session/editor_session.h"
#include "core/map/map_grid.h"
#include "core/images/orb_writer.h"
#include "core/util/random.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace mapedit;

namespace {

// Checks a real EditorSession against a separate reference editor: both receive the same random
// clicks, and their map grids must stay byte-identical. RefMap keeps its own kSide x kSide array
// of MapCell, stored column by column. RefEditor builds the big-tile area, block and fill tools,
// the small-tile area tool, Limit/Attrib marks and erase on that array, and draws every variant
// from RefRandom. Differential logs each step, applies it to both sides, first requires
// RandomSeed() to equal the reference seed, then compares cells near the click or the whole grid.
// ToolReference builds each step from a Scenario with std::mt19937, so an extra or missing random
// draw fails at once.
constexpr int kSide = 1011;
constexpr int kNowhere = -777777; // what the reference reads outside 0..998

// Linear membership test; an empty list always yields false.
bool OneOf(int v, std::initializer_list<int> set) {
    for (int s : set)
        if (v == s) return true;
    return false;
}

// Runs `fn` on a thread with a large stack: the reference fills recurse once
// per visited cell.
void RunOnBigStack(const std::function<void()>& fn) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // A 1 GiB stack, because the reference fill and mark walks recurse once per accepted slot or
    // cell: up to about 250,000 slots on a 999 x 999 map.
    pthread_attr_setstacksize(&attr, size_t(1) << 30);
    pthread_t thread;
    // A lambda without captures converts to the plain function pointer that pthread_create needs;
    // `fn` is passed by address, not copied.
    auto call = [](void* p) -> void* {
        (*static_cast<const std::function<void()>*>(p))();
        return nullptr;
    };
    const std::function<void()>* arg = &fn;
    ASSERT_EQ(pthread_create(&thread, &attr, call, const_cast<std::function<void()>*>(arg)), 0);
    // Joining before returning keeps `fn` and everything it captures by reference alive for the
    // thread's whole run.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

// Linear congruential generator. Each call first advances `seed`, then scales it to 0..n-1 by
// taking the upper 32 bits of seed * n. From seed 0 with n = 5, seed becomes 1 and the result is
// (1 * 5) >> 32 = 0.
struct RefRandom {
    uint32_t seed = 0;
    int operator()(int n) {
        seed = seed * 134775813u + 1u;
        return int((uint64_t(seed) * uint64_t(uint32_t(n))) >> 32);
    }
};

struct RefMap {
    // Cell (x, y) lives at x * kSide + y, so each column is one contiguous run; compare relies on
    // this for its per-column memcmp.
    std::vector<MapCell> cells = std::vector<MapCell>(size_t(kSide) * kSide);

    MapCell& at(int x, int y) { return cells[size_t(x) * kSide + size_t(y)]; }
    // Reads use limit 999 and single-cell writes use 1000, so row and column 999 can be written
    // but always read as kNowhere.
    static bool within(int x, int y, int limit) { return x >= 0 && y >= 0 && x < limit && y < limit; }

    // Masks off the 0x8000 mark bit and subtracts 1, so a stored 0 reads as -1 (empty). A stored
    // 51 reads as image 50: set 1, place 0.
    int backImage(int x, int y) { return within(x, y, 999) ? (at(x, y).backTile & 0x7FFF) - 1 : kNowhere; }
    // For an empty cell, -1 / 50 truncates to set 0, while backPlace gives -1 % 50 = -1.
    int backSet(int x, int y) { return within(x, y, 999) ? backImage(x, y) / 50 : kNowhere; }
    int backPlace(int x, int y) { return within(x, y, 999) ? backImage(x, y) % 50 : kNowhere; }
    int middleImage(int x, int y) { return within(x, y, 999) ? at(x, y).middleTile - 1 : kNowhere; }

    void setBackTile(int x, int y, int v) {
        if (!within(x, y, 1000)) return;
        // Keeps the mark bit and adds `v`, which is expected to fit below 0x8000.
        at(x, y).backTile = uint16_t((at(x, y).backTile & 0x8000) + v);
    }
    void setMiddleTile(int x, int y, int v) {
        if (within(x, y, 1000)) at(x, y).middleTile = uint16_t(v);
    }
    // Writes the same value into the 2 x 2 block at (x, y). The 999 limit keeps x + 1 and y + 1
    // inside the array.
    void setBigTile(int x, int y, int v) {
        if (!within(x, y, 999)) return;
        for (int dx = 0; dx < 2; ++dx)
            for (int dy = 0; dy < 2; ++dy) at(x + dx, y + dy).backTile = uint16_t((at(x + dx, y + dy).backTile & 0x8000) + v);
    }
};

// Modifier keys and buttons held during a press or drag; mouseDown adds the pressed button to its
// own copy.
struct Held {
    bool shift = false, ctrl = false, alt = false, left = false, right = false;
};

// The editor as the tools are meant to behave, written for clarity only.
struct RefEditor {
    RefMap m;
    RefRandom rnd;
    // Map size used by the fill and mark walks; setMapSize or newMap overwrite these defaults.
    int width = 200, height = 200;
    EditMode mode = EditMode::Block;
    DrawTarget target = DrawTarget::BigTile;
    int curTileSet = 0, curSmallSet = 0, curTileImage = 0;
    int tileSetCount = 0, smallSetCount = 0, tileImageCount = 0;
    int detailRow = 0, detailCol = 0;
    // fillCount is the mark walk's running counter, reset by mouseDown. fillSourceSet is the set
    // of the slot where a fill started, or -1 if that slot was empty.
    int fillCount = 0, fillSourceSet = 0;
    // Counts small-tile writes within one pass; paintSmallArea stops when a pass leaves it at 0.
    int changes = 0;

    // --- big tiles ---
    static int Priority(int p) {
        if (p < 0) return 0;
        if (p <= 4) return 6;
        if (p <= 8) return 1;
        if (p <= 13) return 5;
        if (p <= 23) return 4;
        if (p <= 28) return 2;
        return 0;
    }
    void putPiece(int a, int b, int s, int p) { m.setBackTile(a, b, s * 50 + p + 1); }
    // An empty slot or a piece of another set is always replaced. A same-set piece stays when its
    // rank is at least the new one's: an existing place 3 (rank 6) stays against 10 (rank 5), but
    // 20 (rank 4) is replaced. Slots read as kNowhere are replaced, which only takes effect at
    // index 999.
    bool keepsPiece(int a, int b, int s, int p) {
        const int image = m.backImage(a, b);
        if (image == -1 || image / 50 != s) return false;
        return Priority(image % 50) >= Priority(p);
    }
    void putPieceIfHigher(int a, int b, int s, int p) {
        if (!keepsPiece(a, b, s, p)) putPiece(a, b, s, p);
    }

    // Covers a 4 x 4 cell square with four 2 x 2 centre blocks, each a random variant 0..4. It
    // then rings the square with eight single-cell edge pieces: 10 left of and above the top-left
    // block, 11 above and right of the top-right, 12 left of and below the bottom-left, 13 right
    // of and below the bottom-right. Each edge piece is placed only where it outranks the existing
    // piece. The order of the rnd calls here must match the session's order exactly, or compare
    // fails on the seed.
    void paintBigArea(int col, int row) {
        const int s = curTileSet;
        const int x = (col / 2) * 2, y = (row / 2) * 2;
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) {
                const int v = rnd(5);
                m.setBigTile(x + 2 * i, y + 2 * j, s * 50 + v + 1);
            }
        putPieceIfHigher(x - 2, y, s, 10);
        putPieceIfHigher(x, y - 2, s, 10);
        putPieceIfHigher(x + 2, y - 2, s, 11);
        putPieceIfHigher(x + 4, y, s, 11);
        putPieceIfHigher(x - 2, y + 2, s, 12);
        putPieceIfHigher(x, y + 4, s, 12);
        putPieceIfHigher(x + 4, y + 2, s, 13);
        putPieceIfHigher(x + 2, y + 4, s, 13);
        // Two refinement rounds, then outer corners, over a 7 x 7 block of slots around the area.
        refineArea(x, y, s);
        refineArea(x, y, s);
        placeOuterCorners(x, y, s);
    }
    void refineArea(int x, int y, int s) {
        // All centre fills over the 7 x 7 slots finish before any refinement reads its neighbours.
        for (int a = x - 6; a <= x + 6; a += 2)
            for (int b = y - 6; b <= y + 6; b += 2) fillCentre(a, b, s);
        for (int a = x - 6; a <= x + 6; a += 2)
            for (int b = y - 6; b <= y + 6; b += 2) refinePiece(a, b, m.backPlace(a, b), s);
    }
    // A neighbour of another set, an empty neighbour, and anything outside the readable range all
    // count as 0 (Priority of kNowhere or -1).
    int strength(int a, int b, int s) { return m.backSet(a, b) == s ? Priority(m.backPlace(a, b)) : 0; }
    void fillCentre(int a, int b, int s) {
        // When all four neighbours rank 4 or more in set s, the slot becomes a centre with a fresh
        // draw, even if it already was one. The number of draws therefore depends on the map.
        if (strength(a - 2, b, s) >= 4 && strength(a, b - 2, s) >= 4 && strength(a + 2, b, s) >= 4 &&
            strength(a, b + 2, s) >= 4)
            putPiece(a, b, s, rnd(5));
    }
    // `ch` is the slot's place before any change. Several checks in one case can fire, and the
    // last write wins: for example, an edge 10 with 12 below and 11 to the right becomes 20, then
    // 15.
    void refinePiece(int a, int b, int ch, int s) {
        int L = m.backPlace(a - 2, b), U = m.backPlace(a, b - 2), R = m.backPlace(a + 2, b),
            D = m.backPlace(a, b + 2);
        auto put = [&](int p) { putPiece(a, b, s, p); };
        switch (ch) {
        case 10:
            if (OneOf(D, {12, 22})) put(20);
            if (OneOf(R, {11, 16})) put(15);
            break;
        case 12:
            if (OneOf(U, {10, 20})) put(22);
            if (OneOf(R, {13, 18})) put(17);
            break;
        case 11:
            if (OneOf(D, {13, 23})) put(21);
            if (OneOf(L, {10, 15})) put(16);
            break;
        case 13:
            if (OneOf(U, {11, 21})) put(23);
            if (OneOf(L, {12, 17})) put(18);
            break;
        case 15: if (!OneOf(R, {16, 11})) put(10); break;
        case 16: if (!OneOf(L, {15, 10})) put(11); break;
        case 17: if (!OneOf(R, {18, 13})) put(12); break;
        case 18: if (!OneOf(L, {17, 12})) put(13); break;
        case 20: if (!OneOf(D, {22, 12})) put(10); break;
        case 21: if (!OneOf(D, {23, 13})) put(11); break;
        case 22: if (!OneOf(U, {20, 10})) put(12); break;
        case 23: if (!OneOf(U, {21, 11})) put(13); break;
        case 0: case 1: case 2: case 3: case 4:
            if (OneOf(L, {11, 16}) && OneOf(U, {12, 22})) put(10);
            if (OneOf(U, {13, 23}) && OneOf(R, {10, 15})) put(11);
            if (OneOf(R, {12, 17}) && OneOf(D, {11, 21})) put(13);
            if (OneOf(L, {13, 18}) && OneOf(D, {10, 20})) put(12);
            break;
        default: break;
        }
        // Places 5..8 are tried only when the slot now holds no piece of set s: it is empty, of
        // another set, or outside the readable range.
        if (m.backImage(a, b) >= 0 && m.backSet(a, b) == s && ch != -1) return;
        L = m.backPlace(a - 2, b), U = m.backPlace(a, b - 2), R = m.backPlace(a + 2, b), D = m.backPlace(a, b + 2);
        // The checks run in order and a later match overwrites an earlier one, e.g. D = 20 and R =
        // 15 gives place 5.
        if (D == 20 && R == 15) put(5);
        if (L == 16 && D == 21) put(6);
        if (U == 23 && L == 18) put(8);
        if (R == 17 && U == 22) put(7);
    }
    void placeOuterCorners(int x, int y, int s) {
        // Scans the 4 x 4 slots from x - 2 to x + 4. Each edge piece 10..13 offers a rank-1 corner
        // piece to two neighbours, which keepsPiece refuses wherever a same-set piece of rank 1 or
        // more already sits.
        for (int a = x - 2; a <= x + 4; a += 2)
            for (int b = y - 2; b <= y + 4; b += 2) {
                switch (m.backPlace(a, b)) {
                case 10: putPieceIfHigher(a, b - 2, s, 5), putPieceIfHigher(a - 2, b, s, 5); break;
                case 11: putPieceIfHigher(a, b - 2, s, 6), putPieceIfHigher(a + 2, b, s, 6); break;
                case 12: putPieceIfHigher(a, b + 2, s, 7), putPieceIfHigher(a - 2, b, s, 7); break;
                case 13: putPieceIfHigher(a, b + 2, s, 8), putPieceIfHigher(a + 2, b, s, 8); break;
                default: break;
                }
            }
    }
    int selectedTile() const {
        // The detail palette has five pictures per row: row 2, column 3 gives 13. With 600
        // pictures, row 125, column 4 gives 629, which returns -1.
        const int k = detailRow * 5 + detailCol;
        return k < tileImageCount ? k : -1;
    }
    // Writes only the slot's top-left cell. Alt clears the slot to 0 while keeping the mark bit,
    // and a -1 selection writes nothing. curTileImage is updated in either case.
    void putBigTile(int col, int row, const Held& h) {
        const int a = (col / 2) * 2, b = (row / 2) * 2;
        curTileImage = selectedTile();
        if (h.alt) m.setBackTile(a, b, 0);
        else if (curTileImage >= 0) m.setBackTile(a, b, curTileImage + 1);
    }

    // --- small tiles ---
    int smallKind(int x, int y) {
        // Each small set owns 60 images from curSmallSet * 60. Offsets 0..7 are kind 0, and each
        // following group of four is one kind: 8..11 is kind 1, 56..59 is kind 13. -1 means the
        // cell is not in the current set, is empty, or is outside the map.
        const int image = m.middleImage(x, y), base = curSmallSet * 60;
        if (image < base || image >= base + 60) return -1;
        const int d = image - base;
        return d < 8 ? 0 : (d - 8) / 4 + 1;
    }
    int smallPiece(int k) {
        // The inverse of smallKind. Kind 0 picks one of 8 images; kind k picks one of 4 starting
        // at offset 4k + 4, stored plus 1. For set 0, kind 1 stores 9..12, which reads back as
        // offsets 8..11.
        if (k <= 0) return rnd(8) + curSmallSet * 60 + 1;
        return rnd(4) + curSmallSet * 60 + 4 * k + 4 + 1;
    }
    void changeSmall(int x, int y, int v) {
        // Counts every attempt, including writes outside 0..999 that setMiddleTile ignores.
        ++changes;
        m.setMiddleTile(x, y, v);
    }
    void placeSmallRing(int x, int y) {
        // Columns are dx, dy and the kind to place: clockwise from the cell above, kinds 1..8.
        // Only neighbours not already in the current set are written.
        static const int ring[8][3] = {{0, -1, 1}, {1, -1, 2}, {1, 0, 3}, {1, 1, 4},
                                       {0, 1, 5},  {-1, 1, 6}, {-1, 0, 7}, {-1, -1, 8}};
        for (const auto& n : ring)
            if (smallKind(x + n[0], y + n[1]) == -1) changeSmall(x + n[0], y + n[1], smallPiece(n[2]));
    }
    void paintSmallArea(int x, int y) {
        // The clicked cell is always overwritten with a centre piece. Passes with radius 1..31
        // follow, ending early after a pass with no writes.
        changeSmall(x, y, smallPiece(0));
        placeSmallRing(x, y);
        for (int r = 1; r <= 31; ++r) {
            changes = 0;
            smallPass(x, y, r);
            if (changes == 0) break;
        }
    }
    void smallPass(int x, int y, int r) {
        for (int i = x - r; i <= x + r; ++i)
            for (int j = y - r; j <= y + r; ++j) {
                // Cells in row or column 0 never get rules applied, though they can still be
                // written as neighbours.
                if (i <= 0 || j <= 0) continue;
                const int k0 = smallKind(i, j);
                if (k0 < 1 || k0 > 13) continue;
                smallRules(i, j);
            }
    }
    void smallRules(int i, int j) {
        // Each lambda reads the map again on every call, so each rule sees the writes of the rules
        // before it. Reordering the rules changes both results and random draws.
        auto K = [&] { return smallKind(i, j); };
        auto U = [&] { return smallKind(i, j - 1); };
        auto D = [&] { return smallKind(i, j + 1); };
        auto L = [&] { return smallKind(i - 1, j); };
        auto R = [&] { return smallKind(i + 1, j); };
        auto UL = [&] { return smallKind(i - 1, j - 1); };
        auto UR = [&] { return smallKind(i + 1, j - 1); };
        auto DL = [&] { return smallKind(i - 1, j + 1); };
        auto DR = [&] { return smallKind(i + 1, j + 1); };
        auto put = [&](int k) { changeSmall(i, j, smallPiece(k)); };
        // The first four rules give kinds 11, 12, 9 and 10 where two adjacent sides continue
        // matching edges.
        if (K() != 11 && OneOf(U(), {2, 3, 12}) && OneOf(R(), {1, 2, 10})) put(11);
        if (K() != 12 && OneOf(R(), {4, 5, 9}) && OneOf(D(), {3, 4, 11})) put(12);
        if (K() != 9 && OneOf(L(), {5, 6, 12}) && OneOf(D(), {6, 7, 10})) put(9);
        if (K() != 10 && OneOf(U(), {7, 8, 9}) && OneOf(L(), {1, 8, 11})) put(10);
        // Kinds 1, 3, 5 and 7 go where both flanks continue and the open side is not in the
        // current set.
        if (K() != 1 && OneOf(L(), {1, 8, 11}) && OneOf(R(), {1, 2, 10}) && U() == -1) put(1);
        if (K() != 3 && OneOf(U(), {2, 3, 12}) && OneOf(D(), {3, 4, 11}) && R() == -1) put(3);
        if (K() != 5 && OneOf(L(), {5, 6, 12}) && OneOf(R(), {4, 5, 9}) && D() == -1) put(5);
        if (K() != 7 && OneOf(U(), {7, 8, 9}) && OneOf(D(), {6, 7, 10}) && L() == -1) put(7);
        if (K() == 2 && D() == 0 && DR() == 0 && OneOf(R(), {7, 8})) put(1);
        if (K() == 4 && L() == 0 && DL() == 0 && OneOf(D(), {1, 2})) put(3);
        if (K() == 4 && U() == 0 && UR() == 0 && OneOf(R(), {6, 7})) put(5);
        if (K() == 6 && R() == 0 && DR() == 0 && OneOf(D(), {7, 8})) put(7);
        // A cell enclosed by a closed pattern of the four edge kinds becomes a centre. It gets a
        // new ring, whose writes keep the pass loop going.
        if ((L() == 5 && U() == 3 && R() == 1 && D() == 7) || (L() == 1 && D() == 3 && U() == 7 && R() == 5)) {
            put(0);
            placeSmallRing(i, j);
        }
        if (K() == 2) {
            // Both checks in each block can fire, because K() is not re-read between them; the
            // second write and its draw then replace the first.
            if (R() >= 0 && D() == 0 && DR() >= 0) put(1);
            if (U() >= 0 && L() == 0 && UL() >= 0) put(3);
        }
        if (K() == 4) {
            if (R() >= 0 && U() == 0 && UR() >= 0) put(5);
            if (D() >= 0 && L() == 0 && DL() >= 0) put(3);
        }
        if (K() == 6) {
            if (D() >= 0 && R() == 0 && DR() >= 0) put(7);
            if (L() >= 0 && UL() == 0 && U() >= 0) put(5);
        }
        if (K() == 8) {
            if (U() >= 0 && R() == 0 && UR() >= 0) put(7);
            if (L() >= 0 && D() == 0 && DL() >= 0) put(1);
        }
        // A cell whose eight neighbours all belong to the current set becomes a centre.
        if (U() >= 0 && UR() >= 0 && R() >= 0 && DR() >= 0 && D() >= 0 && DL() >= 0 && L() >= 0 && UL() >= 0)
            put(0);
    }

    // --- fills, marks, erase ---
    void fillVisit(int a, int b) {
        // Bounded by the map size, not the grid. The walk steps two cells at a time from a start
        // that mouseDown has rounded to even.
        if (a < 0 || b < 0 || a >= width || b >= height) return;
        const int image = m.backImage(a, b);
        // An empty slot gives set -1 and place -1 % 50 = -1, so clicking an empty slot fills the
        // connected empty slots.
        const int set = image < 0 ? -1 : image / 50;
        const int place = image % 50;
        if (set != fillSourceSet) return;
        // Only centre variants 0..4 or empty slots are replaced; edge and corner pieces stop the
        // fill.
        if (!(place >= 0 && place <= 4) && place != -1) return;
        // Stops when the source set equals the current set. A repainted slot now belongs to the
        // current set, so it is never entered again, which ends the recursion.
        if (set == curTileSet) return;
        // The draw comes before the recursion, and the visit order is left, up, right, down. This
        // depth-first order decides which slot receives which random variant.
        putPiece(a, b, curTileSet, rnd(5));
        fillVisit(a - 2, b);
        fillVisit(a, b - 2);
        fillVisit(a + 2, b);
        fillVisit(a, b + 2);
    }
    void fillBigTiles(int col, int row) {
        RunOnBigStack([&] { fillVisit(col, row); });
    }
    void markVisit(int x, int y, const Held& h) {
        // Every accepted cell adds 1, and every cell outside the map or reached at the 65535 cap
        // subtracts 1. At 65535 the next visit returns and lowers the count to 65534, so the cap
        // only pauses the walk rather than ending it.
        if (fillCount >= 65535 || x < 0 || y < 0 || x >= width || y >= height) {
            --fillCount;
            return;
        }
        ++fillCount;
        MapCell& c = m.at(x, y);
        // With the right button held, the front mark bit decides; otherwise with the left button,
        // the back mark bit. With neither (middle button), every cell counts as blocked and
        // nothing changes. With both held, the front bit decides but both bits get set.
        const bool blocked = h.right ? (c.frontObject & 0x8000) != 0 : h.left ? (c.backTile & 0x8000) != 0 : true;
        if (blocked) {
            --fillCount;
            return;
        }
        if (h.left) c.backTile |= 0x8000;
        if (h.right) c.frontObject |= 0x8000;
        markVisit(x - 1, y, h);
        markVisit(x, y - 1, h);
        markVisit(x + 1, y, h);
        markVisit(x, y + 1, h);
    }
    void fillMarks(int col, int row, const Held& h) {
        RunOnBigStack([&] { markVisit(col, row, h); });
    }
    void paintMarks(int col, int row, int which, const Held& h) {
        // Shift paints a 5 x 5 square, otherwise a single cell. Bounds are the grid's 0..998, not
        // the map size. `which` 2 changes nothing, and Ctrl clears instead of sets.
        const int r = h.shift ? 2 : 0;
        for (int dx = -r; dx <= r; ++dx)
            for (int dy = -r; dy <= r; ++dy) {
                const int x = col + dx, y = row + dy;
                if (!RefMap::within(x, y, 999)) continue;
                MapCell& c = m.at(x, y);
                if (which == 0) c.backTile = h.ctrl ? (c.backTile & 0x7FFF) : (c.backTile | 0x8000);
                if (which == 1) c.frontObject = h.ctrl ? (c.frontObject & 0x7FFF) : (c.frontObject | 0x8000);
            }
    }
    void eraseCells(int col, int row, const Held& h) {
        // Radius 0, 1 with Ctrl, or 10 with Shift; Shift wins when both are held.
        int r = 0;
        if (h.ctrl) r = 1;
        if (h.shift) r = 10;
        for (int x = col - r; x <= col + r; ++x)
            for (int y = row - r; y <= row + r; ++y) {
                if (!RefMap::within(x, y, 999)) continue;
                MapCell& c = m.at(x, y);
                // Alt clears the middle tile instead of the front object. Ctrl also clears the
                // back mark, and the animation and door fields are always reset.
                if (h.alt) c.middleTile = 0;
                else c.frontObject = 0;
                if (h.ctrl) c.backTile &= 0x7FFF;
                c.aniFrame = c.aniTick = c.door = c.doorOffset = 0;
            }
    }

    // --- dispatch ---
    void mouseDown(MouseButton button, Held h, int col, int row) {
        // `h` is a copy, so the pressed button is added here without changing the caller's set.
        if (button == MouseButton::Left) h.left = true;
        if (button == MouseButton::Right) h.right = true;
        // Erase and Attrib return before the button check, so any button acts. Attrib maps the
        // middle button to 2, which paints nothing.
        if (mode == EditMode::Erase) return eraseCells(col, row, h);
        if (mode == EditMode::Attrib)
            return paintMarks(col, row, button == MouseButton::Left ? 0 : button == MouseButton::Right ? 1 : 2, h);
        // Limit runs for every button, then only a left press continues, and no later branch
        // handles Limit.
        if (target == DrawTarget::BigTile && mode == EditMode::Limit) {
            fillCount = 0;
            fillMarks(col, row, h);
        }
        if (button != MouseButton::Left) return;
        if (target == DrawTarget::BigTile) {
            // Area snaps the click to a multiple of 4 before painting; (6, 9) becomes (4, 8).
            if (mode == EditMode::Area) paintBigArea((col / 4) * 4, (row / 4) * 4);
            else if (mode == EditMode::Block) putBigTile(col, row, h);
            else if (mode == EditMode::Fill) {
                const int c = (col / 2) * 2, r = (row / 2) * 2;
                const int image = m.backImage(c, r);
                // The source set is taken from the rounded slot, or -1 if it is empty.
                fillSourceSet = image < 0 ? -1 : image / 50;
                fillBigTiles(c, r);
            }
        } else if (target == DrawTarget::SmallTile && mode == EditMode::Area) {
            paintSmallArea(col, row);
        }
    }
    void mouseMove(const Held& h, int col, int row) {
        if (mode == EditMode::Attrib) {
            // The button for the marks comes from the held set: right over left, and 2 (no change)
            // when neither is held.
            const int which = h.right ? 1 : h.left ? 0 : 2;
            paintMarks(col, row, which, h);
        } else if (mode == EditMode::Erase) {
            if (h.left) eraseCells(col, row, h);
        } else if (target == DrawTarget::BigTile) {
            // Dragging with Left and Ctrl repeats Area; Block repeats with Ctrl or Alt held.
            if (mode == EditMode::Area && h.left && h.ctrl) mouseDown(MouseButton::Left, h, col, row);
            if (mode == EditMode::Block && h.left && (h.ctrl || h.alt)) mouseDown(MouseButton::Left, h, col, row);
        } else if (target == DrawTarget::SmallTile && mode == EditMode::Area && h.left && h.ctrl) {
            paintSmallArea(col, row);
        }
    }
};

// Answers the map-size dialog with the preset texts and always accepts.
class QuietHost : public EditorHost {
public:
    std::string widthText, heightText;
    bool askMapSize(std::string& w, std::string& h) override {
        w = widthText;
        h = heightText;
        return true;
    }
};

ShiftState ToShift(const Held& h) {
    ShiftState s;
    s.shift = h.shift, s.ctrl = h.ctrl, s.alt = h.alt, s.left = h.left, s.right = h.right;
    return s;
}

std::string Describe(const MapCell& c) {
    std::ostringstream out;
    // Narrow fields are cast to int so they print as numbers.
    out << "back=" << c.backTile << " mid=" << c.middleTile << " front=" << c.frontObject
        << " door=" << int(c.door) << "/" << int(c.doorOffset) << " ani=" << int(c.aniFrame) << "/"
        << int(c.aniTick) << " lib=" << int(c.objectLibrary) << " light=" << int(c.light);
    return out.str();
}

// One scenario of random editing: where the clicks go and which tools it uses.
struct Scenario {
    const char* name;
    uint32_t seed;
    int steps;
    int width, height;
    // Each click lands within ±spread of a randomly chosen hotspot, except for the occasional odd
    // coordinates.
    std::vector<std::pair<int, int>> hotspots;
    int spread;
    std::vector<EditMode> modes;
    int tileSets;  // sets picked from the main tile palette: 0..tileSets-1
    int smallSets; // small-tile sets picked: 0..smallSets-1
    // Relative weights: main palette, small palette, mode, target, tile detail, press, drag.
    std::array<int, 7> weights;
};

class Differential {
public:
    // Both sides get 1000 tile and small sets. The reference generator starts at seed 0, and the
    // first compare requires RandomSeed() to equal it after ResetRandom.
    explicit Differential(const test::TempDir& dir, int tileImages) {
        session_ = std::make_unique<EditorSession>(host_);
        session_->formCreate(dir.path().string());
        session_->formShow();
        session_->palettes().tileSetCount = 1000;
        session_->palettes().smallSetCount = 1000;
        ResetRandom();
        ref_.tileSetCount = 1000;
        ref_.smallSetCount = 1000;
        ref_.tileImageCount = tileImages;
    }

    EditorSession& session() { return *session_; }
    RefEditor& ref() { return ref_; }
    QuietHost& host() { return host_; }

    void setMapSize(int w, int h) {
        // Only sets the sizes; the grid contents stay as they are.
        session_->doc().width = w, session_->doc().height = h;
        ref_.width = w, ref_.height = h;
    }

    // Compares the columns and rows around (col, row), or the whole grid.
    ::testing::AssertionResult compare(int col, int row, int reach) {
        // The seed is checked first, so an extra or missing draw fails even while the cells still
        // agree.
        if (RandomSeed() != ref_.rnd.seed)
            return ::testing::AssertionFailure() << "random draws differ: seed " << RandomSeed() << " vs "
                                                 << ref_.rnd.seed << "\n" << history();
        // The window is clamped to the grid: col 10 with reach 48 compares columns 0..58.
        const int x0 = std::max(0, col - reach), x1 = std::min(kSide - 1, col + reach);
        const int y0 = std::max(0, row - reach), y1 = std::min(kSide - 1, row + reach);
        // A far-off click such as col 2000 with reach 48 gives x0 = 1952 > x1 = 1010, so nothing
        // is compared.
        if (x0 > x1 || y0 > y1) return ::testing::AssertionSuccess();
        const MapGrid& g = session_->doc().grid;
        for (int x = x0; x <= x1; ++x) {
            const MapCell* real = &g.column(x)[y0];
            const MapCell* mine = &ref_.m.at(x, y0);
            // Compares each column's contiguous run byte by byte, on both grids. The cell-by-cell
            // search runs only when a run differs, to name the first differing cell.
            if (std::memcmp(real, mine, size_t(y1 - y0 + 1) * sizeof(MapCell)) == 0) continue;
            for (int y = y0; y <= y1; ++y)
                if (std::memcmp(&g.at(x, y), &ref_.m.at(x, y), sizeof(MapCell)) != 0)
                    return ::testing::AssertionFailure()
                           << "cell (" << x << ", " << y << ") differs\n  session:   " << Describe(g.at(x, y))
                           << "\n  reference: " << Describe(ref_.m.at(x, y)) << "\n" << history();
        }
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult compareAll() { return compare(kSide / 2, kSide / 2, kSide); }

    // --- steps, applied to both sides ---
    void mainPal(int row) {
        log("mainPal " + std::to_string(row));
        session_->mainPalClick(row);
        // The target always switches to BigTile, but the set changes only for a valid row, so a -1
        // click leaves it as it was.
        ref_.target = DrawTarget::BigTile;
        if (row >= 0 && row < ref_.tileSetCount) ref_.curTileSet = row;
    }
    void smallPal(int row) {
        log("smallPal " + std::to_string(row));
        session_->smallPalClick(row);
        ref_.target = DrawTarget::SmallTile;
        if (row >= 0 && row < ref_.smallSetCount) ref_.curSmallSet = row;
    }
    void mode(EditMode m) {
        log("mode " + std::to_string(int(m)));
        session_->setEditMode(m);
        ref_.mode = m;
    }
    void target(DrawTarget t) {
        log("target " + std::to_string(int(t)));
        session_->drawTargetItemClicked(t);
        ref_.target = t;
    }
    void detail(int row, int col) {
        log("detail " + std::to_string(row) + "," + std::to_string(col));
        session_->tileDetailClick(row, col);
        // A detail click also forces BigTile and Block on the reference.
        ref_.target = DrawTarget::BigTile;
        ref_.mode = EditMode::Block;
        ref_.detailRow = row, ref_.detailCol = col;
    }
    void press(MouseButton b, const Held& h, int col, int row) {
        log("press " + std::to_string(int(b)) + " " + heldText(h) + " " + std::to_string(col) + "," +
            std::to_string(row));
        session_->mouseDownAtCell(b, ToShift(h), col, row);
        ref_.mouseDown(b, h, col, row);
    }
    void drag(const Held& h, int col, int row) {
        log("drag " + heldText(h) + " " + std::to_string(col) + "," + std::to_string(row));
        session_->mouseMoveAtCell(ToShift(h), col, row);
        ref_.mouseMove(h, col, row);
    }
    // New map through the size dialog: both grids are emptied.
    void newMap(int w, int h) {
        log("new " + std::to_string(w) + "x" + std::to_string(h));
        host_.widthText = std::to_string(w), host_.heightText = std::to_string(h);
        session_->newMap();
        // Replacing the whole RefMap empties the reference grid, including its mark bits.
        ref_.m = RefMap{};
        ref_.width = w, ref_.height = h;
    }

    std::string history() const {
        std::string out = "last steps:\n";
        // Only the last 25 steps are shown.
        const size_t from = log_.size() > 25 ? log_.size() - 25 : 0;
        for (size_t i = from; i < log_.size(); ++i) out += "  " + log_[i] + "\n";
        return out;
    }

private:
    static std::string heldText(const Held& h) {
        std::string s;
        if (h.shift) s += "S";
        if (h.ctrl) s += "C";
        if (h.alt) s += "A";
        if (h.left) s += "l";
        if (h.right) s += "r";
        return s.empty() ? "-" : s;
    }
    void log(std::string s) { log_.push_back(std::move(s)); }

    QuietHost host_;
    std::unique_ptr<EditorSession> session_;
    RefEditor ref_;
    std::vector<std::string> log_;
};

class ToolReference : public ::testing::Test {
protected:
    // 600 pictures, so detail indices 600..629 give -1.
    static constexpr int kTileImages = 600;
    static void SetUpTestSuite() {
        dir_ = new test::TempDir;
        // A big-tile library, so that the tile detail palette has pictures to pick.
        std::vector<OrbPicture> pictures(kTileImages, OrbPicture{1, 1, 0, 0, {0x102030}});
        // Writes the tile library once into the shared directory before any test runs.
        ASSERT_TRUE(WriteOrbLibrary(dir_->file("Tiles.orb"), pictures, OrbFormat::Rgb565));
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static test::TempDir* dir_;

    void replay(const Scenario& base);
    void replayOnce(const Scenario& sc);
};
test::TempDir* ToolReference::dir_ = nullptr;

// REF_REPEAT=n in the environment replays every scenario with n seeds, for a
// longer search than the regular run affords.
void ToolReference::replay(const Scenario& base) {
    const char* repeat = std::getenv("REF_REPEAT");
    // A missing variable gives 1 round, and a value below 1 or not a number also gives 1.
    const int rounds = repeat ? std::max(1, std::atoi(repeat)) : 1;
    for (int round = 0; round < rounds && !HasFatalFailure(); ++round) {
        Scenario sc = base;
        // Each round shifts the seed by 1000; the loop stops after the first fatal failure.
        sc.seed += uint32_t(round) * 1000u;
        SCOPED_TRACE(std::string(sc.name) + " seed " + std::to_string(sc.seed));
        replayOnce(sc);
    }
}

void ToolReference::replayOnce(const Scenario& sc) {
    Differential d(*dir_, kTileImages);
    d.setMapSize(sc.width, sc.height);
    d.mode(sc.modes[0]);
    std::mt19937 gen(sc.seed);
    // Both bounds are inclusive.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    auto chance = [&](int percent) { return pick(0, 99) < percent; };
    std::discrete_distribution<int> action(sc.weights.begin(), sc.weights.end());
    auto cell = [&](int& col, int& row) {
        // 3% of clicks use odd coordinates; half of those put the column back into 0..30, to pair
        // it with an odd row.
        if (chance(3)) {
            static const int odd[] = {-40, -9, -5, -4, -3, -2, -1, 999, 1000, 1001, 1003, 1010, 1011, 2000};
            col = odd[pick(0, 13)], row = odd[pick(0, 13)];
            if (chance(50)) col = pick(0, 30);
            return;
        }
        const auto& hs = sc.hotspots[size_t(pick(0, int(sc.hotspots.size()) - 1))];
        col = hs.first + pick(-sc.spread, sc.spread);
        row = hs.second + pick(-sc.spread, sc.spread);
    };
    auto modifiers = [&] {
        Held h;
        h.shift = chance(20), h.ctrl = chance(30), h.alt = chance(20);
        return h;
    };
    for (int step = 0; step < sc.steps; ++step) {
        // Steps without a click compare the single cell at the first hotspot, since reach is 0.
        int col = sc.hotspots[0].first, row = sc.hotspots[0].second, reach = 0;
        bool whole = false;
        switch (action(gen)) {
        // 5% of palette clicks use the invalid row -1.
        case 0: d.mainPal(chance(5) ? -1 : pick(0, sc.tileSets - 1)); break;
        case 1: d.smallPal(chance(5) ? -1 : pick(0, sc.smallSets - 1)); break;
        case 2: d.mode(sc.modes[size_t(pick(0, int(sc.modes.size()) - 1))]); break;
        // BigTile 50%, SmallTile 35%, Object 15%.
        case 3: d.target(chance(50) ? DrawTarget::BigTile : chance(70) ? DrawTarget::SmallTile : DrawTarget::Object); break;
        case 4: d.detail(pick(0, 125), pick(0, 4)); break;
        case 5: {
            // Left 70%, right 20%, middle 10%.
            const int b = pick(0, 9);
            const MouseButton button = b < 7 ? MouseButton::Left : b < 9 ? MouseButton::Right : MouseButton::Middle;
            const EditMode m = d.ref().mode;
            const DrawTarget t = d.ref().target;
            // Object placement belongs to other tools: keep clear of it.
            if (t == DrawTarget::Object && m != EditMode::Attrib && m != EditMode::Erase) break;
            Held h = modifiers();
            if (chance(5)) h.left = true, h.right = chance(50); // another button already held
            cell(col, row);
            d.press(button, h, col, row);
            reach = 48;
            // Fill and Limit can reach any cell, so after them the whole grid is compared.
            whole = m == EditMode::Fill || m == EditMode::Limit;
            break;
        }
        case 6: {
            Held h = modifiers();
            h.left = chance(75), h.right = chance(20);
            if (d.ref().target == DrawTarget::Object && d.ref().mode != EditMode::Attrib &&
                d.ref().mode != EditMode::Erase)
                break;
            cell(col, row);
            d.drag(h, col, row);
            reach = 48;
            break;
        }
        }
        if (whole) ASSERT_TRUE(d.compareAll()) << "step " << step;
        else ASSERT_TRUE(d.compare(col, row, reach)) << "step " << step;
    }
    ASSERT_TRUE(d.compareAll()) << "at the end";
}

const EditMode kAllModes[] = {EditMode::Area, EditMode::Block, EditMode::Fill,
                              EditMode::Limit, EditMode::Attrib, EditMode::Erase};

} // namespace

TEST_F(ToolReference, BigAreaOfSeveralSetsOverlapping) {
    replay({"big area centre", 11, 300, 999, 999, {{500, 500}, {480, 520}}, 24,
            {EditMode::Area}, 4, 2, {3, 0, 0, 0, 0, 20, 4}});
}

// Clicks packed closely, so that patches step diagonally and enclose holes.
TEST_F(ToolReference, BigAreaPackedTightly) {
    replay({"big area dense", 21, 300, 999, 999, {{500, 500}, {490, 510}}, 8,
            {EditMode::Area}, 3, 1, {2, 0, 0, 0, 0, 20, 4}});
}

TEST_F(ToolReference, BigAreaAtTheGridEdges) {
    replay({"big area edges", 12, 300, 999, 999, {{0, 0}, {998, 998}, {0, 998}, {998, 0}, {997, 3}}, 10,
            {EditMode::Area}, 4, 2, {3, 0, 0, 0, 0, 20, 4}});
}

TEST_F(ToolReference, BlockWithAndWithoutAltAmongAreas) {
    replay({"block", 13, 300, 999, 999, {{40, 40}, {0, 0}, {998, 998}}, 14,
            {EditMode::Area, EditMode::Block}, 3, 2, {2, 0, 4, 1, 3, 20, 6}});
}

TEST_F(ToolReference, SmallTilesOfTwoSetsAmongOthers) {
    replay({"small", 14, 350, 999, 999, {{300, 300}, {305, 296}}, 9,
            {EditMode::Area}, 2, 4, {1, 4, 0, 0, 0, 20, 5}});
}

// One set painted cell by cell in a small square: inner corners, rings that
// close and the double rules for outer corners.
TEST_F(ToolReference, SmallTilesPackedTightly) {
    replay({"small dense", 22, 350, 999, 999, {{300, 300}, {305, 296}}, 3,
            {EditMode::Area}, 1, 2, {1, 4, 0, 0, 0, 20, 5}});
}

TEST_F(ToolReference, SmallTilesAtTheGridEdges) {
    replay({"small edges", 15, 300, 999, 999, {{1, 1}, {998, 998}, {0, 997}, {997, 1}}, 5,
            {EditMode::Area}, 2, 3, {1, 4, 0, 0, 0, 20, 5}});
}

TEST_F(ToolReference, FillOfBigTilesOnSmallMaps) {
    // On a 61 x 47 map, fills reach the map border. Area appears twice so that it is picked more
    // often.
    replay({"fill", 16, 250, 61, 47, {{20, 20}, {50, 40}, {0, 0}}, 16,
            {EditMode::Area, EditMode::Area, EditMode::Fill, EditMode::Block}, 5, 2, {4, 0, 6, 1, 1, 20, 2}});
}

TEST_F(ToolReference, LimitAttribAndEraseOnASmallMap) {
    replay({"marks", 17, 350, 33, 29, {{10, 10}, {25, 20}, {0, 0}, {32, 28}}, 12,
            {EditMode::Limit, EditMode::Attrib, EditMode::Attrib, EditMode::Erase, EditMode::Area},
            3, 2, {1, 1, 6, 2, 0, 20, 8}});
}

TEST_F(ToolReference, EverythingMixed) {
    replay({"mixed", 18, 400, 120, 90, {{30, 30}, {100, 80}, {0, 0}, {119, 89}}, 14,
            {kAllModes[0], kAllModes[1], kAllModes[2], kAllModes[3], kAllModes[4], kAllModes[5]},
            4, 3, {2, 2, 5, 3, 1, 20, 8}});
}

TEST_F(ToolReference, NewMapThroughTheSizeDialog) {
    Differential d(*dir_, kTileImages);
    d.newMap(37, 53);
    ASSERT_EQ(d.session().doc().width, 37);
    ASSERT_EQ(d.session().doc().height, 53);
    d.mode(EditMode::Area);
    // The presses snap to (0, 0), (4, 4), (8, 8), and so on: a diagonal chain of areas.
    for (int i = 0; i < 6; ++i) d.press(MouseButton::Left, {}, 4 * i + 2, 4 * i);
    d.mode(EditMode::Fill);
    d.mainPal(3);
    d.press(MouseButton::Left, {}, 30, 40);
    d.mode(EditMode::Attrib);
    d.press(MouseButton::Left, Held{.shift = true}, 18, 18);
    d.mode(EditMode::Limit);
    d.press(MouseButton::Left, {}, 5, 40);
    d.press(MouseButton::Right, {}, 36, 0);
    // A middle-button Limit press treats every cell as blocked, so it must change nothing.
    d.press(MouseButton::Middle, {}, 36, 52);
    ASSERT_TRUE(d.compareAll());
}

// A Limit click on a large unmarked map goes past the visit counter's limit
// and must still mark the whole map.
TEST_F(ToolReference, LimitBeyondTheCounterLimit) {
    Differential d(*dir_, kTileImages);
    d.setMapSize(300, 280);
    d.mode(EditMode::Attrib);
    // Forty 5 x 5 back marks scattered over the map act as obstacles for the left Limit flood that
    // follows.
    for (int i = 0; i < 40; ++i) d.press(MouseButton::Left, Held{.shift = true}, 7 * i, 5 * i + 3);
    d.mode(EditMode::Limit);
    d.press(MouseButton::Left, {}, 150, 140);
    d.press(MouseButton::Right, {}, 0, 0);
    ASSERT_TRUE(d.compareAll());
    EXPECT_EQ(d.session().doc().grid.at(299, 279).backTile & kMarkBit, kMarkBit);
    // Column 300 lies outside the 300-wide map, so the flood never marks it.
    EXPECT_EQ(d.session().doc().grid.at(300, 279).backTile & kMarkBit, 0);
}

// A fill over the whole empty 999 x 999 map reaches about 250,000 slots in
// depth-first order, each with its own random variant.
TEST_F(ToolReference, FillOverTheWholeMap) {
    Differential d(*dir_, kTileImages);
    d.setMapSize(999, 999);
    d.mode(EditMode::Area);
    d.mainPal(2);
    d.press(MouseButton::Left, {}, 400, 600);
    d.mode(EditMode::Fill);
    d.mainPal(7);
    // The Area patch is far from (998, 998), so the fill starts on an empty slot and gives set 7
    // to every empty slot it can reach.
    d.press(MouseButton::Left, {}, 998, 998);
    d.mainPal(1);
    // The slot at (2, 2) now holds a set-7 centre, so this fill replaces the set-7 centres
    // reachable from it with set-1 variants.
    d.press(MouseButton::Left, {}, 3, 3);
    ASSERT_TRUE(d.compareAll());
    const int far = d.session().doc().grid.getBackImage(0, 998);
    // 50..54 is set 1 with place 0..4, showing the second fill reached the far corner.
    EXPECT_TRUE(far >= 50 && far <= 54) << far;
}
