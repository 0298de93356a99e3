#include "core/session/conflict_resolution.h"

#include "core/session/editor_session.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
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

FileResult ConflictResolution::loadBeside(const std::string& mapPath) {
    const std::string path = ConflictsPathFor(mapPath);
    set_.clear();
    path_.clear();
    rows_.clear();
    startState_.clear();
    snapshotGeneration_ = uint64_t(-1);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) && !ec) {
        notify();
        return FileResult::success();
    }
    ConflictsFile file;
    FileResult read = ReadConflictsFile(path, file);
    const MapDocument& doc = session_.doc();
    if (read && (file.width != doc.width || file.height != doc.height))
        read = FileResult::failure(path + " was written for a map of " + std::to_string(file.width) + " x " +
                                   std::to_string(file.height) + ", not " + std::to_string(doc.width) + " x " +
                                   std::to_string(doc.height) + "; it is not used");
    if (read) {
        set_.load(std::move(file));
        path_ = path;
        startState_ = set_.state();
    }
    notify();
    return read;
}

bool ConflictResolution::take(size_t region, MergeSide side) {
    const bool any = region == ConflictSet::kAllRegions ? set_.openCount() > 0 : set_.regionOpen(region);
    if (!any) return false;
    MapDocument& doc = session_.doc();
    doc.grid.saveUndo();
    snapshotTaken();
    const ConflictSet::Taken taken = set_.take(region, side, doc.grid);
    doc.modified = true;
    session_.host().redrawCells(taken.left, taken.top, taken.right - taken.left, taken.bottom - taken.top);
    const bool one = region != ConflictSet::kAllRegions;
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
    set_.clear();
    path_.clear();
    rows_.clear();
    startState_.clear();
    notify();
}

void ConflictResolution::snapshotTaken() {
    snapshotState_ = set_.state();
    snapshotGeneration_ = session_.doc().grid.undoGeneration();
}

bool ConflictResolution::undone() {
    // Ctrl+Z returns to the state of the newest snapshot; only when that was
    // ours do the resolutions go back with it (another tool's edit since then
    // left them as they are).
    if (session_.doc().grid.undoGeneration() != snapshotGeneration_ || snapshotState_ == set_.state()) return false;
    set_.setState(snapshotState_);
    notify();
    return true;
}

std::vector<Resolution> ConflictResolution::stateAfter(uint64_t serial) const {
    for (auto it = rows_.rbegin(); it != rows_.rend(); ++it)
        if (it->first <= serial) return it->second;
    return startState_;
}

bool ConflictResolution::jumped(uint64_t serial) {
    const std::vector<Resolution> state = stateAfter(serial);
    if (state == set_.state()) return false;
    set_.setState(state);
    notify();
    return true;
}

void ConflictResolution::rowAdded() {
    if (const EditHistory* history = session_.history(); history && active())
        rows_.emplace_back(history->currentSerial(), set_.state());
}

void ConflictResolution::historyRestarted() {
    rows_.clear();
    startState_ = set_.state();
}

void ConflictResolution::saved(const std::string& mapPath) {
    if (!active()) return;
    const std::string path = ConflictsPathFor(mapPath);
    if (set_.openCount() > 0) {
        if (FileResult written = WriteConflictsFile(path, set_.remaining()); !written)
            session_.host().showError(written.reason);
    } else if (std::remove(path.c_str()) != 0 && errno != ENOENT) {
        session_.host().showError("Cannot remove " + path + ": " + std::strerror(errno));
    }
    path_ = path;
    notify();
}

} // namespace mapedit
