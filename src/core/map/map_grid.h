#pragma once
// The map held in memory: the cell grid, its one-step undo copy and the cell
// operations with their exact range rules.

#include "core/map/map_cell.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>

namespace mapedit {

inline constexpr int kGridSize = 1011;          // columns and rows of each grid
inline constexpr int kMapLimit = 999;           // map content lives in 0..998
inline constexpr int kTileWriteLimit = 1000;    // SetBackTile/SetMiddleTile reach 999
inline constexpr int kObjectMultiplier = 65535; // object number = library * 65535 + image
inline constexpr size_t kGridCells = size_t(kGridSize) * kGridSize;
inline constexpr size_t kGridBytes = kGridCells * sizeof(MapCell); // 12,265,452

// What every read answers for a cell outside 0..998: negative, so it is no
// image and no object number, and it equals no tile set (>= 0) and no place
// within a set (-1..49 for big tiles, -1..59 for small tiles).
inline constexpr int kOutside = -1000000;

// A whole grid of cells (kGridCells) that can be held in several places at
// once: the History's copy of the map lent as the undo copy, and its row of
// a paste over the whole map. From calloc, so pages never written cost no
// memory.
using SharedCells = std::shared_ptr<MapCell[]>;
SharedCells AllocateSharedCells();

class MapGrid {
public:
    MapGrid();
    MapGrid(const MapGrid&) = delete;
    MapGrid& operator=(const MapGrid&) = delete;

    // Raw access; (x, y) must lie in 0..1010. The writable forms mark the
    // column as possibly holding content; clears and undo copies stop after
    // the last such column. A pointer from them reaches its own column only.
    MapCell& at(int x, int y) {
        use(x);
        return cells_[size_t(x) * kGridSize + size_t(y)];
    }
    const MapCell& at(int x, int y) const { return cells_[size_t(x) * kGridSize + size_t(y)]; }
    MapCell* column(int x) {
        use(x);
        return &cells_[size_t(x) * kGridSize];
    }
    const MapCell* column(int x) const { return &cells_[size_t(x) * kGridSize]; }
    MapCell* cells() {
        cellsUsed_ = kGridSize;
        touch(0, kGridSize);
        return cells_.get();
    }
    const MapCell* cells() const { return cells_.get(); }
    MapCell* undoCells() {
        keepUndo();
        undoUsed_ = kGridSize;
        return undo_.get();
    }
    const MapCell* undoCells() const { return lent_ ? lent_.get() : undo_.get(); }
    // Columns from this one on hold only zeros.
    int usedColumns() const { return cellsUsed_; }
    // The columns [first, second) that writable access reached since the
    // last call (none: an empty range), so that whoever follows the grid's
    // changes compares only those.
    std::pair<int, int> takeTouchedColumns() {
        const std::pair<int, int> touched{touchedFrom_, std::max(touchedFrom_, touchedTo_)};
        touchedFrom_ = kGridSize;
        touchedTo_ = 0;
        return touched;
    }

    static bool inMap(int x, int y) { return x >= 0 && x < kMapLimit && y >= 0 && y < kMapLimit; }
    static bool inTileWriteRange(int x, int y) {
        return x >= 0 && x < kTileWriteLimit && y >= 0 && y < kTileWriteLimit;
    }

    int getBackTileRaw(int x, int y) const;
    int getBackImage(int x, int y) const;
    int getBackSet(int x, int y) const;
    int getBackInSet(int x, int y) const;
    int getMiddleImage(int x, int y) const;
    int getObjectNumber(int x, int y) const;
    int getFrontMark(int x, int y) const;
    int getAniFrames(int x, int y) const;
    bool getLightDoor(int x, int y, int& light, int& door, int& doorOffset) const;

    void setBackTile(int x, int y, int value);
    void setMiddleTile(int x, int y, int value);
    void setBigTile(int x, int y, int value);
    void setObject(int x, int y, int value);
    void setLight(int x, int y, int value);

    void saveUndo();
    // The same without a copy when a copy of the cells as they are exists
    // already: `cells` (a whole grid, empty from column `used` on) is the
    // undo copy until the next snapshot; it is only read.
    void adoptUndo(std::shared_ptr<const MapCell[]> cells, int used);
    void restoreUndo();
    // What takeTouchedColumns() would give, left as it is.
    std::pair<int, int> touchedColumns() const { return {touchedFrom_, std::max(touchedFrom_, touchedTo_)}; }
    // Counts the changes of the undo copy (snapshots and clears), so that
    // whoever took a snapshot can tell whether Ctrl+Z returns to it.
    uint64_t undoGeneration() const { return undoGeneration_; }
    void zeroCells();
    // Clears every column from x (0..1011) on.
    void zeroColumnsFrom(int x);
    void zeroUndo();

private:
    void use(int x) {
        if (x >= cellsUsed_) cellsUsed_ = x + 1;
        touch(x, x + 1);
    }
    void touch(int from, int to) {
        touchedFrom_ = std::min(touchedFrom_, from);
        touchedTo_ = std::max(touchedTo_, to);
    }

    // Zeroed by the system as it hands out the pages: a grid costs resident
    // memory only for the columns a map uses.
    struct FreeCells {
        void operator()(MapCell* cells) const { std::free(cells); }
    };
    using Cells = std::unique_ptr<MapCell[], FreeCells>;
    static Cells allocateCells();
    // An adopted undo copy becomes the grid's own before it is written.
    void keepUndo();
    Cells cells_;
    Cells undo_;
    std::shared_ptr<const MapCell[]> lent_; // when set, the undo copy (undo_ is not)
    int lentUsed_ = 0;
    // Columns from these on hold only zeros. Maps are often far smaller than
    // the grid, and every load, New and click clears or copies the grids:
    // this keeps that work to the columns the map has used.
    int cellsUsed_ = 0;
    int undoUsed_ = 0;
    uint64_t undoGeneration_ = 0;
    int touchedFrom_ = 0; // a new grid counts as touched everywhere
    int touchedTo_ = kGridSize;
};

// Library number of an object number (number div 65535, negatives give 0).
int objectLibraryIndex(int objectNumber);

} // namespace mapedit
