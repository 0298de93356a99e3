#include "core/merge/conflict_set.h"

#include <algorithm>
#include <unordered_map>

namespace mapedit {
namespace {

// Conflicts and warnings of several layers may share a cell: grouped by
// cell, each cell's entries go to its group.
std::vector<CellGroup> regionsOf(const std::vector<MergeConflict>& entries) {
    std::vector<CellPoint> cells;
    std::vector<std::vector<size_t>> entriesAt;
    std::unordered_map<int, size_t> index; // cell -> its place in `cells`
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto [at, added] = index.try_emplace(entries[i].x * kGridSize + entries[i].y, cells.size());
        if (added) {
            cells.push_back({entries[i].x, entries[i].y});
            entriesAt.emplace_back();
        }
        entriesAt[at->second].push_back(i);
    }
    std::vector<CellGroup> groups = GroupCells(cells, kGridSize, kGridSize, 0);
    for (CellGroup& g : groups) {
        std::vector<size_t> members;
        for (size_t cell : g.members) members.insert(members.end(), entriesAt[cell].begin(), entriesAt[cell].end());
        std::sort(members.begin(), members.end());
        g.members = std::move(members);
    }
    return groups;
}

} // namespace

void ConflictSet::load(ConflictsFile file) {
    file_ = std::move(file);
    regions_ = regionsOf(file_.conflicts);
    nearRegions_ = regionsOf(file_.near);
    state_.assign(file_.conflicts.size(), Resolution::Open);
}

bool ConflictSet::regionOpen(size_t region) const {
    if (region >= regions_.size()) return false;
    for (size_t i : regions_[region].members)
        if (state_[i] == Resolution::Open) return true;
    return false;
}

size_t ConflictSet::openRegionCount() const {
    size_t n = 0;
    for (size_t r = 0; r < regions_.size(); ++r) n += regionOpen(r);
    return n;
}

size_t ConflictSet::openCount() const { return size_t(std::count(state_.begin(), state_.end(), Resolution::Open)); }

void ConflictSet::setState(const std::vector<Resolution>& state) {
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
    if (state_[i] != Resolution::Open) return;
    const MergeConflict& c = file_.conflicts[i];
    MapCell& cell = grid.at(c.x, c.y);
    cell = MergeBits(cell, c.of(side), InfoOf(c.layer).fields);
    state_[i] = side == MergeSide::Base ? Resolution::Base : side == MergeSide::Ours ? Resolution::Ours : Resolution::Theirs;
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
