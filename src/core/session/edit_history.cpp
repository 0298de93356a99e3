#include "core/session/edit_history.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <iterator>

namespace mapedit {
namespace {

const MapCell* columnOf(const MapCell* cells, int x) { return cells + size_t(x) * kGridSize; }
MapCell* columnOf(MapCell* cells, int x) { return cells + size_t(x) * kGridSize; }

} // namespace

EditHistory::EditHistory() : mirror_(new MapCell[kGridCells]()) {}

void EditHistory::reset(const MapCell* cells, EditNote start, int used) {
    used = std::clamp(used, 0, kGridSize);
    std::memcpy(static_cast<void*>(mirror_.get()), cells, size_t(used) * kColumnBytes);
    if (mirrorUsed_ > used)
        std::memset(static_cast<void*>(columnOf(mirror_.get(), used)), 0,
                    size_t(mirrorUsed_ - used) * kColumnBytes);
    mirrorUsed_ = used;
    entries_.clear();
    baseSerial_ = kStartSerial;
    baseNote_ = std::move(start);
    ++generation_;
    bytesUsed_ = 0;
    notify();
}

bool EditHistory::record(const MapCell* cells, EditNote note, int used) {
    used = std::clamp(used, 0, kGridSize);
    // Beyond both used counts the grid and the mirror are empty alike.
    const int compared = std::max(used, mirrorUsed_);
    mirrorUsed_ = used; // columns copied below from beyond `used` are empty
    std::vector<uint16_t> changed;
    for (int x = 0; x < compared; ++x)
        if (std::memcmp(columnOf(cells, x), columnOf(mirror_.get(), x), kColumnBytes) != 0)
            changed.push_back(uint16_t(x));
    if (changed.empty()) return false;

    Entry entry;
    entry.serial = nextSerial_++;
    entry.note = std::move(note);
    entry.before.reset(new MapCell[changed.size() * kGridSize]);
    for (size_t i = 0; i < changed.size(); ++i) {
        MapCell* kept = entry.before.get() + i * kGridSize;
        MapCell* mirrored = columnOf(mirror_.get(), changed[i]);
        std::memcpy(static_cast<void*>(kept), mirrored, kColumnBytes);
        std::memcpy(static_cast<void*>(mirrored), columnOf(cells, changed[i]), kColumnBytes);
    }
    entry.columns = std::move(changed);
    bytesUsed_ += entry.bytes();
    entries_.push_back(std::move(entry));
    dropOverBudget();
    notify();
    return true;
}

// The oldest entries go first; their columns are no longer needed by any
// newer entry, since each entry keeps whole columns. The base row then
// stands for the state after the newest dropped entry.
void EditHistory::dropOverBudget() {
    while (!entries_.empty() && bytesUsed_ > budget_) {
        Entry& oldest = entries_.front();
        bytesUsed_ -= oldest.bytes();
        baseSerial_ = oldest.serial;
        baseNote_ = std::move(oldest.note);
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

bool EditHistory::newerThan(uint64_t serial, std::deque<Entry>::const_iterator& first) const {
    if (serial == baseSerial_) {
        first = entries_.begin();
        return true;
    }
    auto target = locate(serial);
    if (target == entries_.end()) return false;
    first = std::next(target);
    return true;
}

// A column's state after row `serial` is what the first newer entry that
// changed it found there; columns no newer entry changed are as they are now.
template <class Visit>
void EditHistory::visitBefore(std::deque<Entry>::const_iterator first, Visit visit) const {
    std::bitset<kGridSize> seen;
    for (auto it = first; it != entries_.end(); ++it)
        for (size_t i = 0; i < it->columns.size(); ++i) {
            const int x = it->columns[i];
            if (seen[x]) continue;
            seen[x] = true;
            if (!visit(x, it->before.get() + i * kGridSize)) return;
        }
}

bool EditHistory::restoreAfter(uint64_t serial, MapCell* cells) const {
    std::deque<Entry>::const_iterator first;
    if (!newerThan(serial, first)) return false;
    visitBefore(first, [cells](int x, const MapCell* before) {
        std::memcpy(static_cast<void*>(columnOf(cells, x)), before, kColumnBytes);
        return true;
    });
    return true;
}

bool EditHistory::restoreAfter(uint64_t serial, MapGrid& grid) const {
    std::deque<Entry>::const_iterator first;
    if (!newerThan(serial, first)) return false;
    visitBefore(first, [&grid](int x, const MapCell* before) {
        std::memcpy(static_cast<void*>(grid.column(x)), before, kColumnBytes);
        return true;
    });
    return true;
}

bool EditHistory::differsAfter(uint64_t serial, const MapCell* cells) const {
    std::deque<Entry>::const_iterator first;
    if (!newerThan(serial, first)) return false;
    bool differs = false;
    visitBefore(first, [cells, &differs](int x, const MapCell* before) {
        differs = std::memcmp(columnOf(cells, x), before, kColumnBytes) != 0;
        return !differs;
    });
    return differs;
}

} // namespace mapedit
