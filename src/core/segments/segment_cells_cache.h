#pragma once
// Cells of segment files as the threads that draw a whole world read them:
// one read shared by every picture that needs the segment, a bounded number
// of segments kept (the least recently used dropped), each with the stamp of
// the file it was read from, so that a file that changed is read again.

#include "core/map/file_stamp.h"
#include "core/map/map_cell.h"

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace mapedit {

struct SegmentCellsRead {
    FileStamp stamp; // of the file read (Missing: there was none)
    // 40 x 40 cells column by column, cells the file does not hold zero;
    // empty when it holds none (or could not be read).
    std::vector<MapCell> cells;
    bool readable = true;
    std::string reason; // why not

    // The cell at (x, y) of the segment, null when it holds nothing.
    const MapCell* at(int x, int y) const {
        if (cells.empty() || x < 0 || y < 0 || x >= kSide || y >= kSide) return nullptr;
        return &cells[size_t(x) * kSide + size_t(y)];
    }
    static constexpr int kSide = 40; // cells a side of a segment
};

class SegmentCellsCache {
public:
    explicit SegmentCellsCache(size_t capacity) : capacity_(capacity) {}

    // The cells of segment `index` in file `path`. When a read of a file with
    // stamp `seen` (the caller's last look at it) is kept, it is given again
    // without reading. An empty path reads as a missing file. Any thread.
    std::shared_ptr<const SegmentCellsRead> get(int index, const std::string& path, const FileStamp& seen);
    // Forgets every read.
    void clear();

    size_t readCount() const; // files read so far

private:
    using Entry = std::pair<int, std::shared_ptr<const SegmentCellsRead>>;
    mutable std::mutex mutex_;
    size_t capacity_;
    std::list<Entry> order_; // most recently used first
    std::unordered_map<int, std::list<Entry>::iterator> byIndex_;
    size_t reads_ = 0;
};

} // namespace mapedit
