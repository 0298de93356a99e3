#include "core/session/edit_history.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <iterator>
#include <memory>

namespace mapedit {
namespace {

const MapCell* columnOf(const MapCell* cells, int x) { return cells + size_t(x) * kGridSize; }
MapCell* columnOf(MapCell* cells, int x) { return cells + size_t(x) * kGridSize; }

bool sameCell(const MapCell& a, const MapCell& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

const MapCell* emptyColumn() {
    static const std::vector<MapCell> empty(kGridSize);
    return empty.data();
}

// Appends the runs of cells where `now` differs from `was` (one column).
void collectRuns(int x, const MapCell* now, const MapCell* was, EditHistory::Entry& entry) {
    for (int y = 0; y < kGridSize;) {
        if (sameCell(now[y], was[y])) {
            ++y;
            continue;
        }
        const int start = y;
        while (y < kGridSize && !sameCell(now[y], was[y])) ++y;
        entry.runs.push_back({uint16_t(x), uint16_t(start), uint16_t(y - start)});
        entry.before.insert(entry.before.end(), was + start, was + y);
    }
}

} // namespace

size_t EditHistory::Entry::bytes() const {
    return sizeof(Entry) + runs.capacity() * sizeof(Run) + before.capacity() * sizeof(MapCell) +
           (whole ? size_t(wholeColumnsUsed) * kColumnBytes : 0) + note.tool.capacity();
}

size_t EditHistory::Entry::cells() const {
    size_t n = 0;
    for (const Run& run : runs) n += run.length;
    return n;
}

std::vector<uint16_t> EditHistory::Entry::columns() const {
    std::vector<uint16_t> out;
    for (const Run& run : runs)
        if (out.empty() || out.back() != run.col) out.push_back(run.col);
    return out;
}

EditHistory::EditHistory() : mirror_(AllocateSharedCells()) {}

SharedCells EditHistory::freeGrid(int& clean) {
    if (spare_ && spare_.use_count() == 1) {
        clean = spareCols_;
        spareCols_ = 0;
        return std::move(spare_);
    }
    spare_.reset();
    clean = 0;
    return AllocateSharedCells();
}

MapCell* EditHistory::mirrorColumn(int x) {
    if (mirror_.use_count() > 1) {
        // Lent as the undo copy, which must stay as it was.
        int clean = 0;
        SharedCells own = freeGrid(clean);
        std::copy_n(mirror_.get(), size_t(mirrorCols_) * kGridSize, own.get());
        if (clean > mirrorCols_)
            std::fill(own.get() + size_t(mirrorCols_) * kGridSize, own.get() + size_t(clean) * kGridSize, MapCell{});
        mirror_ = std::move(own);
    }
    mirrorCols_ = std::max(mirrorCols_, x + 1); // columns beyond were empty
    return columnOf(mirror_.get(), x);
}

const MapCell* EditHistory::mirrorColumnOrEmpty(int x) const {
    return x < mirrorCols_ ? columnOf(mirror_.get(), x) : emptyColumn();
}

bool EditHistory::sameColumns(const MapCell* cells, int from, int to) const {
    for (int x = std::max(from, 0); x < std::min(to, kGridSize); ++x)
        if (std::memcmp(columnOf(cells, x), mirrorColumnOrEmpty(x), kColumnBytes) != 0) return false;
    return true;
}

void EditHistory::reset(const MapCell* cells, EditNote start, int used, MapSize size) {
    used = std::clamp(used, 0, kGridSize);
    // A new copy, so a small map after a big one does not keep the big
    // one's memory.
    mirror_ = AllocateSharedCells();
    std::copy_n(cells, size_t(used) * kGridSize, mirror_.get());
    mirrorCols_ = used;
    spare_.reset();
    spareCols_ = 0;
    entries_.clear();
    bytesUsed_ = 0;
    baseSerial_ = kStartSerial;
    baseNote_ = std::move(start);
    size_ = size;
    ++generation_;
    notify();
}

bool EditHistory::record(const MapCell* cells, EditNote note, int from, int to, bool always) {
    return record(cells, std::move(note), Change{from, to, always, false, std::nullopt});
}

bool EditHistory::record(const MapCell* cells, EditNote note, const Change& change) {
    const int from = std::clamp(change.from, 0, kGridSize);
    const int to = std::clamp(change.to, from, kGridSize);
    Entry entry;
    entry.sizeBefore = size_;
    // Room for every cell of the columns the edit may have touched, taken
    // once: a large entry (a paste over the whole map) is then written in
    // place instead of being moved each time it grows; pages it never uses
    // are never touched.
    entry.before.reserve(size_t(to - from) * kGridSize);
    for (int x = from; x < to; ++x) {
        const MapCell* now = columnOf(cells, x);
        const MapCell* was = mirrorColumnOrEmpty(x);
        if (std::memcmp(now, was, kColumnBytes) == 0) continue;
        const size_t first = entry.runs.size();
        collectRuns(x, now, was, entry);
        MapCell* mirrored = mirrorColumn(x);
        for (size_t r = first; r < entry.runs.size(); ++r) {
            const Run& run = entry.runs[r];
            std::copy_n(now + run.row, run.length, mirrored + run.row);
        }
    }
    const bool resized = change.size && *change.size != size_;
    if (change.size) size_ = *change.size;
    if (entry.runs.empty() && !resized && !change.always) return false;

    if (change.mergeIntoNewest && !entries_.empty()) {
        mergeIntoNewest(entry);
        dropOverBudget();
        notify();
        return true;
    }
    entry.runs.shrink_to_fit();
    // A small edit gives back the room it did not use; a nearly full entry
    // keeps its few spare cells rather than being copied once more.
    if (entry.before.capacity() - entry.before.size() > entry.before.size() / 8) entry.before.shrink_to_fit();
    push(std::move(entry), std::move(note));
    return true;
}

void EditHistory::push(Entry&& entry, EditNote note) {
    entry.serial = nextSerial_++;
    entry.note = std::move(note);
    bytesUsed_ += entry.bytes();
    entries_.push_back(std::move(entry));
    dropOverBudget();
    notify();
}

bool EditHistory::recordRuns(const MapCell* cells, EditNote note, std::vector<Run> runs, MapSize size) {
    Entry entry;
    entry.sizeBefore = size_;
    const bool resized = size != size_;
    size_ = size;
    if (runs.empty() && !resized) return false;
    size_t changed = 0;
    for (const Run& run : runs) changed += run.length;
    const int columns = std::max(mirrorCols_, runs.empty() ? 0 : runs.back().col + 1);
    // Most of the copy changes, or it is lent as the undo copy: the copy
    // itself is the state before, and the grid is copied into the room a
    // dropped entry left.
    if (columns > 0 && (changed * 2 >= size_t(columns) * kGridSize || mirror_.use_count() > 1)) {
        entry.whole = std::move(mirror_);
        entry.wholeColumnsUsed = columns;
        int clean = 0;
        mirror_ = freeGrid(clean);
        std::copy_n(cells, size_t(columns) * kGridSize, mirror_.get());
        if (clean > columns)
            std::fill(mirror_.get() + size_t(columns) * kGridSize, mirror_.get() + size_t(clean) * kGridSize, MapCell{});
        mirrorCols_ = columns;
    } else {
        entry.before.reserve(changed);
        for (const Run& run : runs) {
            MapCell* mirrored = mirrorColumn(run.col);
            entry.before.insert(entry.before.end(), mirrored + run.row, mirrored + run.row + run.length);
            std::copy_n(columnOf(cells, run.col) + run.row, run.length, mirrored + run.row);
        }
    }
    entry.runs = std::move(runs);
    push(std::move(entry), std::move(note));
    return true;
}

void EditHistory::release(Entry&& entry) {
    // Still the undo copy: the grid lets it go at its next snapshot.
    if (!entry.whole || entry.whole.use_count() > 1) return;
    if (!spare_ || spare_.use_count() > 1) {
        spare_ = std::move(entry.whole);
        spareCols_ = entry.wholeColumnsUsed;
    }
    entry.whole.reset();
}

// The columns the step changed are built again as they were before the
// newest entry (the step's cells written back, then the entry's) and
// compared with the grid now; the entry's other columns stay as they are.
void EditHistory::mergeIntoNewest(const Entry& step) {
    Entry& into = entries_.back();
    const size_t intoBytes = into.bytes();
    if (into.whole) {
        // The runs' cells one after another, as a merge reads them.
        std::vector<MapCell> flat;
        flat.reserve(into.cells());
        size_t offset = 0;
        for (const Run& run : into.runs) {
            const MapCell* before = into.beforeOf(run, offset);
            flat.insert(flat.end(), before, before + run.length);
            offset += run.length;
        }
        release(std::move(into));
        into.whole.reset();
        into.before = std::move(flat);
    }
    Entry merged;
    merged.serial = into.serial;
    merged.note = std::move(into.note);
    merged.sizeBefore = into.sizeBefore;
    std::vector<MapCell> was(kGridSize);
    size_t i = 0, j = 0;
    const MapCell* intoBefore = into.before.data();
    const MapCell* stepBefore = step.before.data();
    // Writes the runs of column x starting at runs[k] into `was`.
    auto writeBack = [&was](const std::vector<Run>& runs, size_t& k, const MapCell*& before, int x) {
        for (; k < runs.size() && runs[k].col == x; ++k) {
            std::copy_n(before, runs[k].length, was.data() + runs[k].row);
            before += runs[k].length;
        }
    };
    while (i < into.runs.size() || j < step.runs.size()) {
        const int xi = i < into.runs.size() ? into.runs[i].col : kGridSize;
        const int xj = j < step.runs.size() ? step.runs[j].col : kGridSize;
        if (xi < xj) {
            for (; i < into.runs.size() && into.runs[i].col == xi; ++i) {
                merged.runs.push_back(into.runs[i]);
                merged.before.insert(merged.before.end(), intoBefore, intoBefore + into.runs[i].length);
                intoBefore += into.runs[i].length;
            }
            continue;
        }
        const int x = xj;
        const MapCell* now = mirrorColumnOrEmpty(x);
        std::copy_n(now, kGridSize, was.data());
        writeBack(step.runs, j, stepBefore, x);
        if (xi == x) writeBack(into.runs, i, intoBefore, x);
        collectRuns(x, now, was.data(), merged);
    }
    merged.runs.shrink_to_fit();
    merged.before.shrink_to_fit();
    bytesUsed_ -= intoBytes;
    into = std::move(merged);
    bytesUsed_ += into.bytes();
}

std::optional<MapSize> EditHistory::sizeAfter(uint64_t serial) const {
    size_t newer = 0;
    if (!countNewer(serial, newer)) return std::nullopt;
    if (newer == 0) return size_;
    return entries_[entries_.size() - newer].sizeBefore;
}

// The oldest entries go first: each keeps only what it changed, relative to
// the entries before it, so the newer ones never need it. The base row then
// stands for the state after the newest dropped entry.
void EditHistory::dropOverBudget() {
    while (!entries_.empty() && bytesUsed_ > budget_) {
        Entry& oldest = entries_.front();
        bytesUsed_ -= oldest.bytes();
        baseSerial_ = oldest.serial;
        baseNote_ = std::move(oldest.note);
        release(std::move(oldest));
        entries_.pop_front();
    }
}

void EditHistory::setBudget(size_t bytes) {
    budget_ = bytes;
    const size_t before = entries_.size();
    dropOverBudget();
    if (entries_.size() != before) notify();
}

std::deque<EditHistory::Entry>::const_iterator EditHistory::locate(uint64_t serial) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), serial,
                               [](const Entry& e, uint64_t s) { return e.serial < s; });
    return it != entries_.end() && it->serial == serial ? it : entries_.end();
}

const EditHistory::Entry* EditHistory::find(uint64_t serial) const {
    auto it = locate(serial);
    return it == entries_.end() ? nullptr : &*it;
}

const EditNote* EditHistory::noteOf(uint64_t serial) const {
    if (serial == baseSerial_) return &baseNote_;
    const Entry* entry = find(serial);
    return entry ? &entry->note : nullptr;
}

bool EditHistory::countNewer(uint64_t serial, size_t& newer) const {
    if (serial == baseSerial_) {
        newer = entries_.size();
        return true;
    }
    auto target = locate(serial);
    if (target == entries_.end()) return false;
    newer = size_t(std::distance(std::next(target), entries_.end()));
    return true;
}

// Each entry's runs bring back the state before it from the state after it;
// newest first, they lead back to the state after row `serial`.
template <class Column>
void EditHistory::undoNewest(size_t newer, Column column) const {
    for (size_t n = 0; n < newer; ++n) {
        const Entry& entry = entries_[entries_.size() - 1 - n];
        size_t offset = 0;
        for (const Run& run : entry.runs) {
            std::copy_n(entry.beforeOf(run, offset), run.length, column(run.col) + run.row);
            offset += run.length;
        }
    }
}

bool EditHistory::restoreAfter(uint64_t serial, MapCell* cells) const {
    size_t newer = 0;
    if (!countNewer(serial, newer)) return false;
    undoNewest(newer, [cells](int x) { return columnOf(cells, x); });
    return true;
}

bool EditHistory::restoreAfter(uint64_t serial, MapGrid& grid) const {
    size_t newer = 0;
    if (!countNewer(serial, newer)) return false;
    undoNewest(newer, [&grid](int x) { return grid.column(x); });
    return true;
}

// Rebuilds the columns the newer entries touched on the side and compares
// them with `cells`.
bool EditHistory::differsAfter(uint64_t serial, const MapCell* cells) const {
    size_t newer = 0;
    if (!countNewer(serial, newer) || newer == 0) return false;
    std::vector<int16_t> slot(kGridSize, -1);
    std::vector<int> touched;
    for (size_t n = 0; n < newer; ++n)
        for (const Run& run : entries_[entries_.size() - 1 - n].runs)
            if (slot[run.col] < 0) {
                slot[run.col] = int16_t(touched.size());
                touched.push_back(run.col);
            }
    std::vector<MapCell> side(touched.size() * kGridSize);
    for (size_t i = 0; i < touched.size(); ++i)
        std::copy_n(columnOf(cells, touched[i]), kGridSize, side.data() + i * kGridSize);
    undoNewest(newer, [&](int x) { return side.data() + size_t(slot[x]) * kGridSize; });
    for (size_t i = 0; i < touched.size(); ++i)
        if (std::memcmp(side.data() + i * kGridSize, columnOf(cells, touched[i]), kColumnBytes) != 0)
            return true;
    return false;
}

} // namespace mapedit
