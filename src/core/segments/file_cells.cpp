/*
 * Reads a .map or .sem file into a FileCells and writes one back, for jobs that work on files
 * outside the editor. A map goes through MapCellsStream in a fixed order: open (header and size),
 * one readColumns call for every column, then readRest for the trailer. A segment goes through
 * ReadSegmentFile and always comes out as a 40 x 40 block with a freshly built header. Both
 * readers fill `out` only after every step has succeeded, so a refused file leaves the caller's
 * cells as they were.
 */
#include "core/segments/file_cells.h"

#include "core/map/file_io.h"
#include "core/map/map_file.h"
#include "core/segments/map_cells_stream.h"
#include "core/segments/segment_files.h"
#include "core/util/text_utils.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

namespace mapedit {
namespace {

FileResult readMap(const std::string& path, FileCells& out) {
    // The cells are read straight into their place: the file is never held
    // twice (merge reads three maps of up to 12 MB each).
    MapCellsStream stream;
    // The stream refuses a missing file, an unreadable one, or a header size beyond the map limits
    // before any cells are allocated.
    if (FileResult opened = stream.open(path); !opened) return opened;
    FileCells read;
    read.kind = CellFileKind::Map;
    read.width = stream.width();
    read.height = stream.height();
    read.header = stream.header();
    read.missingBytes = stream.missingBytes();
    read.cells.resize(size_t(read.width) * size_t(read.height));
    // All columns are read in one call; the stream fills whatever lies past the end of the file
    // with empty cells, so the vector is always complete.
    if (FileResult cells = stream.readColumns(read.width, read.cells.data()); !cells) return cells;
    if (FileResult rest = stream.readRest(read.trailer); !rest) return rest;
    // The result is moved into `out` only here, so a failure at any earlier step leaves `out`
    // untouched.
    out = std::move(read);
    return FileResult::success();
}

FileResult readSegment(const std::string& path, FileCells& out) {
    // A missing segment is an empty one to the editor, but a file named on
    // the command line that is not there is a mistake.
    UniqueFd fd;
    // ReadSegmentFile treats a missing file as an empty segment, so the file is opened first just
    // to refuse one that is not there; it is closed again straight away.
    if (FileResult opened = OpenForReading(path, fd); !opened) return opened;
    fd.reset();
    SegmentCells segment;
    if (FileResult read = ReadSegmentFile(path, segment); !read) return read;
    MapHeader header;
    ReadMapHeader(path, header);
    out.kind = CellFileKind::Segment;
    out.width = out.height = kSegmentCells;
    // The cells start out empty, so cells the file does not hold stay empty after the copy.
    out.cells.assign(size_t(kSegmentCells) * kSegmentCells, MapCell{});
    out.trailer.clear();
    // ReadSegmentFile keeps at most 40 columns of 480 bytes, so the copy always fits the 1600
    // cells.
    if (!segment.bytes.empty())
        std::memcpy(static_cast<void*>(out.cells.data()), segment.bytes.data(), segment.bytes.size());
    out.header.assign(kMapHeaderSize, '\0');
    BuildMapHeader(reinterpret_cast<unsigned char*>(out.header.data()), kSegmentCells, kSegmentCells);
    // The promise is worked out from the header's width alone, capped at 40 columns of 40 cells.
    // For example, width 30 promises 30 x 480 = 14400 bytes, so a file that holds 10000 cell bytes
    // lacks 4400.
    const size_t promised = header.width == 0 || header.height == 0
                                ? 0
                                : size_t(std::min<int>(header.width, kSegmentCells)) * kSegmentCells * sizeof(MapCell);
    out.missingBytes = promised > segment.bytes.size() ? promised - segment.bytes.size() : 0;
    return FileResult::success();
}

} // namespace

FileCells EmptySegment() {
    FileCells out;
    out.kind = CellFileKind::Segment;
    out.width = out.height = kSegmentCells;
    out.cells.assign(size_t(kSegmentCells) * kSegmentCells, MapCell{});
    out.header.assign(kMapHeaderSize, '\0');
    BuildMapHeader(reinterpret_cast<unsigned char*>(out.header.data()), kSegmentCells, kSegmentCells);
    return out;
}

CellFileKind CellFileKindOf(const std::string& path) {
    return LowerExtension(path) == ".sem" ? CellFileKind::Segment : CellFileKind::Map;
}

void FileCells::resize(int w, int h) {
    // Columns are copied one at a time because the column stride is the height, which changes. For
    // example, going from 3 x 4 to 2 x 6 copies 4 cells of columns 0 and 1 to offsets 0 and 6.
    std::vector<MapCell> next(size_t(w) * size_t(h), MapCell{});
    for (int x = 0; x < std::min(w, width); ++x)
        std::memcpy(static_cast<void*>(&next[size_t(x) * size_t(h)]), &at(x, 0),
                    size_t(std::min(h, height)) * sizeof(MapCell));
    // width and height are updated only after the copy, because at() still has to index the old
    // cells with the old height.
    cells = std::move(next);
    width = w;
    height = h;
}

FileResult ReadFileCells(const std::string& path, CellFileKind kind, FileCells& out) {
    return kind == CellFileKind::Segment ? readSegment(path, out) : readMap(path, out);
}

FileResult ReadFileCells(const std::string& path, FileCells& out) {
    return ReadFileCells(path, CellFileKindOf(path), out);
}

std::string ShortFileWarning(const std::string& path, const FileCells& cells) {
    return ShortFileWarning(path, cells.missingBytes);
}

std::string ShortFileWarning(const std::string& path, size_t missingBytes) {
    return path + " is shorter than its header promises (" + std::to_string(missingBytes) +
           " bytes missing); the missing cells count as empty";
}

FileResult WriteFileCells(const std::string& path, const FileCells& cells) {
    std::string bytes = cells.header;
    // A header read from a short file, or an empty one, is padded with zeros to the full 52 bytes.
    bytes.resize(kMapHeaderSize, '\0');
    if (cells.kind == CellFileKind::Segment) {
        BuildMapHeader(reinterpret_cast<unsigned char*>(bytes.data()), kSegmentCells, kSegmentCells);
    } else {
        // The size goes into bytes 0 to 3 as little-endian 16-bit values, so width 1011 (0x3F3) is
        // written as F3 03; every other header byte is kept as it was read.
        bytes[0] = char(cells.width & 0xFF);
        bytes[1] = char((cells.width >> 8) & 0xFF);
        bytes[2] = char(cells.height & 0xFF);
        bytes[3] = char((cells.height >> 8) & 0xFF);
    }
    bytes.append(reinterpret_cast<const char*>(cells.cells.data()), cells.cells.size() * sizeof(MapCell));
    // Segments never carry a trailer; a map gets back the bytes that followed its cells when it
    // was read.
    if (cells.kind == CellFileKind::Map) bytes += cells.trailer;
    return ReplaceFile(path, bytes.data(), bytes.size());
}

} // namespace mapedit
