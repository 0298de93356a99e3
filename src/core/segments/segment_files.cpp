/*
 * Reads, places and saves 40 x 40 segment blocks in the .map layout. ReadSegmentFile stamps the
 * open file, reads at most one segment file's worth of bytes and keeps the cell bytes of up to 40
 * columns. PlaceSegment copies those bytes column by column into the grid. SaveSegment builds the
 * whole file in memory and hands it to ReplaceFile, taking the stamp of the written file from
 * inside the write.
 */
#include "core/segments/segment_files.h"

#include "core/map/file_io.h"

#include "core/map/map_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace mapedit {
namespace {

constexpr size_t kColumnBytes = size_t(kSegmentCells) * sizeof(MapCell); // 480

// The block's columns and rows that lie in the grid.
bool blockInGrid(int x0, int y0) {
    // The block has to fit wholly within the grid, so a block that crosses the edge is skipped
    // entirely.
    return x0 >= 0 && y0 >= 0 && x0 <= kGridSize - kSegmentCells && y0 <= kGridSize - kSegmentCells;
}

} // namespace

std::string SegmentPath(const std::string& projectDir, const std::string& name) {
    return (std::filesystem::path(projectDir) / (name + ".sem")).string();
}

FileResult ReadSegmentFile(const std::string& path, SegmentCells& segment) {
    segment.bytes.clear();
    segment.stamp = {};
    struct stat st {};
    // Only ENOENT counts as missing; any other stat failure falls through to OpenForReading, which
    // reports the reason.
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) {
        segment.stamp.state = FileStamp::State::Missing;
        return FileResult::success();
    }
    UniqueFd fd;
    if (FileResult opened = OpenForReading(path, fd); !opened) return opened;
    // Stamped before reading: a change while we read shows as a change later.
    segment.stamp = StampOfOpenFile(fd.get());
    std::vector<unsigned char> bytes(kSegmentFileSize, 0);
    size_t got = 0;
    if (!ReadUpTo(fd.get(), bytes.data(), bytes.size(), got))
        return FileResult::failure(SystemReason("Cannot read", path));
    // Header bytes beyond the end of a short file count as zero.
    const int width = bytes[0] | (bytes[1] << 8);
    const int height = bytes[2] | (bytes[3] << 8);
    // A file no longer than its header holds no cells.
    if (width == 0 || height == 0 || got <= kMapHeaderSize) return FileResult::success();
    // Only the header's width counts, and it is capped at 40; each column is taken as 40 cells
    // whatever the height says. For example, width 5 on a full file keeps 5 x 480 = 2400 bytes.
    const size_t columns = size_t(width < kSegmentCells ? width : kSegmentCells);
    const size_t held = std::min(got - kMapHeaderSize, columns * kColumnBytes);
    segment.bytes.assign(bytes.begin() + kMapHeaderSize, bytes.begin() + ptrdiff_t(kMapHeaderSize + held));
    return FileResult::success();
}

void PlaceSegment(MapGrid& grid, int x0, int y0, const SegmentCells& segment) {
    if (!blockInGrid(x0, y0)) return;
    const size_t held = segment.bytes.size();
    // Copying stops at the first column the file does not reach. For example, 1200 held bytes fill
    // columns 0 and 1 and the first 240 bytes (20 cells) of column 2.
    for (int k = 0; k < kSegmentCells && held > size_t(k) * kColumnBytes; ++k) {
        const size_t start = size_t(k) * kColumnBytes;
        std::memcpy(static_cast<void*>(&grid.at(x0 + k, y0)), segment.bytes.data() + start,
                    std::min(held - start, kColumnBytes));
    }
}

// A missing file succeeds with no bytes, so the block is left as it was.
FileResult LoadSegment(MapGrid& grid, int x0, int y0, const std::string& path) {
    if (!blockInGrid(x0, y0)) return FileResult::success();
    SegmentCells segment;
    FileResult read = ReadSegmentFile(path, segment);
    if (read) PlaceSegment(grid, x0, y0, segment);
    return read;
}

FileResult SaveSegment(const MapGrid& grid, int x0, int y0, const std::string& path,
                       FileStamp* written) {
    if (!blockInGrid(x0, y0)) return FileResult::failure("The segment lies outside the grid");
    std::vector<unsigned char> bytes(kSegmentFileSize);
    BuildMapHeader(bytes.data(), kSegmentCells, kSegmentCells);
    for (int k = 0; k < kSegmentCells; ++k)
        std::memcpy(bytes.data() + kMapHeaderSize + size_t(k) * kColumnBytes, &grid.at(x0 + k, y0),
                    kColumnBytes);
    FileStamp stamp;
    // The stamp is taken inside the callback, from the written file before it is put in place.
    FileResult saved = ReplaceFile(path, [&](int fd) {
        if (!WriteAll(fd, bytes.data(), bytes.size())) return false;
        // The last write sets the time; the rename keeps time and inode.
        stamp = StampOfOpenFile(fd);
        return true;
    });
    // written is set only when the save succeeded.
    if (saved && written) *written = stamp;
    return saved;
}

} // namespace mapedit
