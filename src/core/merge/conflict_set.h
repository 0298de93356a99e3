#pragma once
// The conflicts of a merged map while they are being resolved: the
// conflicting cells grouped into regions, each one connected patch of
// touching cells (a big tile's 2 x 2 block counts as joined, since a big
// tile is stored in its top-left cell only), fixed when the file is loaded so
// a region keeps its place in a list; and for each conflict whether it is
// still open or which side was taken. Taking a side writes that side's layer
// into the grid's cells; the undo and the History are the editing session's
// (core/session/conflict_resolution).
//
// Cut cells (a side's change outside the merged size) have regions of their
// own after the conflicts' regions. Taking the side that changed them keeps
// them: its layer is written and the map is to grow back to that side's size
// (Taken::width/height); taking the other side lets them go.

#include "core/map/map_grid.h"
#include "core/merge/cell_groups.h"
#include "core/merge/conflicts_file.h"

#include <cstdint>
#include <vector>

namespace mapedit {

enum class Resolution : uint8_t { Open, Base, Ours, Theirs };

class ConflictSet {
public:
    static constexpr size_t kAllRegions = size_t(-1);

    void load(ConflictsFile file);
    void clear() { load({}); }
    bool empty() const { return file_.conflicts.empty() && file_.near.empty(); }
    const ConflictsFile& file() const { return file_; }

    // Regions of conflicts, and of near warnings; members index into
    // file().conflicts and file().near.
    const std::vector<CellGroup>& regions() const { return regions_; }
    const std::vector<CellGroup>& nearRegions() const { return nearRegions_; }
    bool regionOpen(size_t region) const;
    ConflictKind regionKind(size_t region) const; // Conflict or Cut
    // The side whose change a cut region holds.
    MergeSide cutSide(size_t region) const;
    size_t openRegionCount() const;
    size_t openCount() const;

    const std::vector<Resolution>& state() const { return state_; }
    // Back to an earlier state of the same conflicts (undo, History).
    void setState(const std::vector<Resolution>& state);

    struct Taken {
        size_t count = 0; // conflicts resolved
        int left = 0, top = 0, right = -1, bottom = -1; // their cells' box (inclusive)
        int width = 0, height = 0; // the size kept cut cells need, 0 when none were kept
        bool empty() const { return count == 0; }
    };
    // Takes `side` for the open conflicts of `region` (every region with
    // kAllRegions): their layer in the grid becomes that side's.
    Taken take(size_t region, MergeSide side, MapGrid& grid);

    // The file as it stands: the open conflicts and every near warning.
    ConflictsFile remaining() const;

private:
    void takeOne(size_t conflict, MergeSide side, MapGrid& grid, Taken& taken);

    ConflictsFile file_;
    std::vector<CellGroup> regions_;
    std::vector<CellGroup> nearRegions_;
    std::vector<Resolution> state_;
};

} // namespace mapedit
