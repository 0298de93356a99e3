#include "core/map/map_file_cells.h"

#include "core/map/file_io.h"
#include "core/map/map_file.h"
#include "core/map/map_grid.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mapedit {

FileResult MapFileCells::load(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return FileResult::failure("No such file: " + path);
    if (S_ISDIR(st.st_mode)) return FileResult::failure("Not a file: " + path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return FileResult::failure(SystemReason("Cannot open", path));
    unsigned char h[kMapHeaderSize] = {};
    ReadUpTo(fd, h, kMapHeaderSize);
    const int width = h[0] | h[1] << 8, height = h[2] | h[3] << 8;
    if (FileResult size = CheckMapSize(width, height, path); !size) {
        ::close(fd);
        return size;
    }
    // The file's cell stream has exactly this layout; a short file leaves
    // the rest zero, that is empty.
    cells_.assign(size_t(width) * size_t(height), MapCell{});
    ReadUpTo(fd, cells_.data(), cells_.size() * sizeof(MapCell));
    ::close(fd);
    width_ = width;
    height_ = height;
    return FileResult::success();
}

const MapCell* MapFileCells::cell(int x, int y) const {
    if (!MapGrid::inMap(x, y) || x >= width_ || y >= height_) return nullptr;
    return &cells_[size_t(x) * size_t(height_) + size_t(y)];
}

} // namespace mapedit
