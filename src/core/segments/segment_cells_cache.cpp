/*
 * A least-recently-used cache of segment reads, keyed by segment index and safe to use from any
 * thread. order_ holds the entries with the most recently used first, and byIndex_ points each
 * index at its list node. A lookup hits only when the caller's stamp matches the stamp the read
 * was made with. On a miss the file is read outside the lock, then the entry is replaced and
 * entries beyond capacity are dropped from the back. Callers hold shared pointers, so a dropped
 * read stays valid for them.
 */
#include "core/segments/segment_cells_cache.h"

#include "core/segments/segment_files.h"

#include <algorithm>
#include <cstring>

namespace mapedit {

static_assert(SegmentCellsRead::kSide == kSegmentCells);

namespace {

std::shared_ptr<const SegmentCellsRead> readSegment(const std::string& path) {
    auto read = std::make_shared<SegmentCellsRead>();
    if (path.empty()) {
        read->stamp.state = FileStamp::State::Missing;
        return read;
    }
    SegmentCells segment;
    const FileResult result = ReadSegmentFile(path, segment);
    read->stamp = segment.stamp;
    // A failed read gets the file's current stamp, so the same unchanged file is not read again
    // and again.
    if (!result) {
        // The file as the folder shows it, so that it counts as read until
        // it changes (and is not tried again and again).
        read->stamp = StampOfFile(path);
        read->readable = false;
        read->reason = result.reason;
        return read;
    }
    // A segment with no cell bytes keeps cells empty, so at() returns null for every cell.
    if (segment.bytes.empty()) return read;
    read->cells.assign(size_t(kSegmentCells) * kSegmentCells, MapCell{});
    std::memcpy(static_cast<void*>(read->cells.data()), segment.bytes.data(),
                std::min(segment.bytes.size(), read->cells.size() * sizeof(MapCell)));
    return read;
}

} // namespace

std::shared_ptr<const SegmentCellsRead> SegmentCellsCache::get(int index, const std::string& path,
                                                               const FileStamp& seen) {
    {
        std::lock_guard lock(mutex_);
        if (auto it = byIndex_.find(index); it != byIndex_.end()) {
            const FileStamp& kept = it->second->second->stamp;
            // An Unknown stamp never matches, so the file is always read again.
            if (seen.state != FileStamp::State::Unknown && kept == seen) {
                // splice moves the node to the front without invalidating the iterator byIndex_
                // holds.
                order_.splice(order_.begin(), order_, it->second);
                return it->second->second;
            }
        }
    }
    // Read outside the lock: other threads go on meanwhile.
    std::shared_ptr<const SegmentCellsRead> read = readSegment(path);
    std::lock_guard lock(mutex_);
    // reads_ counts every read, including failed ones and empty paths.
    ++reads_;
    // Two threads that miss on the same index both read it; the later insertion replaces the
    // earlier.
    if (auto it = byIndex_.find(index); it != byIndex_.end()) {
        order_.erase(it->second);
        byIndex_.erase(it);
    }
    order_.emplace_front(index, read);
    byIndex_[index] = order_.begin();
    // With capacity 0 the new entry is dropped at once but still returned.
    while (order_.size() > capacity_) {
        byIndex_.erase(order_.back().first);
        order_.pop_back();
    }
    return read;
}

void SegmentCellsCache::clear() {
    std::lock_guard lock(mutex_);
    order_.clear();
    byIndex_.clear();
}

size_t SegmentCellsCache::readCount() const {
    std::lock_guard lock(mutex_);
    return reads_;
}

} // namespace mapedit
