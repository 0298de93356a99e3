/*
 * Reads a .map file in one forward pass, without ever holding the whole file. open reads the
 * header and compares the file's size with what the header promises; readColumns then takes
 * consecutive blocks of columns, and readRest takes whatever follows. ended_ records a read that
 * came up short, so later calls fill with empty cells or stop rather than read again.
 */
#include "core/segments/map_cells_stream.h"

#include "core/map/map_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace mapedit {

FileResult MapCellsStream::open(const std::string& path) {
    path_ = path;
    ended_ = false;
    if (FileResult opened = OpenForReading(path, fd_); !opened) return opened;
    unsigned char header[kMapHeaderSize] = {};
    size_t got = 0;
    if (!ReadUpTo(fd_.get(), header, sizeof header, got)) return FileResult::failure(SystemReason("Cannot read", path));
    header_.assign(reinterpret_cast<const char*>(header), sizeof header);
    // The width and height are little-endian 16-bit values; header bytes past the end of a short
    // file are read as zero.
    width_ = header[0] | header[1] << 8;
    height_ = header[2] | header[3] << 8;
    if (FileResult size = CheckMapSize(width_, height_, path); !size) return size;
    struct stat st {};
    if (::fstat(fd_.get(), &st) != 0) return FileResult::failure(SystemReason("Cannot read", path));
    const size_t cellBytes = size_t(width_) * size_t(height_) * sizeof(MapCell);
    const size_t fileBytes = size_t(std::max<off_t>(st.st_size, 0));
    // held is the number of cell bytes the file actually has, capped at what the header promises.
    // For example, a 10 x 10 map promises 1200 bytes, so a file with 948 bytes after its header
    // lacks 252.
    const size_t held = fileBytes > kMapHeaderSize ? std::min(fileBytes - kMapHeaderSize, cellBytes) : 0;
    missing_ = cellBytes - held;
    // If even the header came up short, no cell bytes follow and readColumns gives only empty
    // cells.
    ended_ = got < sizeof header;
    return FileResult::success();
}

FileResult MapCellsStream::readColumns(int count, MapCell* out) {
    const size_t bytes = size_t(count) * size_t(height_) * sizeof(MapCell);
    size_t got = 0;
    if (bytes == 0) return FileResult::success();
    if (!ended_) {
        if (!ReadUpTo(fd_.get(), out, bytes, got)) return FileResult::failure(SystemReason("Cannot read", path_));
        ended_ = got < bytes;
    }
    // Cells past the end of the file are zeroed, both after a short read and once ended_ is set.
    if (got < bytes) std::memset(reinterpret_cast<char*>(out) + got, 0, bytes - got);
    return FileResult::success();
}

FileResult MapCellsStream::readRest(std::string& out) {
    out.clear();
    char chunk[65536];
    while (!ended_) {
        size_t got = 0;
        if (!ReadUpTo(fd_.get(), chunk, sizeof chunk, got)) return FileResult::failure(SystemReason("Cannot read", path_));
        out.append(chunk, got);
        // A chunk that comes back short ends the loop.
        ended_ = got < sizeof chunk;
    }
    return FileResult::success();
}

} // namespace mapedit
