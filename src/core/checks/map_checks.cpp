/*
 * Checks a map or segment file the way the editor would load it, and records findings in a
 * CheckReport. CheckMapFile reads the whole file and treats a ".sem" name as a segment. It then
 * lets a Checker read the header and cells into a column-major FileCells, noting refused headers,
 * short files and unread trailing content. Only if that read succeeds does checkCells look for
 * content past the editor's limits and for missing pictures, missing object libraries and
 * library-7 cells. The Checker caches each library's presence and file name by pointer.
 */
#include "core/checks/map_checks.h"

#include "core/map/file_io.h"
#include "core/map/map_file.h"
#include "core/map/map_grid.h"
#include "core/segments/segment_files.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>

namespace mapedit {
namespace {

// The cells as the editor's reader would place them, width x height, column
// by column; cells the file does not hold are zero.
struct FileCells {
    int width = 0;
    int height = 0;
    std::vector<MapCell> cells;
    // Column by column: cell (x, y) is at x * height + y, so with height 40, cell (2,3) is at
    // index 83.
    const MapCell& at(int x, int y) const { return cells[size_t(x) * size_t(height) + size_t(y)]; }
};

bool isSegmentName(const std::string& path) {
    // The extension test ignores case, so "A.SEM" counts as a segment; a name shorter than four
    // characters never does.
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".sem";
}

bool readWholeFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& error) {
    std::string read;
    // The comma expression stores the reason and then returns false.
    if (FileResult r = ReadWholeFile(path, read); !r) return error = r.reason, false;
    const auto* first = reinterpret_cast<const unsigned char*>(read.data());
    bytes.assign(first, first + read.size()); // one block copy, not a byte-by-byte conversion
    return true;
}

bool anyContent(const unsigned char* p, size_t n) {
    // True when any of the n bytes is non-zero; a run of zeros counts as empty.
    return std::any_of(p, p + n, [](unsigned char b) { return b != 0; });
}

bool hasPicture(ImageLibrary& library, int index) {
    // The index must be below both the image count and the offset count.
    return index >= 0 && index < library.imageCount() && size_t(index) < library.offsetCount();
}

bool libraryFilePresent(const ImageLibrary* library) {
    std::error_code ec;
    // A null library is never present, and an error while testing the file also gives false.
    return library && std::filesystem::is_regular_file(library->fileName(), ec);
}

std::string baseName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::string objectLibraryName(LibrarySet& libraries, int number) {
    // number * kObjectMultiplier is the first object number of that library. Without a library
    // there, the name is built from the number, so library 0 is named "objects1.orb".
    if (ImageLibrary* library = libraries.objectLibrary(number * kObjectMultiplier))
        return baseName(library->fileName());
    return "objects" + std::to_string(number + 1) + ".orb";
}

class Checker {
public:
    Checker(LibrarySet& libraries, CheckReport& report) : libs_(libraries), report_(report) {}

    void add(FindingKind kind, int x, int y, std::string message) {
        report_.findings.push_back({kind, x, y, std::move(message)});
    }

    // Reads the header and cells; false when the editor would load nothing.
    bool readMap(const std::vector<unsigned char>& bytes, FileCells& cells);
    bool readSegment(const std::vector<unsigned char>& bytes, FileCells& cells);
    void checkCells(const FileCells& cells, bool segment);

private:
    // The header's width and height (bytes missing from a short file count
    // as zero), noted in the report; returns them as "W x H".
    std::string readHeaderSize(const std::vector<unsigned char>& bytes, int& w, int& hgt);
    void checkLibrary7(const MapCell& c, int x, int y);
    void checkObject(const MapCell& c, int x, int y, bool segment);
    // Each looked up once per library and check: a map may hold a million
    // cells that name the same library.
    bool libraryPresent(const ImageLibrary* library);
    const std::string& libraryName(const ImageLibrary& library);

    LibrarySet& libs_;
    CheckReport& report_;
    // Presence keyed by library pointer; a null pointer is a valid key and caches false.
    std::map<const ImageLibrary*, bool> present_;
    std::map<const ImageLibrary*, std::string> names_;
};

bool Checker::libraryPresent(const ImageLibrary* library) {
    // try_emplace inserts only on the first lookup, so the file test runs once per library,
    // however many cells name it.
    auto [it, added] = present_.try_emplace(library, false);
    if (added) it->second = libraryFilePresent(library);
    return it->second;
}

const std::string& Checker::libraryName(const ImageLibrary& library) {
    auto [it, added] = names_.try_emplace(&library);
    if (added) it->second = baseName(library.fileName());
    return it->second;
}

std::string Checker::readHeaderSize(const std::vector<unsigned char>& bytes, int& w, int& hgt) {
    // The header buffer starts zeroed, so a file shorter than the header reads its missing bytes
    // as zero.
    unsigned char h[kMapHeaderSize] = {};
    if (!bytes.empty()) std::memcpy(h, bytes.data(), std::min(bytes.size(), kMapHeaderSize)); // an empty file has no data
    // Little-endian 16-bit values: header bytes E8 03 give a width of 0xE8 | 0x03 << 8 = 1000.
    w = h[0] | h[1] << 8, hgt = h[2] | h[3] << 8;
    // The report keeps the size even when the map is then refused.
    report_.width = w, report_.height = hgt;
    return std::to_string(w) + " x " + std::to_string(hgt);
}

bool Checker::readMap(const std::vector<unsigned char>& bytes, FileCells& cells) {
    int w = 0, hgt = 0;
    const std::string size = readHeaderSize(bytes, w, hgt);
    // A zero width or height refuses the whole map, and no cells are checked.
    if (w == 0 || hgt == 0) {
        add(FindingKind::RefusedHeader, -1, -1, "the header gives a size of " + size + "; the editor refuses the map");
        return false;
    }
    if (w > kGridSize || hgt > kGridSize) {
        add(FindingKind::RefusedHeader, -1, -1,
            "the header gives a size of " + size + "; the editor holds at most 1011 x 1011 cells and refuses the map");
        return false;
    }
    cells.width = w, cells.height = hgt;
    // Size in bytes as size_t, so the largest allowed grid cannot overflow an int product.
    const size_t cellBytes = size_t(w) * size_t(hgt) * sizeof(MapCell);
    // Bytes after the header; 0 when the file is no longer than the header.
    const size_t present = bytes.size() > kMapHeaderSize ? bytes.size() - kMapHeaderSize : 0;
    // The cells start zero-filled, so any cell the file does not reach reads as empty.
    cells.cells.assign(size_t(w) * size_t(hgt), MapCell{});
    std::memcpy(cells.cells.data(), bytes.data() + std::min(bytes.size(), kMapHeaderSize),
                std::min(present, cellBytes));
    // The count in the message is whole cells: present / sizeof(MapCell), rounded down.
    if (present < cellBytes)
        add(FindingKind::ShortFile, -1, -1,
            "the file ends after " + std::to_string(present / sizeof(MapCell)) + " of " +
                std::to_string(size_t(w) * size_t(hgt)) + " cells; the rest loads empty");
    // Only non-zero bytes past the cells are reported; trailing zeros pass silently.
    if (present > cellBytes && anyContent(bytes.data() + kMapHeaderSize + cellBytes, present - cellBytes))
        add(FindingKind::ContentBeyondMap, -1, -1,
            std::to_string(present - cellBytes) + " bytes after the " + size +
                " cells hold content the editor never reads");
    return true;
}

bool Checker::readSegment(const std::vector<unsigned char>& bytes, FileCells& cells) {
    int w = 0, hgt = 0;
    const std::string size = readHeaderSize(bytes, w, hgt);
    if (w == 0 || hgt == 0) {
        add(FindingKind::RefusedHeader, -1, -1, "the header gives a size of " + size + "; the segment loads empty");
        return false;
    }
    // A size other than kSegmentCells square is only noted; the read continues.
    if (w != kSegmentCells || hgt != kSegmentCells)
        add(FindingKind::SegmentSize, -1, -1,
            "the header gives a size of " + size + "; the editor reads " +
                std::to_string(std::min(w, kSegmentCells)) + " columns of 40 cells");
    // A segment is always kSegmentCells square in memory, whatever the header says.
    cells.width = cells.height = kSegmentCells;
    cells.cells.assign(size_t(kSegmentCells) * kSegmentCells, MapCell{});
    // A wider header is capped at kSegmentCells columns. A narrower one, say w = 20, fills only
    // the first 20 columns and leaves the rest zero.
    const int columns = std::min(w, kSegmentCells);
    // Bytes past kSegmentFileSize are never read into cells.
    const size_t read = std::min(bytes.size(), kSegmentFileSize);
    // The header plus the columns actually read, each kSegmentCells cells long.
    const size_t wanted = kMapHeaderSize + size_t(columns) * kSegmentCells * sizeof(MapCell);
    if (read > kMapHeaderSize)
        std::memcpy(cells.cells.data(), bytes.data() + kMapHeaderSize, std::min(read, wanted) - kMapHeaderSize);
    if (read < wanted)
        add(FindingKind::ShortFile, -1, -1,
            "the file ends after " + std::to_string((read > kMapHeaderSize ? read - kMapHeaderSize : 0) / sizeof(MapCell)) +
                " of " + std::to_string(columns * kSegmentCells) + " cells; the rest loads empty");
    // Tested against the full file size, so content past kSegmentFileSize is also reported.
    if (bytes.size() > wanted && anyContent(bytes.data() + wanted, bytes.size() - wanted))
        add(FindingKind::ContentBeyondMap, -1, -1,
            std::to_string(bytes.size() - wanted) + " bytes after the segment's " + std::to_string(columns) +
                " columns hold content the editor never reads");
    return true;
}

// What the map's save does to a cell of library 7, in its own words.
void Checker::checkLibrary7(const MapCell& c, int x, int y) {
    // The conversion runs on a copy, only to see what a save would write.
    MapCell saved = c;
    ConvertLibrary7Cell(saved);
    // Object indices are stored plus one, so a masked value of 0 gives -1, meaning no object.
    const int before = (c.frontObject & kIndexMask) - 1, after = (saved.frontObject & kIndexMask) - 1;
    std::string what;
    // Three outcomes: the cell stays in library 7, an empty cell gains an object in library 6, or
    // the object moves to library 6.
    if (saved.objectLibrary == 7)
        what = "object " + std::to_string(before) + " of library 7 stays in library 7 when the map is saved (" +
               std::to_string(before) + " + 9999 is beyond the largest picture number, " +
               std::to_string(kIndexMask - 1) + ")";
    else if (before < 0)
        what = "library 7 without an object becomes object " + std::to_string(after) +
               " of library 6 when the map is saved";
    else
        what = "object " + std::to_string(before) + " of library 7 becomes object " + std::to_string(after) +
               " of library 6 when the map is saved";
    add(FindingKind::Library7Object, x, y, what);
}

void Checker::checkObject(const MapCell& c, int x, int y, bool segment) {
    // The library-7 save check applies to maps only, never to segments.
    if (c.objectLibrary == 7 && !segment) checkLibrary7(c, x, y);
    // Without an object index nothing is drawn, whatever the library byte
    // holds: the eraser clears the index and leaves the library.
    if ((c.frontObject & kIndexMask) == 0) return;
    // Library and index combine into one object number. Library 2 with a masked index of 6 gives n
    // = 2 * kObjectMultiplier + 5, number 2, index 5.
    const int n = int(c.objectLibrary) * kObjectMultiplier + (c.frontObject & kIndexMask) - 1;
    const int number = n / kObjectMultiplier, index = n % kObjectMultiplier;
    ImageLibrary* library = libs_.objectLibrary(n);
    // A missing library is reported for each cell that names it, and that cell's picture check is
    // skipped.
    if (!libraryPresent(library)) {
        add(FindingKind::MissingObjectLibrary, x, y,
            "object library " + std::to_string(number) + " (" + objectLibraryName(libs_, number) + ") is not present");
        return;
    }
    if (!hasPicture(*library, index))
        add(FindingKind::MissingObjectPicture, x, y,
            "object picture " + std::to_string(index) + " is not in " + libraryName(*library));
}

void Checker::checkCells(const FileCells& cells, bool segment) {
    // Cells beyond row and column 998 of a map are never drawn or edited.
    const int w = segment ? cells.width : std::min(cells.width, kMapLimit);
    const int h = segment ? cells.height : std::min(cells.height, kMapLimit);
    // Every stored cell is visited here, and any cell outside the clamped w x h with content is
    // reported.
    for (int x = 0; x < cells.width; ++x)
        for (int y = 0; y < cells.height; ++y)
            if ((x >= w || y >= h) && anyContent(reinterpret_cast<const unsigned char*>(&cells.at(x, y)), 12))
                add(FindingKind::ContentBeyondMap, x, y, "the cell lies beyond the editor's 999 x 999 map");
    ImageLibrary& tiles = libs_.tiles();
    ImageLibrary& small = libs_.smallTiles();
    // Rows outer and columns inner, so these findings come out row by row.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const MapCell& c = cells.at(x, y);
            // Big tiles are drawn from the even cells only; what the other
            // three cells of a block hold is never drawn, and the editor's
            // own Block tool writes the even cell alone.
            const int back = (c.backTile & kIndexMask) - 1;
            // Only cells with both coordinates even are checked for a background picture.
            if (x % 2 == 0 && y % 2 == 0 && back >= 0 && !hasPicture(tiles, back))
                add(FindingKind::MissingBackPicture, x, y,
                    "background picture " + std::to_string(back) + " is not in " + libraryName(tiles));
            // The middle tile is used unmasked; a value of 0 means no tile.
            const int middle = int(c.middleTile) - 1;
            if (middle >= 0 && !hasPicture(small, middle))
                add(FindingKind::MissingMiddlePicture, x, y,
                    "middle tile picture " + std::to_string(middle) + " is not in " + libraryName(small));
            checkObject(c, x, y, segment);
        }
}

} // namespace

const char* FindingKindName(FindingKind kind) {
    // Maps each kind to the name used for it; a value outside the enum gives "unknown".
    switch (kind) {
    case FindingKind::RefusedHeader: return "refused-header";
    case FindingKind::SegmentSize: return "segment-size";
    case FindingKind::ShortFile: return "short-file";
    case FindingKind::ContentBeyondMap: return "content-beyond-map";
    case FindingKind::MissingBackPicture: return "missing-background-picture";
    case FindingKind::MissingMiddlePicture: return "missing-middle-picture";
    case FindingKind::MissingObjectPicture: return "missing-object-picture";
    case FindingKind::MissingObjectLibrary: return "missing-object-library";
    case FindingKind::Library7Object: return "library-7-object";
    }
    return "unknown";
}

bool CheckMapFile(const std::string& path, LibrarySet& libraries, CheckReport& report, std::string& error) {
    std::vector<unsigned char> bytes;
    // On a read failure the report is left untouched and the reason goes to error.
    if (!readWholeFile(path, bytes, error)) return false;
    // The report is cleared only after the file was read.
    report = {};
    report.file = path;
    report.segment = isSegmentName(path);
    Checker checker(libraries, report);
    FileCells cells;
    const bool loaded = report.segment ? checker.readSegment(bytes, cells) : checker.readMap(bytes, cells);
    // A refused header leaves the report with its header finding and no cell findings.
    if (loaded) checker.checkCells(cells, report.segment);
    // True whenever the file was read, whatever the findings; they live in the report.
    return true;
}

} // namespace mapedit
