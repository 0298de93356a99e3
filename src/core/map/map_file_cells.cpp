/*
 * Loads a .map file's cells into a vector of width times height cells and answers cell lookups
 * from it. load applies the same header checks as the editor's reader, and it replaces the held
 * cells, width and height only after the whole read succeeded.
 */
#include "core/map/map_file_cells.h"

#include "core/map/file_io.h"
#include "core/map/map_file.h"
#include "core/map/map_grid.h"

namespace mapedit {

FileResult MapFileCells::load(const std::string& path) {
    UniqueFd fd;
    if (FileResult opened = OpenForReading(path, fd); !opened) return opened;
    unsigned char h[kMapHeaderSize] = {};
    size_t got = 0;
    if (!ReadUpTo(fd.get(), h, kMapHeaderSize, got)) return FileResult::failure(SystemReason("Cannot read", path));
    const int width = h[0] | h[1] << 8, height = h[2] | h[3] << 8;
    if (FileResult size = CheckMapSize(width, height, path); !size) return size;
    // The file's cell stream has exactly this layout; a short file leaves
    // the rest zero, that is empty.
    std::vector<MapCell> cells(size_t(width) * size_t(height), MapCell{});
    if (!ReadUpTo(fd.get(), cells.data(), cells.size() * sizeof(MapCell), got))
        return FileResult::failure(SystemReason("Cannot read", path));
    cells_ = std::move(cells);
    width_ = width;
    height_ = height;
    return FileResult::success();
}

const MapCell* MapFileCells::cell(int x, int y) const {
    if (!MapGrid::inMap(x, y) || x >= width_ || y >= height_) return nullptr;
    // The cells are stored column by column as in the file: cell (2, 3) of a map 10 rows high sits
    // at 2*10+3 = 23.
    return &cells_[size_t(x) * size_t(height_) + size_t(y)];
}

} // namespace mapedit
