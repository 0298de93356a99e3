#pragma once
// The cells of a .map file held on their own, without the editor's two
// 1011 x 1011 grids: width x height cells, column by column as in the file.
// Read by the same rules as LoadMapFile (the same refusals; a short file
// leaves its tail empty), so jobs that only read a map see what the editor
// would show.

#include "core/map/cell_source.h"
#include "core/map/file_result.h"

#include <string>
#include <vector>

namespace mapedit {

class MapFileCells : public CellSource {
public:
    FileResult load(const std::string& path);

    int width() const override { return width_; }
    int height() const override { return height_; }
    void keepRows(int, int) override {}
    const MapCell* cell(int x, int y) const override;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<MapCell> cells_;
};

} // namespace mapedit
