#pragma once
// The history of the edits of the open map: one entry per change of the grid
// (which tool, at which cell, when), each keeping only the runs of cells it
// changed, as they were before it. Any earlier state can be rebuilt from the
// current grid by writing back those runs, newest entry first.
//
// Every row stands for the state right after its event. The first row, the
// base, stands for the state before the oldest kept entry: the state the
// history began with (the map as it was opened, made or restored), or, once
// the budget dropped old entries, the state after the newest dropped one,
// whose note and number it then takes over.
//
// The history keeps its own copy of the grid as of its newest entry, so it
// finds the changes of every kind of edit (also those that take no undo
// snapshot, like Erase, or that replace it, like Ctrl+Z) with one memcmp per
// column the map uses, and never reads or changes the undo copy. The copy
// holds only the columns the maps so far have used.
//
// Each row also knows the map's size in its state, so a jump brings back a
// Resize as well as the cells. A stroke of the mouse (press, drag, release)
// is one entry: each step after the first is merged into it.

#include "core/map/map_grid.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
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

// The map's width and height in a row's state.
struct MapSize {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const MapSize&) const = default;
};

class EditHistory {
public:
    static constexpr size_t kDefaultBudget = size_t(256) << 20;
    static constexpr size_t kColumnBytes = size_t(kGridSize) * sizeof(MapCell);
    // The base row's number while nothing was dropped.
    static constexpr uint64_t kStartSerial = 0;

    // Cells [row, row + length) of column `col`, changed together.
    struct Run {
        uint16_t col = 0;
        uint16_t row = 0;
        uint16_t length = 0;
    };

    struct Entry {
        uint64_t serial = 0; // numbers are never reused, even after drops
        EditNote note;
        std::vector<Run> runs;      // by column, then row
        std::vector<MapCell> before; // the runs' cells before the edit, in order
        // Instead, for an edit over most of the map: the whole state before
        // the edit (the History's copy of the grid, handed over rather than
        // copied, its first `wholeColumnsUsed` columns in use), each run's
        // cells at their place in it.
        SharedCells whole;
        int wholeColumnsUsed = 0;
        MapSize sizeBefore;          // the map's size before the edit
        size_t cells() const;        // the cells of its runs
        // The cells before the edit of run `r`, whose cells in order start at
        // `offset` (the sum of the earlier runs' lengths).
        const MapCell* beforeOf(const Run& r, size_t offset) const {
            return whole ? whole.get() + size_t(r.col) * kGridSize + r.row : before.data() + offset;
        }
        // What the entry holds in memory, counted against the budget.
        size_t bytes() const;
        // The columns the entry changed, ascending.
        std::vector<uint16_t> columns() const;
    };

    // How one call of record() compares and files a change.
    struct Change {
        int from = 0;           // only columns [from, to) are compared
        int to = kGridSize;
        bool always = false;    // an entry even when nothing differs
        bool mergeIntoNewest = false; // a further step of the newest entry
        std::optional<MapSize> size;  // the map's size now; none: unchanged
    };

    EditHistory();

    // Forget every entry; `cells` (a whole grid) is the new starting state,
    // described by `start` in the base row. `used`: the columns of `cells`
    // that may be non-empty (the rest are empty), so small maps cost little
    // to compare and copy.
    void reset(const MapCell* cells, EditNote start = {}, int used = kGridSize, MapSize size = {});
    // Compare `cells` with the state after the newest entry; when a cell
    // differs, add an entry and return true. Oldest entries are dropped while
    // the history holds more than its budget. Only columns [from, to) are
    // compared: the caller knows the others are as they were.
    // With `always`, an entry is added even when no cell differs.
    bool record(const MapCell* cells, EditNote note, int from = 0, int to = kGridSize, bool always = false);
    // The same with a size and the choice to merge: with `mergeIntoNewest`
    // (and an entry to merge into) the change joins the newest entry, which
    // keeps its number and note and then holds each cell as it was before
    // its first step; true when anything differed. A size that differs from
    // the newest row's makes an entry even when no cell does.
    bool record(const MapCell* cells, EditNote note, const Change& change);
    // The same for an edit that knows where it wrote (a paste): every cell
    // of `cells` that differs from the state after the newest entry lies in
    // `runs` (by column, then row; they may hold unchanged cells too), so
    // nothing is compared. An edit over most of the map hands the History's
    // copy of the grid to the entry as the cells before it and copies the
    // grid anew, so it costs one copy of the map.
    bool recordRuns(const MapCell* cells, EditNote note, std::vector<Run> runs, MapSize size);
    // The map's size in the state right after row `serial`; none when no
    // such row is kept.
    std::optional<MapSize> sizeAfter(uint64_t serial) const;
    // The size after the newest entry.
    MapSize size() const { return size_; }
    // Write into `cells`, which must hold the state after the newest entry,
    // the state right after row `serial` (an entry or the base row). False
    // (nothing written) when no such row is kept.
    bool restoreAfter(uint64_t serial, MapCell* cells) const;
    // The same on a grid, writing only the columns it changes.
    bool restoreAfter(uint64_t serial, MapGrid& grid) const;
    // Whether restoreAfter(serial, cells) would change anything in `cells`
    // (false also when no such row is kept).
    bool differsAfter(uint64_t serial, const MapCell* cells) const;

    void setBudget(size_t bytes);
    size_t budget() const { return budget_; }
    // The entries' memory; the copy of the grid comes on top (mirrorBytes).
    size_t bytesUsed() const { return bytesUsed_; }
    size_t mirrorBytes() const { return size_t(mirrorCols_ + (spare_ ? spareCols_ : 0)) * kColumnBytes; }
    // The copy of the grid after the newest entry, to serve as the undo
    // copy of an edit about to start (MapGrid::adoptUndo) while the grid is
    // level with it; the History then never writes it again. `used`: its
    // columns that may hold anything.
    // Whether columns [from, to) of `cells` equal the copy's.
    bool sameColumns(const MapCell* cells, int from, int to) const;
    std::shared_ptr<const MapCell[]> lendCopy(int& used) const {
        used = mirrorCols_;
        return mirror_;
    }

    const std::deque<Entry>& entries() const { return entries_; }
    const Entry* find(uint64_t serial) const;
    // The base row.
    uint64_t baseSerial() const { return baseSerial_; }
    const EditNote& baseNote() const { return baseNote_; }
    // The note of any kept row, null when there is none.
    const EditNote* noteOf(uint64_t serial) const;
    // Counts the resets, so a list of rows knows when to start again.
    uint64_t generation() const { return generation_; }
    // The row whose state the grid is in: the newest entry, or the base row.
    uint64_t currentSerial() const {
        return entries_.empty() ? baseSerial_ : entries_.back().serial;
    }

    // Called after every change of the list (entries added, dropped or cleared).
    std::function<void()> changed;

private:
    std::deque<Entry>::const_iterator locate(uint64_t serial) const;
    void dropOverBudget();
    // The number of entries newer than row `serial`; false when no such row.
    bool countNewer(uint64_t serial, size_t& newer) const;
    // Writes the newest `newer` entries' runs as they were before them,
    // newest first, through `column(x)`.
    template <class Column>
    void undoNewest(size_t newer, Column column) const;
    // The mirror's column x, growing the mirror to hold it; a lent mirror
    // is copied first.
    MapCell* mirrorColumn(int x);
    // A whole grid no one else holds, empty from column `clean` on: the
    // spare when it is free, else a new one.
    SharedCells freeGrid(int& clean);
    const MapCell* mirrorColumnOrEmpty(int x) const;
    // Joins `step` (just compared against the grid, the mirror already
    // updated) into the newest entry.
    void mergeIntoNewest(const Entry& step);
    // Files `entry` (its runs and cells filled) as the newest entry.
    void push(Entry&& entry, EditNote note);
    // Gives up an entry's memory; a handed-over copy of the grid is kept
    // for the next one, so a run of large pastes reuses its pages.
    void release(Entry&& entry);
    void notify() const {
        if (changed) changed();
    }

    SharedCells mirror_;          // the grid after the newest entry
    int mirrorCols_ = 0;          // columns the mirror may use; the rest are empty
    SharedCells spare_;           // a dropped entry's whole grid, the next mirror's room
    int spareCols_ = 0;           // the spare's columns that may hold anything
    std::deque<Entry> entries_;
    uint64_t baseSerial_ = kStartSerial;
    EditNote baseNote_;
    uint64_t nextSerial_ = 1;
    uint64_t generation_ = 0;
    size_t budget_ = kDefaultBudget;
    size_t bytesUsed_ = 0;
    MapSize size_;                // the size after the newest entry
};

} // namespace mapedit
