/*
 * Implements the grid's cell reads and writes and its one-step undo. Both grids come from calloc,
 * and cellsUsed_ and undoUsed_ mark the first column past any content, so copies and clears cover
 * only the columns a map used. The undo copy is either undo_ or a shared grid adopted without
 * copying; keepUndo turns the shared copy back into undo_ before undo_ is written. Each snapshot,
 * adoption and clear of the undo copy raises undoGeneration_.
 */
#include "core/map/map_grid.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

namespace mapedit {

// calloc hands out zeroed bytes and runs no constructor, which only gives valid cells for a type
// with both of these properties.
static_assert(std::is_trivially_copyable_v<MapCell> && std::is_trivially_default_constructible_v<MapCell>,
              "cells come from calloc");

MapGrid::Cells MapGrid::allocateCells() {
    auto* cells = static_cast<MapCell*>(std::calloc(kGridCells, sizeof(MapCell)));
    if (!cells) throw std::bad_alloc();
    return Cells(cells);
}

MapGrid::MapGrid() : cells_(allocateCells()), undo_(allocateCells()) {}

SharedCells AllocateSharedCells() {
    auto* cells = static_cast<MapCell*>(std::calloc(kGridCells, sizeof(MapCell)));
    if (!cells) throw std::bad_alloc();
    // The deleter uses free to match calloc.
    return SharedCells(cells, [](MapCell* c) { std::free(c); });
}

int MapGrid::getBackTileRaw(int x, int y) const {
    return inMap(x, y) ? at(x, y).backTile : kOutside;
}

int MapGrid::getBackImage(int x, int y) const {
    return inMap(x, y) ? int(at(x, y).backTile & kIndexMask) - 1 : kOutside;
}

// For example, a backTile of 0x8065 masks to 101, which gives image 100, set 2 and place 0. A
// backTile of 0 gives image -1, set 0 and place -1.
int MapGrid::getBackSet(int x, int y) const {
    return inMap(x, y) ? (int(at(x, y).backTile & kIndexMask) - 1) / 50 : kOutside;
}

int MapGrid::getBackInSet(int x, int y) const {
    return inMap(x, y) ? (int(at(x, y).backTile & kIndexMask) - 1) % 50 : kOutside;
}

int MapGrid::getMiddleImage(int x, int y) const {
    return inMap(x, y) ? int(at(x, y).middleTile) - 1 : kOutside;
}

int MapGrid::getObjectNumber(int x, int y) const {
    if (!inMap(x, y)) return kOutside;
    const MapCell& c = at(x, y);
    // For example, library 2 with image field 10 gives 2*65535+9 = 131079.
    return int(c.objectLibrary) * kObjectMultiplier + int(c.frontObject & kIndexMask) - 1;
}

int MapGrid::getFrontMark(int x, int y) const {
    return inMap(x, y) ? at(x, y).frontObject & kMarkBit : 0;
}

int MapGrid::getAniFrames(int x, int y) const {
    return inMap(x, y) ? at(x, y).aniFrame & 0x7F : kOutside;
}

bool MapGrid::getLightDoor(int x, int y, int& light, int& door, int& doorOffset) const {
    if (!inMap(x, y)) return false;
    const MapCell& c = at(x, y);
    light = c.light;
    door = c.door;
    doorOffset = c.doorOffset;
    return true;
}

void MapGrid::setBackTile(int x, int y, int value) {
    // Tile writes reach 0..999, one step further than inMap allows; the value is added to the mark
    // bit, which is kept as it was.
    if (!inTileWriteRange(x, y)) return;
    MapCell& c = at(x, y);
    c.backTile = uint16_t((c.backTile & kMarkBit) + value);
}

void MapGrid::setMiddleTile(int x, int y, int value) {
    if (!inTileWriteRange(x, y)) return;
    at(x, y).middleTile = uint16_t(value);
}

// Only (x, y) is checked, so when x or y is 998 the block also writes column or row 999, which
// still lies inside the 1011-cell grid.
void MapGrid::setBigTile(int x, int y, int value) {
    if (!inMap(x, y)) return;
    for (int dx = 0; dx < 2; ++dx)
        for (int dy = 0; dy < 2; ++dy) {
            MapCell& c = at(x + dx, y + dy);
            c.backTile = uint16_t((c.backTile & kMarkBit) + value);
        }
}

void MapGrid::setObject(int x, int y, int value) {
    if (!inMap(x, y)) return;
    MapCell& c = at(x, y);
    // For example, a value of 131079 stores image field 9 and library 2, keeping the mark bit.
    c.frontObject = uint16_t(value % kObjectMultiplier + (c.frontObject & kMarkBit));
    c.objectLibrary = uint8_t(value / kObjectMultiplier);
}

void MapGrid::setLight(int x, int y, int value) {
    if (!inMap(x, y)) return;
    at(x, y).light = uint8_t(value);
}

namespace {
size_t columnsBytes(int columns) { return size_t(columns) * kGridSize * sizeof(MapCell); }
} // namespace

void MapGrid::saveUndo() {
    lent_.reset();
    // The copy covers the larger of the two used widths, so undo columns beyond the current
    // content are overwritten with the grid's zeros.
    std::memcpy(undo_.get(), cells_.get(), columnsBytes(std::max(cellsUsed_, undoUsed_)));
    undoUsed_ = cellsUsed_;
    ++undoGeneration_;
}

void MapGrid::adoptUndo(std::shared_ptr<const MapCell[]> cells, int used) {
    lent_ = std::move(cells);
    lentUsed_ = std::clamp(used, 0, kGridSize);
    ++undoGeneration_;
}

void MapGrid::keepUndo() {
    if (!lent_) return;
    // As in saveUndo, the copy covers the wider of the two so that stale columns of undo_ are
    // zeroed too.
    std::memcpy(undo_.get(), lent_.get(), columnsBytes(std::max(lentUsed_, undoUsed_)));
    undoUsed_ = lentUsed_;
    lent_.reset();
}

void MapGrid::restoreUndo() {
    // Either copy is empty from its used columns on.
    const MapCell* undo = lent_ ? lent_.get() : undo_.get();
    const int used = lent_ ? lentUsed_ : undoUsed_;
    // The columns about to be overwritten are marked touched, so whoever follows the grid's
    // changes compares them.
    touch(0, std::max(cellsUsed_, used));
    // The copy covers the wider extent: columns the current grid used beyond the undo copy's
    // content receive that copy's zeros.
    std::memcpy(cells_.get(), undo, columnsBytes(std::max(cellsUsed_, used)));
    cellsUsed_ = used;
}

void MapGrid::zeroCells() { zeroColumnsFrom(0); }

void MapGrid::zeroColumnsFrom(int x) {
    // Columns from cellsUsed_ on already hold only zeros, so there is nothing to clear.
    if (x >= cellsUsed_) return;
    touch(x, cellsUsed_);
    std::memset(static_cast<void*>(column(x)), 0, columnsBytes(cellsUsed_ - x));
    cellsUsed_ = x;
}

void MapGrid::zeroUndo() {
    lent_.reset();
    // Only the first undoUsed_ columns can hold anything other than zeros.
    std::memset(static_cast<void*>(undo_.get()), 0, columnsBytes(undoUsed_));
    undoUsed_ = 0;
    ++undoGeneration_;
}

int objectLibraryIndex(int objectNumber) {
    // For example, 131079 gives 2, and -5 gives 0.
    return objectNumber < 0 ? 0 : objectNumber / kObjectMultiplier;
}

} // namespace mapedit
