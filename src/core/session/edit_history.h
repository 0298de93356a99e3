#pragma once
// The history of the edits of the open map: one entry per change of the grid
// (which tool, at which cell, when), each keeping the grid columns it changed
// as they were before it. Any earlier state can be rebuilt from the current
// grid by writing back those columns, newest first.
//
// The history keeps its own copy of the grid as of its newest entry, so it
// finds the changed columns of every kind of edit (also those that take no
// undo snapshot, like Erase, or that replace it, like Ctrl+Z) with one memcmp
// per column, and never reads or changes the undo copy.

#include "core/map/map_grid.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mapedit {

// What the list shows for an entry.
struct EditNote {
    std::string tool;
    int col = 0;
    int row = 0;
    std::chrono::system_clock::time_point time;
};

class EditHistory {
public:
    static constexpr size_t kDefaultBudget = size_t(256) << 20;
    static constexpr size_t kColumnBytes = size_t(kGridSize) * sizeof(MapCell);

    struct Entry {
        uint64_t serial = 0;          // numbers are never reused, even after drops
        EditNote note;
        std::vector<uint16_t> columns; // changed columns, ascending
        std::unique_ptr<MapCell[]> before; // those columns before the edit, in order
        size_t bytes() const { return columns.size() * (kColumnBytes + sizeof(uint16_t)); }
    };

    EditHistory();

    // Forget every entry; `cells` (a whole grid) is the new starting state.
    void reset(const MapCell* cells);
    // Compare `cells` with the state after the newest entry; when a column
    // differs, add an entry and return true. Oldest entries are dropped while
    // the history holds more than its budget.
    bool record(const MapCell* cells, EditNote note);
    // Write into `cells`, which must hold the state after the newest entry,
    // the state right after entry `serial`. False (nothing written) when no
    // such entry is kept.
    bool restoreAfter(uint64_t serial, MapCell* cells) const;

    void setBudget(size_t bytes);
    size_t budget() const { return budget_; }
    size_t bytesUsed() const { return bytesUsed_; }

    const std::deque<Entry>& entries() const { return entries_; }
    const Entry* find(uint64_t serial) const;

    // Called after every change of the list (entries added, dropped or cleared).
    std::function<void()> changed;

private:
    std::deque<Entry>::const_iterator locate(uint64_t serial) const;
    void dropOverBudget();
    void notify() const {
        if (changed) changed();
    }

    std::unique_ptr<MapCell[]> mirror_; // the grid after the newest entry
    std::deque<Entry> entries_;
    uint64_t nextSerial_ = 1;
    size_t budget_ = kDefaultBudget;
    size_t bytesUsed_ = 0;
};

} // namespace mapedit
