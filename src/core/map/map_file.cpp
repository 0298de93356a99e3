/*
 * Reads and writes .map files: a 52-byte header with width and height as little-endian 16-bit
 * numbers and a length-prefixed title, followed by the cells column by column. Loading reads the
 * header and all cells into a side buffer, and only then clears the undo copy and the columns past
 * the new width and copies each column into the grid. Saving builds the header, renumbers
 * library-7 objects in the grid itself, and gives ReplaceFile a writer that sends the header and
 * the grid's columns out through batched writev calls.
 */
#include "core/map/map_file.h"

#include "core/map/file_io.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace mapedit {
namespace {

// Drops the first n transferred bytes from the front of the buffer list.
void skipTransferred(std::vector<iovec>& parts, size_t& first, size_t n) {
    while (first < parts.size() && n >= parts[first].iov_len) n -= parts[first++].iov_len;
    // Here n is less than the first remaining part's length, so that part is trimmed from the
    // front. For example, parts of 52 and 12000 bytes with 100 written leave first at 1, starting
    // 48 bytes in with 11952 left.
    if (first < parts.size()) {
        parts[first].iov_base = static_cast<char*>(parts[first].iov_base) + n;
        parts[first].iov_len -= n;
    }
}

// A single writev call takes at most IOV_MAX buffers, so a long column list goes out in several
// batches.
int batch(const std::vector<iovec>& parts, size_t first) {
    return int(std::min(parts.size() - first, size_t(IOV_MAX)));
}

// Writes all columns with as few gather calls as the system allows.
bool writeColumns(int fd, std::vector<iovec>& columns) {
    size_t first = 0;
    while (first < columns.size()) {
        const ssize_t w = ::writev(fd, columns.data() + first, batch(columns, first));
        // An interrupted call is repeated as it stands; any other error, or a zero return that
        // made no progress, ends the write with false.
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        skipTransferred(columns, first, size_t(w));
    }
    return true;
}

// The low byte comes first, so bytes 0x2C 0x01 give 300.
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }

} // namespace

void BuildMapHeader(unsigned char* h, int mapWidth, int mapHeight) {
    std::memset(h, 0, kMapHeaderSize);
    h[0] = uint8_t(mapWidth & 0xFF);
    h[1] = uint8_t((mapWidth >> 8) & 0xFF);
    h[2] = uint8_t(mapHeight & 0xFF);
    h[3] = uint8_t((mapHeight >> 8) & 0xFF);
    // The title is stored after its length byte without a terminating null; the rest of the 52
    // bytes stays zero from the memset.
    const size_t len = sizeof(kMapTitle) - 1;
    h[4] = uint8_t(len);
    std::memcpy(h + 5, kMapTitle, len);
}

bool ReadMapHeader(const std::string& path, MapHeader& header) {
    UniqueFd fd;
    if (!OpenForReading(path, fd)) return false;
    unsigned char h[kMapHeaderSize] = {};
    size_t got = 0;
    // With fewer than 4 bytes there is no width and height to report.
    if (!ReadUpTo(fd.get(), h, kMapHeaderSize, got) || got < 4) return false;
    header.width = le16(h);
    header.height = le16(h + 2);
    // The length byte is capped at 15, so the title never reads past byte 19 of the header.
    const size_t len = h[4] > 15 ? 15 : h[4];
    header.title.assign(reinterpret_cast<const char*>(h + 5), len);
    return true;
}

FileResult CheckMapSize(int width, int height, const std::string& path) {
    if (width == 0 || height == 0)
        return FileResult::failure("The map header gives a size of " + std::to_string(width) +
                                   " x " + std::to_string(height) + ": " + path);
    if (width > kGridSize || height > kGridSize)
        return FileResult::failure("The map is " + std::to_string(width) + " x " +
                                   std::to_string(height) + "; at most " +
                                   std::to_string(kGridSize) + " x " + std::to_string(kGridSize) +
                                   " cells can be held: " + path);
    return FileResult::success();
}

FileResult LoadMapFile(const std::string& path, MapGrid& grid, int& mapWidth, int& mapHeight) {
    UniqueFd fd;
    if (FileResult opened = OpenForReading(path, fd); !opened) return opened;
    return ReadMapFrom(fd.get(), path, grid, mapWidth, mapHeight);
}

FileResult ReadMapFrom(int fd, const std::string& path, MapGrid& grid, int& mapWidth,
                       int& mapHeight) {
    // Bytes of the header beyond the end of a short file count as zero.
    unsigned char h[kMapHeaderSize] = {};
    size_t got = 0;
    if (!ReadUpTo(fd, h, kMapHeaderSize, got)) return FileResult::failure(SystemReason("Cannot read", path));
    const int width = le16(h);
    const int height = le16(h + 2);
    if (FileResult size = CheckMapSize(width, height, path); !size) return size;

    // The cells go to the side first: a read that fails halfway leaves the
    // map in memory as it was.
    const size_t columnBytes = size_t(height) * sizeof(MapCell);
    // The buffer is width times height times 12 bytes; since CheckMapSize bounded both sizes to
    // 1011, it holds at most a grid's worth of bytes.
    std::vector<unsigned char> cells(size_t(width) * columnBytes);
    if (!ReadUpTo(fd, cells.data(), cells.size(), got))
        return FileResult::failure(SystemReason("Cannot read", path));

    // The grid is changed only from this point on, after both reads succeeded, which is what keeps
    // a failed load from touching the map.
    grid.zeroUndo();
    grid.zeroColumnsFrom(width);
    mapWidth = width;
    mapHeight = height;
    // Whatever the file did not fill is empty: the rest of each column, the
    // columns beyond the map, and everything after a short file's end.
    for (int x = 0; x < width; ++x) {
        const size_t start = size_t(x) * columnBytes;
        // Here got counts only the cell bytes read. For example, with height 10 (120-byte columns)
        // and got 300, columns 0 and 1 are full, column 2 gets 60 bytes, and later columns get
        // none.
        const size_t filled = got > start ? std::min(columnBytes, got - start) : 0;
        auto* bytes = reinterpret_cast<unsigned char*>(grid.column(x));
        if (filled > 0) std::memcpy(bytes, cells.data() + start, filled);
        // Each column is cleared to its full 1011 cells, because rows past the new height may
        // still hold cells of an earlier, taller map.
        std::memset(bytes + filled, 0, kGridSize * sizeof(MapCell) - filled);
    }
    return FileResult::success();
}

void ConvertLibrary7Cell(MapCell& cell) {
    if (cell.objectLibrary != 7) return;
    // For example, library 7 with image field 5 becomes library 6 with image field 10004, and the
    // mark bit is kept.
    const int index = (cell.frontObject & kIndexMask) + 9999;
    if (index > kIndexMask) return;
    cell.objectLibrary = 6;
    cell.frontObject = uint16_t((cell.frontObject & kMarkBit) | index);
}

FileResult SaveMapFile(const std::string& path, MapGrid& grid, int mapWidth, int mapHeight) {
    if (mapWidth > kGridSize || mapHeight > kGridSize)
        return FileResult::failure("The map is larger than the grid of " +
                                   std::to_string(kGridSize) + " x " + std::to_string(kGridSize) +
                                   " cells");
    // Negative sizes queue no cells, while the header is still built from the sizes as given.
    const int columns = mapWidth > 0 ? mapWidth : 0;
    const int rows = mapHeight > 0 ? mapHeight : 0;

    return ReplaceFile(path, [&](int fd) {
        unsigned char h[kMapHeaderSize];
        BuildMapHeader(h, mapWidth, mapHeight);
        const size_t columnBytes = size_t(rows) * sizeof(MapCell);
        std::vector<iovec> parts;
        parts.reserve(size_t(columns) + 1);
        parts.push_back({h, kMapHeaderSize});
        for (int x = 0; x < columns; ++x) {
            MapCell* col = grid.column(x);
            // The renumbering happens in the grid before its bytes are queued, so after the save
            // the grid matches what was written.
            for (int y = 0; y < rows; ++y) ConvertLibrary7Cell(col[y]);
            // The iovecs point straight into the grid's columns instead of copying them; a row
            // count of 0 queues no empty buffers.
            if (columnBytes > 0) parts.push_back({col, columnBytes});
        }
        return writeColumns(fd, parts);
    });
}

void ConvertOldCells(MapGrid& grid, int mapWidth, int mapHeight) {
    // Both loops also stop at the grid size, so a size above 1011 cannot reach past the grid.
    for (int x = 0; x < mapWidth && x < kGridSize; ++x) {
        MapCell* col = grid.column(x);
        for (int y = 0; y < mapHeight && y < kGridSize; ++y) {
            col[y].objectLibrary = 0;
            col[y].frontObject &= kIndexMask;
        }
    }
}

} // namespace mapedit
