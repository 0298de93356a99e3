#include "core/segments/segment_files.h"

#include "core/map/file_io.h"

#include "core/map/map_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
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

FileResult ReadSegmentFile(const std::string& path, SegmentCells& segment) {
    segment.filled = 0;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) return FileResult::success();
    UniqueFd fd;
    if (FileResult opened = OpenForReading(path, fd); !opened) return opened;
    std::vector<unsigned char> bytes(kSegmentFileSize, 0);
    size_t got = 0;
    if (!ReadUpTo(fd.get(), bytes.data(), bytes.size(), got))
        return FileResult::failure(SystemReason("Cannot read", path));
    // Header bytes beyond the end of a short file count as zero.
    const int width = bytes[0] | (bytes[1] << 8);
    const int height = bytes[2] | (bytes[3] << 8);
    if (width == 0 || height == 0) return FileResult::success();
    const int columns = width < kSegmentCells ? width : kSegmentCells;
    for (int k = 0; k < columns; ++k) {
        const size_t start = kMapHeaderSize + size_t(k) * kColumnBytes;
        if (got <= start) break;
        const size_t n = got - start < kColumnBytes ? got - start : kColumnBytes;
        std::memcpy(&segment.cells[size_t(k) * kSegmentCells], bytes.data() + start, n);
        segment.filled += n;
    }
    return FileResult::success();
}

void PlaceSegment(MapGrid& grid, int x0, int y0, const SegmentCells& segment) {
    if (!blockInGrid(x0, y0)) return;
    for (int k = 0; k < kSegmentCells && segment.filled > size_t(k) * kColumnBytes; ++k) {
        const size_t left = segment.filled - size_t(k) * kColumnBytes;
        std::memcpy(&grid.at(x0 + k, y0), &segment.cells[size_t(k) * kSegmentCells],
                    left < kColumnBytes ? left : kColumnBytes);
    }
}

FileResult LoadSegment(MapGrid& grid, int x0, int y0, const std::string& path) {
    if (!blockInGrid(x0, y0)) return FileResult::success();
    auto segment = std::make_unique<SegmentCells>();
    FileResult read = ReadSegmentFile(path, *segment);
    if (read) PlaceSegment(grid, x0, y0, *segment);
    return read;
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
