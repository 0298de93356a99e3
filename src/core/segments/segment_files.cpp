#include "core/segments/segment_files.h"

#include "core/map/file_io.h"

#include "core/map/map_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace mapedit {
namespace {

constexpr size_t kColumnBytes = size_t(kSegmentCells) * sizeof(MapCell); // 480

// The block's columns and rows that lie in the grid.
bool blockInGrid(int x0, int y0) {
    return x0 >= 0 && y0 >= 0 && x0 <= kGridSize - kSegmentCells && y0 <= kGridSize - kSegmentCells;
}

} // namespace

std::string SegmentPath(const std::string& projectDir, const std::string& name) {
    return (std::filesystem::path(projectDir) / (name + ".sem")).string();
}

bool ReadSegmentColumns(const std::string& path,
                        const std::function<void(int k, const unsigned char* bytes, size_t n)>& column) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::vector<unsigned char> bytes(kSegmentFileSize, 0);
    const size_t got = ReadUpTo(fd, bytes.data(), bytes.size());
    ::close(fd);
    // Header bytes beyond the end of a short file count as zero.
    const int width = bytes[0] | (bytes[1] << 8);
    const int height = bytes[2] | (bytes[3] << 8);
    if (width == 0 || height == 0) return false;
    const int columns = width < kSegmentCells ? width : kSegmentCells;
    for (int k = 0; k < columns; ++k) {
        const size_t start = kMapHeaderSize + size_t(k) * kColumnBytes;
        if (got <= start) break;
        const size_t n = got - start < kColumnBytes ? got - start : kColumnBytes;
        column(k, bytes.data() + start, n);
    }
    return true;
}

void LoadSegment(MapGrid& grid, int x0, int y0, const std::string& path) {
    if (!blockInGrid(x0, y0)) return;
    ReadSegmentColumns(path, [&](int k, const unsigned char* bytes, size_t n) {
        std::memcpy(&grid.at(x0 + k, y0), bytes, n);
    });
}

FileResult SaveSegment(const MapGrid& grid, int x0, int y0, const std::string& path) {
    if (!blockInGrid(x0, y0)) return FileResult::failure("The segment lies outside the grid");
    std::vector<unsigned char> bytes(kSegmentFileSize);
    BuildMapHeader(bytes.data(), kSegmentCells, kSegmentCells);
    for (int k = 0; k < kSegmentCells; ++k)
        std::memcpy(bytes.data() + kMapHeaderSize + size_t(k) * kColumnBytes, &grid.at(x0 + k, y0),
                    kColumnBytes);
    return ReplaceFile(path, bytes.data(), bytes.size());
}

} // namespace mapedit
