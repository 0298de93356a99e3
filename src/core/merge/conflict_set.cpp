/*
 * Turns a merge's conflict list into regions that are resolved together, and tracks each entry's
 * resolution. load groups conflicts and cuts separately and appends the cut regions after the
 * conflict regions, so conflict regions come first in the numbering; near entries get their own
 * region list. state_ holds one resolution per conflict entry. take writes the chosen side's bits
 * into the grid through takeOne and marks entries resolved; remaining returns only the still-open
 * entries.
 */
#include "core/merge/conflict_set.h"

#include <algorithm>
#include <unordered_map>

namespace mapedit {
namespace {

// The cells a region grows over from one entry: its own, and for a big
// tile (background, anchored at even cells) the rest of its 2 x 2 block.
void blockOf(const MergeConflict& e, std::vector<CellPoint>& out) {
    out.push_back({e.x, e.y});
    // Only background entries at even coordinates spread: (4,6) adds (5,6), (4,7) and (5,7), while
    // (5,6) adds nothing. Cells at kGridSize are dropped.
    if (e.layer != RegionLayer::Background || e.x % 2 || e.y % 2) return;
    for (const CellPoint p : {CellPoint{e.x + 1, e.y}, CellPoint{e.x, e.y + 1}, CellPoint{e.x + 1, e.y + 1}})
        if (p.x < kGridSize && p.y < kGridSize) out.push_back(p);
}

// Connected patches of the entries of one kind (several layers may share a
// cell); each group's box is that of its entries' own cells.
std::vector<CellGroup> regionsOf(const std::vector<MergeConflict>& entries, ConflictKind kind) {
    std::vector<CellPoint> cells;
    std::vector<std::vector<size_t>> entriesAt;
    std::unordered_map<int, size_t> index; // cell -> its place in `cells`
    std::vector<CellPoint> block;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].kind != kind) continue;
        block.clear();
        blockOf(entries[i], block);
        for (size_t k = 0; k < block.size(); ++k) {
            // x * kGridSize + y is unique per cell because y < kGridSize.
            const auto [at, added] = index.try_emplace(block[k].x * kGridSize + block[k].y, cells.size());
            if (added) {
                cells.push_back(block[k]);
                entriesAt.emplace_back();
            }
            // Only the entry's own cell records it; the extra block cells merely bridge
            // neighbouring entries into one region.
            if (k == 0) entriesAt[at->second].push_back(i);
        }
    }
    // With gap 0, cells touching at an edge or corner join.
    std::vector<CellGroup> groups = GroupCells(cells, kGridSize, kGridSize, 0);
    for (CellGroup& g : groups) {
        std::vector<size_t> members;
        for (size_t cell : g.members) members.insert(members.end(), entriesAt[cell].begin(), entriesAt[cell].end());
        std::sort(members.begin(), members.end());
        g.members = std::move(members);
        // The box is rebuilt from the entries' own cells, so block cells never widen it; members
        // are sorted back into entry order.
        g.left = g.top = kGridSize;
        g.right = g.bottom = -1;
        for (size_t i : g.members) {
            g.left = std::min(g.left, entries[i].x);
            g.right = std::max(g.right, entries[i].x);
            g.top = std::min(g.top, entries[i].y);
            g.bottom = std::max(g.bottom, entries[i].y);
        }
    }
    return groups;
}

} // namespace

void ConflictSet::load(ConflictsFile file) {
    file_ = std::move(file);
    regions_ = regionsOf(file_.conflicts, ConflictKind::Conflict);
    std::vector<CellGroup> cut = regionsOf(file_.conflicts, ConflictKind::Cut);
    regions_.insert(regions_.end(), cut.begin(), cut.end());
    nearRegions_ = regionsOf(file_.near, ConflictKind::Near);
    // Each load resets every entry to Open.
    state_.assign(file_.conflicts.size(), Resolution::Open);
}

bool ConflictSet::regionOpen(size_t region) const {
    if (region >= regions_.size()) return false;
    for (size_t i : regions_[region].members)
        if (state_[i] == Resolution::Open) return true;
    return false;
}

ConflictKind ConflictSet::regionKind(size_t region) const {
    // Regions are built per kind, so the first member gives the kind; an out-of-range region
    // yields the default.
    return region < regions_.size() ? file_.conflicts[regions_[region].members.front()].kind : ConflictKind::Conflict;
}

MergeSide ConflictSet::cutSide(size_t region) const {
    return region < regions_.size() ? file_.conflicts[regions_[region].members.front()].side : MergeSide::Ours;
}

size_t ConflictSet::openRegionCount() const {
    size_t n = 0;
    for (size_t r = 0; r < regions_.size(); ++r) n += regionOpen(r);
    return n;
}

size_t ConflictSet::openCount() const { return size_t(std::count(state_.begin(), state_.end(), Resolution::Open)); }

void ConflictSet::setState(const std::vector<Resolution>& state) {
    // A vector of a different size is ignored.
    if (state.size() == state_.size()) state_ = state;
}

ConflictSet::Taken ConflictSet::take(size_t region, MergeSide side, MapGrid& grid) {
    Taken taken;
    if (region == kAllRegions) {
        for (size_t i = 0; i < state_.size(); ++i) takeOne(i, side, grid, taken);
    } else if (region < regions_.size()) {
        for (size_t i : regions_[region].members) takeOne(i, side, grid, taken);
    }
    return taken;
}

void ConflictSet::takeOne(size_t i, MergeSide side, MapGrid& grid, Taken& taken) {
    // Already resolved entries are skipped, so taking again changes nothing and counts nothing.
    if (state_[i] != Resolution::Open) return;
    const MergeConflict& c = file_.conflicts[i];
    MapCell& cell = grid.at(c.x, c.y);
    // For a cut, only taking the cut's own side writes bits; taking the other side just marks the
    // entry resolved.
    if (c.kind != ConflictKind::Cut || side == c.side) cell = MergeBits(cell, c.of(side), InfoOf(c.layer).fields);
    if (c.kind == ConflictKind::Cut && side == c.side) {
        const CellsSize& size = file_.sizeOf(side);
        // Grows to cover the side's size and the cell: a side 40 wide with the cell at x 45 gives
        // width 46.
        taken.width = std::max({taken.width, size.width, c.x + 1});
        taken.height = std::max({taken.height, size.height, c.y + 1});
    }
    state_[i] = side == MergeSide::Base ? Resolution::Base : side == MergeSide::Ours ? Resolution::Ours : Resolution::Theirs;
    // The first taken entry seeds the box.
    if (taken.count++ == 0) {
        taken.left = taken.right = c.x;
        taken.top = taken.bottom = c.y;
    }
    taken.left = std::min(taken.left, c.x);
    taken.right = std::max(taken.right, c.x);
    taken.top = std::min(taken.top, c.y);
    taken.bottom = std::max(taken.bottom, c.y);
}

ConflictsFile ConflictSet::remaining() const {
    ConflictsFile out = file_;
    out.conflicts.clear();
    for (size_t i = 0; i < state_.size(); ++i)
        if (state_[i] == Resolution::Open) out.conflicts.push_back(file_.conflicts[i]);
    return out;
}

} // namespace mapedit
