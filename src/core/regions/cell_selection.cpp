/*
 * Keeps a per-cell bitmap together with a running count of set bits. Each write recomputes the
 * popcount of the word it touches and adds the difference, so cells already set or already clear
 * never shift the count. Boxes are clipped to the grid before any word is touched. Runs, bounds
 * and membership are all read from the same column-major words.
 */
#include "core/regions/cell_selection.h"

#include <algorithm>

namespace mapedit {
namespace {

// Bits first..last - 1 of a 64-bit word (0 <= first <= last <= 64).
uint64_t bitRange(int first, int last) {
    if (first >= last) return 0;
    // A shift by 64 is undefined, so a full upper range is built as all ones. For example,
    // bitRange(2, 5) is 0b11100.
    const uint64_t upper = last == 64 ? ~uint64_t(0) : (uint64_t(1) << last) - 1;
    return upper & (~uint64_t(0) << first);
}

// Takes 64-bit input so that large or negative sizes clamp to 0..kGridSize.
int clampToGrid(int64_t v) { return int(std::clamp<int64_t>(v, 0, kGridSize)); }

} // namespace

CellBox CellBox::united(const CellBox& o) const {
    if (o.empty()) return *this;
    if (empty()) return o;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
}

CellBox MapBox(int mapWidth, int mapHeight) {
    return {0, 0, clampToGrid(mapWidth), clampToGrid(mapHeight)};
}

CellBox SelectionRect(int x, int y, int w, int h, bool bigTiles, int mapWidth, int mapHeight) {
    int64_t left = x, top = y, right = int64_t(x) + w, bottom = int64_t(y) + h;
    if (bigTiles) {
        left = EvenFloor(left);
        top = EvenFloor(top);
        // Negating, flooring and negating again rounds up to even: a right edge of 7 gives
        // -EvenFloor(-7) = -(-8) = 8.
        right = -EvenFloor(-right);
        bottom = -EvenFloor(-bottom);
    }
    const CellBox map = MapBox(mapWidth, mapHeight);
    CellBox box{int(std::clamp<int64_t>(left, 0, map.right)), int(std::clamp<int64_t>(top, 0, map.bottom)),
                int(std::clamp<int64_t>(right, 0, map.right)), int(std::clamp<int64_t>(bottom, 0, map.bottom))};
    // Every empty result becomes the all-zero box, so all empty results compare equal.
    return box.empty() ? CellBox{} : box;
}

CellSelection::CellSelection() : words_(size_t(kGridSize) * kWordsPerColumn, 0) {}

bool CellSelection::contains(int x, int y) const {
    if (x < 0 || y < 0 || x >= kGridSize || y >= kGridSize) return false;
    // Row y is bit y & 63 of word y >> 6. Row 70, for example, is bit 6 of word 1.
    return (column(x)[y >> 6] >> (y & 63)) & 1;
}

bool CellSelection::columnUsed(int x) const {
    const uint64_t* w = column(x);
    for (int i = 0; i < kWordsPerColumn; ++i)
        if (w[i]) return true;
    return false;
}

CellBox CellSelection::bounds() const {
    if (count_ == 0) return {};
    // The box starts inverted, so the first selected column sets it through min and max.
    CellBox box{kGridSize, kGridSize, 0, 0};
    for (int x = 0; x < kGridSize; ++x) {
        const uint64_t* w = column(x);
        int first = -1, last = -1;
        for (int i = 0; i < kWordsPerColumn; ++i)
            if (w[i]) {
                // The first row comes from the lowest bit of the first nonzero word, and the last
                // row from the highest bit of the last nonzero word.
                if (first < 0) first = i * 64 + std::countr_zero(w[i]);
                last = i * 64 + 63 - std::countl_zero(w[i]);
            }
        if (first < 0) continue;
        box.left = std::min(box.left, x);
        // Columns are walked in ascending order, so the latest selected column is always the right
        // edge.
        box.right = x + 1;
        box.top = std::min(box.top, first);
        box.bottom = std::max(box.bottom, last + 1);
    }
    return box;
}

void CellSelection::clear() {
    std::fill(words_.begin(), words_.end(), 0);
    count_ = 0;
}

void CellSelection::apply(const CellBox& requested, SelectOp op) {
    const CellBox box{std::max(requested.left, 0), std::max(requested.top, 0),
                      std::min(requested.right, kGridSize), std::min(requested.bottom, kGridSize)};
    // Set clears the selection before the emptiness check, so Set with an empty box empties the
    // selection.
    if (op == SelectOp::Set) clear();
    if (box.empty()) return;
    for (int x = box.left; x < box.right; ++x) {
        uint64_t* w = columnWords(x);
        // These are the words holding rows top..bottom - 1. With top 60 and bottom 130, word 0
        // gets bits 60..63, word 1 gets all 64 bits, and word 2 gets bits 0..1.
        for (int i = box.top >> 6; i <= (box.bottom - 1) >> 6; ++i) {
            const uint64_t mask = bitRange(std::max(box.top - i * 64, 0), std::min(box.bottom - i * 64, 64));
            const int before = std::popcount(w[i]);
            w[i] = op == SelectOp::Remove ? w[i] & ~mask : w[i] | mask;
            count_ = count_ + size_t(std::popcount(w[i])) - size_t(before);
        }
    }
}

void CellSelection::add(int x, int y) { addRun(x, y, y + 1); }

void CellSelection::addRun(int x, int first, int last) {
    apply({x, first, x + 1, last}, SelectOp::Add);
}

void CellSelection::orColumn(int x, const uint64_t* words) {
    uint64_t* w = columnWords(x);
    for (int i = 0; i < kWordsPerColumn; ++i) {
        // Rows past the grid's end never join.
        const uint64_t add = words[i] & bitRange(0, std::min(kGridSize - i * 64, 64));
        const int before = std::popcount(w[i]);
        w[i] |= add;
        count_ = count_ + size_t(std::popcount(w[i])) - size_t(before);
    }
}

void CellSelection::dropOutside(int mapWidth, int mapHeight) {
    const CellBox map = MapBox(mapWidth, mapHeight);
    // Two strips leave the selection: first the columns right of the map at full height, then the
    // rows below the map within the map's columns.
    apply({map.right, 0, kGridSize, kGridSize}, SelectOp::Remove);
    apply({0, map.bottom, map.right, kGridSize}, SelectOp::Remove);
}

} // namespace mapedit
