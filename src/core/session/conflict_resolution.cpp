/*
 * Keeps a merge's conflict set in step with the session. loadBeside reads the conflicts file next
 * to a map, take applies one side to the grid as an undoable edit, and saved writes what is still
 * open back beside the map. A Step holds the resolutions together with the map size. snapshot_
 * pairs a Step with the undo generation, rows_ pairs History serials with the Step after them, and
 * start_ is the Step before all rows. The session reports loads, snapshots and history restarts so
 * that these records stay valid.
 */
#include "core/session/conflict_resolution.h"

#include "core/session/editor_session.h"

#include <algorithm>
#include <filesystem>

namespace mapedit {
namespace {

const char* takeName(MergeSide side) {
    switch (side) {
    case MergeSide::Base: return "Take base";
    case MergeSide::Ours: return "Take ours";
    case MergeSide::Theirs: return "Take theirs";
    }
    return "";
}

} // namespace

void ConflictResolution::forget() {
    set_.clear();
    path_.clear();
    stale_ = false;
    rows_.clear();
    start_ = {};
    snapshotGeneration_ = uint64_t(-1);
}

FileResult ConflictResolution::loadBeside(const std::string& mapPath) {
    const std::string path = ConflictsPathFor(mapPath);
    // Cleared first, so a missing or refused file leaves none of the previous map's conflicts.
    forget();
    std::error_code ec;
    // Only a file known to be absent counts as none; an error while checking goes on to the read,
    // which reports it.
    if (!std::filesystem::exists(path, ec) && !ec) {
        notify();
        return FileResult::success();
    }
    ConflictsFile file;
    FileResult read = ReadConflictsFile(path, file);
    if (read && !ConflictsMatchFile(file, mapPath)) {
        // Old values on changed cells would undo someone's work: the list
        // is shown as out of date, and nothing of it is applied.
        path_ = path;
        stale_ = true;
    } else if (read) {
        set_.load(std::move(file));
        path_ = path;
        // The History's starting point is the freshly loaded resolutions, so a jump back before
        // every row returns to them.
        start_ = now();
    }
    notify();
    return read;
}

bool ConflictResolution::discardStale() {
    if (!stale_) return false;
    // An empty list is stored at the stale path. If that fails, the stale flag and path stay, so
    // the user can try again.
    if (FileResult removed = StoreConflictsFile(path_, {}); !removed) {
        session_.host().showError(removed.reason);
        return false;
    }
    forget();
    notify();
    return true;
}

ConflictResolution::Step ConflictResolution::now() const {
    const MapDocument& doc = session_.doc();
    return {set_.state(), doc.width, doc.height};
}

void ConflictResolution::restore(const Step& step) {
    set_.setState(step.state);
    MapDocument& doc = session_.doc();
    if (step.width != doc.width || step.height != doc.height) session_.applyMapSize(step.width, step.height);
}

bool ConflictResolution::take(size_t region, MergeSide side) {
    // kAllRegions checks the open count of the whole set; a single region checks only itself.
    const bool any = region == ConflictSet::kAllRegions ? set_.openCount() > 0 : set_.regionOpen(region);
    if (!any) return false;
    MapDocument& doc = session_.doc();
    // The undo copy is taken before any cell changes, and the Step recorded with it is the state
    // Ctrl+Z will bring back.
    doc.grid.saveUndo();
    snapshotTaken();
    const ConflictSet::Taken taken = set_.take(region, side, doc.grid);
    doc.modified = true;
    // The map only grows to cover the taken cells. For example, 100 x 80 with taken width 120 and
    // height 60 becomes 120 x 80.
    if (taken.width > doc.width || taken.height > doc.height)
        session_.applyMapSize(std::max(doc.width, taken.width), std::max(doc.height, taken.height));
    session_.host().redrawCells(taken.left, taken.top, taken.right - taken.left, taken.bottom - taken.top);
    const bool one = region != ConflictSet::kAllRegions;
    // One region's note carries its top-left corner; taking all regions gives -1, -1.
    session_.noteEdit(takeName(side), one ? set_.regions()[region].left : -1, one ? set_.regions()[region].top : -1,
                      true);
    rowAdded();
    notify();
    return true;
}

void ConflictResolution::mapOpened(const std::string& path) {
    if (FileResult loaded = loadBeside(path); !loaded) session_.host().showWarning(loaded.reason);
}

void ConflictResolution::mapLoaded() {
    if (set_.empty() && path_.empty()) return;
    forget();
    notify();
}

void ConflictResolution::snapshotTaken() {
    snapshot_ = now();
    snapshotGeneration_ = session_.doc().grid.undoGeneration();
}

bool ConflictResolution::undone() {
    // Ctrl+Z returns to the state of the newest snapshot; only when that was
    // ours do the resolutions go back with it (another tool's edit since then
    // left them as they are).
    if (session_.doc().grid.undoGeneration() != snapshotGeneration_ || snapshot_ == now()) return false;
    restore(snapshot_);
    notify();
    return true;
}

ConflictResolution::Step ConflictResolution::stepAfter(uint64_t serial) const {
    for (auto it = rows_.rbegin(); it != rows_.rend(); ++it)
        if (it->first <= serial) return it->second;
    return start_;
}

bool ConflictResolution::jumped(uint64_t serial) {
    if (!active()) return false;
    const Step step = stepAfter(serial);
    if (step == now()) return false;
    restore(step);
    notify();
    return true;
}

void ConflictResolution::rowAdded() {
    if (const EditHistory* history = session_.history(); history && active())
        rows_.emplace_back(history->currentSerial(), now());
}

void ConflictResolution::historyRestarted() {
    rows_.clear();
    start_ = now();
}

void ConflictResolution::saved(const std::string& mapPath) {
    if (!active()) return;
    const std::string path = ConflictsPathFor(mapPath);
    ConflictsFile left = set_.remaining();
    // With no open conflicts, the list is emptied even when other entries remain, so nothing is
    // kept beside the map.
    if (set_.openCount() == 0) left = {}; // near warnings alone are no reason to keep the list
    left.map = mapPath;
    // The fingerprint ties the list to the bytes just saved, so loadBeside marks it stale if the
    // map changes later.
    if (!left.empty()) left.fingerprint = FileFingerprint(mapPath);
    if (FileResult stored = StoreConflictsFile(path, left); !stored) {
        session_.host().showError(stored.reason);
        return;
    }
    if (left.empty()) {
        forget();
    } else {
        path_ = path;
    }
    notify();
}

} // namespace mapedit
