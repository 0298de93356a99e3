#pragma once
// The session's side of resolving the conflicts of a merge: the conflicts
// file beside an opened map is read, and each "Take ours", "Take theirs" or
// "Take base" (for one region or for all) is one undo snapshot and one
// History row, like every other edit. Ctrl+Z and a jump in the History bring
// back the resolutions of the state they return to (and the map's size, which
// keeping cut cells grows). Saving the map writes the conflicts still open
// beside it, with the saved file's fingerprint, or removes the file when none
// is left. A conflicts file whose fingerprint does not match the map (changed
// since, for instance by a checkout) is never applied: it is out of date, and
// the user may discard it.
//
//   session.conflicts().take(region, MergeSide::Theirs);
//   session.conflicts().set().regions()   // what the Conflicts dock lists
//   session.conflicts().changed = [] { ... };  // after every change of them

#include "core/map/file_result.h"
#include "core/merge/conflict_set.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace mapedit {

class EditorSession;

class ConflictResolution {
public:
    explicit ConflictResolution(EditorSession& session) : session_(session) {}
    ConflictResolution(const ConflictResolution&) = delete;
    ConflictResolution& operator=(const ConflictResolution&) = delete;

    const ConflictSet& set() const { return set_; }
    bool active() const { return !set_.empty(); }
    // A conflicts file lies beside the map but was written for other bytes.
    bool stale() const { return stale_; }
    // Removes an out-of-date conflicts file; false when it could not be removed
    // (the reason has been shown).
    bool discardStale();
    // The conflicts file they were read from ("" when none).
    const std::string& path() const { return path_; }

    // Reads the conflicts file beside the map `mapPath`; none there is no
    // error (and leaves no conflicts). A file that cannot be used is refused
    // with its reason and leaves no conflicts.
    FileResult loadBeside(const std::string& mapPath);

    // Takes `side` for a region's open conflicts (ConflictSet::kAllRegions:
    // every region). False, and nothing done, when none is open there.
    bool take(size_t region, MergeSide side);

    // Called after every change of the conflicts or their resolutions.
    std::function<void()> changed;

    // --- Told by the session --------------------------------------------------
    // A map was opened from `path`: its conflicts file, when it has one;
    // one that cannot be used is shown as a warning.
    void mapOpened(const std::string& path);
    // Another map is in the grid (New, a segment window, a restored copy).
    void mapLoaded();
    // The session took an undo snapshot for a command of its own.
    void snapshotTaken();
    // Ctrl+Z restored the undo copy; true when the resolutions changed.
    bool undone();
    // Whether the state right after History row `serial` has other resolutions.
    bool differsAfter(uint64_t serial) const { return active() && !(stepAfter(serial) == now()); }
    // A History jump to row `serial`; true when the resolutions changed.
    bool jumped(uint64_t serial);
    // The newest History row leaves the resolutions as they are now.
    void rowAdded();
    // The History started again from the grid as it is.
    void historyRestarted();
    // The map was saved as `mapPath`.
    void saved(const std::string& mapPath);

private:
    struct Step {
        std::vector<Resolution> state;
        int width = 0, height = 0;
        bool operator==(const Step&) const = default;
    };
    Step now() const;
    void restore(const Step& step);
    Step stepAfter(uint64_t serial) const;
    void forget();
    void notify() {
        if (changed) changed();
    }

    EditorSession& session_;
    ConflictSet set_;
    std::string path_;
    bool stale_ = false;
    // The resolutions and size when the session last took an undo snapshot
    // for a Take or a jump, and the undo copy's generation then.
    Step snapshot_;
    uint64_t snapshotGeneration_ = uint64_t(-1);
    // The resolutions and size after each History row that changed them, and before all of them.
    std::vector<std::pair<uint64_t, Step>> rows_;
    Step start_;
};

} // namespace mapedit
