#pragma once
// The selection: a set of cells of the grid, kept as one bit per cell in the
// grid's own column-major order, with the number of cells set. A 1011 x 1011
// bitmap is 128 KB, and every operation walks columns of 64-cell words, so
// selecting, counting and walking a whole 999 x 999 map stay cheap.

#include "core/map/map_grid.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mapedit {

// A rectangle of cells: columns left..right - 1, rows top..bottom - 1.
struct CellBox {
    int left = 0, top = 0, right = 0, bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
    int width() const { return empty() ? 0 : right - left; }
    int height() const { return empty() ? 0 : bottom - top; }
    // The smallest box holding both (an empty box adds nothing).
    CellBox united(const CellBox& o) const;
    bool operator==(const CellBox&) const = default;
};

enum class SelectOp { Set, Add, Remove };

// The largest even number <= n.
inline int64_t EvenFloor(int64_t n) { return n & ~int64_t(1); }

// The cells `select X Y W H` stands for (W and H at least 1): columns
// x..x + w - 1 and rows y..y + h - 1, widened to whole big tiles (even left
// and top, even right and bottom edges) when `bigTiles`, clipped to the map
// of mapWidth x mapHeight cells (and to the grid).
CellBox SelectionRect(int x, int y, int w, int h, bool bigTiles, int mapWidth, int mapHeight);

// The map of this size as a box of the grid.
CellBox MapBox(int mapWidth, int mapHeight);

class CellSelection {
public:
    static constexpr int kWordsPerColumn = (kGridSize + 63) / 64;

    CellSelection();

    size_t count() const { return count_; }
    bool empty() const { return count_ == 0; }
    bool contains(int x, int y) const;
    // The smallest box holding every selected cell (empty when none is).
    CellBox bounds() const;

    void clear();
    // The cells of `box` (clipped to the grid) become the selection, join it
    // or leave it.
    void apply(const CellBox& box, SelectOp op);
    void add(int x, int y);
    // Rows `first`..`last` - 1 of column x join the selection.
    void addRun(int x, int first, int last);
    // Every cell outside the map of this size leaves the selection.
    void dropOutside(int mapWidth, int mapHeight);

    // The 64-cell words of column x (rows 64 i .. 64 i + 63 in word i).
    const uint64_t* column(int x) const { return &words_[size_t(x) * kWordsPerColumn]; }
    // Ors whole words into column x.
    void orColumn(int x, const uint64_t* words);

    // Calls f(first, last) for each run of selected rows first..last - 1 of
    // column x, top to bottom.
    template <class F>
    void forEachRunInColumn(int x, F&& f) const {
        const uint64_t* w = column(x);
        for (int y = nextSet(w, 0); y < kGridSize;) {
            const int end = nextClear(w, y);
            f(y, end);
            y = nextSet(w, end);
        }
    }
    // Calls f(x, first, last) for each run, column by column.
    template <class F>
    void forEachRun(F&& f) const {
        if (count_ == 0) return;
        for (int x = 0; x < kGridSize; ++x)
            if (columnUsed(x)) forEachRunInColumn(x, [&](int first, int last) { f(x, first, last); });
    }

    bool operator==(const CellSelection& o) const { return count_ == o.count_ && words_ == o.words_; }

private:
    bool columnUsed(int x) const;
    uint64_t* columnWords(int x) { return &words_[size_t(x) * kWordsPerColumn]; }
    // The first row at or after `from` that is set (clear), or the grid's end.
    static int nextSet(const uint64_t* w, int from);
    static int nextClear(const uint64_t* w, int from);

    std::vector<uint64_t> words_;
    size_t count_ = 0;
};

inline int CellSelection::nextSet(const uint64_t* w, int from) {
    if (from >= kGridSize) return kGridSize;
    int i = from >> 6;
    uint64_t word = w[i] & (~uint64_t(0) << (from & 63));
    while (word == 0) {
        if (++i == kWordsPerColumn) return kGridSize;
        word = w[i];
    }
    return i * 64 + std::countr_zero(word);
}

inline int CellSelection::nextClear(const uint64_t* w, int from) {
    int i = from >> 6;
    uint64_t word = ~w[i] & (~uint64_t(0) << (from & 63));
    while (word == 0) {
        if (++i == kWordsPerColumn) return kGridSize;
        word = ~w[i];
    }
    const int y = i * 64 + std::countr_zero(word);
    return y < kGridSize ? y : kGridSize;
}

} // namespace mapedit
