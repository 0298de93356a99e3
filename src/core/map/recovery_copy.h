#pragma once
// Recovery copies: what the editor writes now and then while the map has
// unsaved changes, so that a crash loses at most a minute of work.
//
// The copy is taken in two steps. On the window thread, RecoverySnapshot
// copies the map's columns in one block copy (a few milliseconds even for a
// 999 x 999 map). Another thread then writes the snapshot to its file through
// the replace-file helper, so a crash while writing leaves the previous copy
// whole.
//
// File layout (little-endian): the 16 bytes "mapedit recovery", the format
// version (4 bytes), the kind (4: 0 map, 1 segment window), width and height
// (4 each), the time of the copy in seconds since 1970 (8), three
// length-prefixed strings (4-byte length): the map's file name, the segment
// project's folder and the project's identifier; the project's
// columns, rows and the window's left column and top row (4 each); from
// version 2 on, the stamps of the window's nine segment files (column offset
// major; each the state (4), size (8), modification time in nanoseconds (8)
// and inode (8)); then width columns of height cells, column by column,
// 12 bytes a cell. Copies of version 1 still load, their stamps unknown.

#include "core/map/file_result.h"
#include "core/map/file_stamp.h"
#include "core/map/map_grid.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mapedit {

inline constexpr char kRecoveryExtension[] = ".mrec";
inline constexpr uint32_t kRecoveryVersion = 2; // what is written; 1 is still read
// Longest string a copy may hold; anything longer marks a damaged file.
inline constexpr uint32_t kRecoveryTextLimit = 4096;

enum class RecoveryKind : uint32_t { Map = 0, SegmentWindow = 1 };

// The segment files of a 3 x 3 window, [column offset * 3 + row offset].
inline constexpr int kRecoveryWindowFiles = 9;

// Where a segment window came from: enough to make it editable again.
struct SegmentWindowRef {
    std::string projectDir; // folder of the segment files, ending with a separator
    std::string ident;
    int32_t cols = 0;
    int32_t rows = 0;
    int32_t leftCol = 0; // the window's top-left segment
    int32_t topRow = 0;
    // The segment files as the window loaded (or last saved) them, so that
    // saving a restored window can tell which files changed since.
    std::array<FileStamp, kRecoveryWindowFiles> stamps{};
    bool operator==(const SegmentWindowRef&) const = default;
};

struct RecoveryInfo {
    RecoveryKind kind = RecoveryKind::Map;
    std::string fileName; // the map's file; empty for a map never saved
    SegmentWindowRef segment;
    int32_t width = 0;
    int32_t height = 0;
    int64_t savedAt = 0; // seconds since 1970, UTC
    bool operator==(const RecoveryInfo&) const = default;
};

// The map's cells at one moment. take() is the only work done on the window
// thread; the buffer is kept and reused, so after the first copy taking one
// touches no fresh memory.
class RecoverySnapshot {
public:
    // Copies the first info.width columns of the grid (each with all its
    // rows) in one block. Width and height are kept to 0..kGridSize.
    void take(const MapGrid& grid, const RecoveryInfo& info);
    const RecoveryInfo& info() const { return info_; }
    // Column x (x < info().width), kGridSize cells.
    const MapCell* column(int x) const { return cells_.get() + size_t(x) * kGridSize; }

private:
    std::unique_ptr<MapCell[]> cells_;
    size_t capacity_ = 0; // in cells
    RecoveryInfo info_;
};

// Writes the snapshot to `path`, replacing any earlier copy whole.
FileResult WriteRecoveryCopy(const std::string& path, const RecoverySnapshot& snapshot);

// Reads only the header. Fails on anything that is not a whole, readable
// copy (wrong tag or version, sizes out of range, a file of the wrong length).
FileResult ReadRecoveryInfo(const std::string& path, RecoveryInfo& info);

// Reads the whole copy into the grid: the grid and its undo copy are emptied
// and the cells placed. On failure the grid is left as it was.
FileResult LoadRecoveryCopy(const std::string& path, RecoveryInfo& info, MapGrid& grid);

struct RecoveryEntry {
    std::string path;
    uint64_t bytes = 0;
    bool readable = false;
    std::string problem; // why it is not readable
    RecoveryInfo info;
};

// The copies in `folder` (files ending in kRecoveryExtension), newest first;
// damaged ones are listed too (last), so that they can be discarded.
std::vector<RecoveryEntry> ListRecoveryCopies(const std::string& folder);

} // namespace mapedit
