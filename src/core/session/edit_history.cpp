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

void EditHistory::reset(const MapCell* cells) {
    std::memcpy(static_cast<void*>(mirror_.get()), cells, kGridBytes);
    entries_.clear();
    bytesUsed_ = 0;
    notify();
}

bool EditHistory::record(const MapCell* cells, EditNote note) {
    std::vector<uint16_t> changed;
    for (int x = 0; x < kGridSize; ++x)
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
// newer entry, since each entry keeps whole columns.
void EditHistory::dropOverBudget() {
    while (!entries_.empty() && bytesUsed_ > budget_) {
        bytesUsed_ -= entries_.front().bytes();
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

// A column's state after entry `serial` is what the first newer entry that
// changed it found there; columns no newer entry changed are as they are now.
bool EditHistory::restoreAfter(uint64_t serial, MapCell* cells) const {
    auto target = locate(serial);
    if (target == entries_.end()) return false;
    std::bitset<kGridSize> written;
    for (auto it = std::next(target); it != entries_.end(); ++it)
        for (size_t i = 0; i < it->columns.size(); ++i) {
            const int x = it->columns[i];
            if (written[x]) continue;
            written[x] = true;
            std::memcpy(static_cast<void*>(columnOf(cells, x)), it->before.get() + i * kGridSize,
                        kColumnBytes);
        }
    return true;
}

} // namespace mapedit
