#pragma once
// The cells of the open map as a CellSource: everything is already in the grid.

#include "core/map/cell_source.h"
#include "core/map/map_grid.h"

namespace mapedit {

class GridCells : public CellSource {
public:
    GridCells(const MapGrid& grid, int width, int height) : grid_(grid), width_(width), height_(height) {}

    int width() const override { return width_; }
    int height() const override { return height_; }
    void keepRows(int, int) override {}
    const MapCell* cell(int x, int y) const override {
        return MapGrid::inMap(x, y) && x < width_ && y < height_ ? &grid_.at(x, y) : nullptr;
    }

private:
    const MapGrid& grid_;
    int width_;
    int height_;
};

} // namespace mapedit
