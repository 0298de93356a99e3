#pragma once
// The cells of a file held by FileCells as a CellSource, for drawing its
// overview (the diff's picture).

#include "core/map/cell_source.h"
#include "core/map/map_grid.h"
#include "core/segments/file_cells.h"

namespace mapedit {

class FileCellsSource : public CellSource {
public:
    explicit FileCellsSource(const FileCells& cells) : cells_(cells) {}
    int width() const override { return cells_.width; }
    int height() const override { return cells_.height; }
    void keepRows(int, int) override {}
    const MapCell* cell(int x, int y) const override {
        return MapGrid::inMap(x, y) && cells_.contains(x, y) ? &cells_.at(x, y) : nullptr;
    }

private:
    const FileCells& cells_;
};

} // namespace mapedit
