// The session's side of the history of edits: the note after each change of
// the grid and the jump back to an earlier entry.

#include "core/session/editor_session.h"

#include <algorithm>
#include <utility>

namespace mapedit {

void EditorSession::attachHistory(EditHistory* history) {
    history_ = history;
    restartHistory();
}

void EditorSession::restartHistory(std::string start) {
    doc_.grid.takeTouchedColumns(); // the history starts level with the grid
    if (history_)
        history_->reset(std::as_const(doc_.grid).cells(),
                        EditNote{std::move(start), -1, -1, std::chrono::system_clock::now()},
                        doc_.grid.usedColumns(), MapSize{doc_.width, doc_.height});
    endStroke();
    conflicts_.historyRestarted();
    shownFiles_.mapLoaded();
}

void EditorSession::noteEdit(std::string tool, int col, int row, bool always) {
    recordEdit(std::move(tool), col, row, always, false);
}

void EditorSession::noteEditWithin(std::string tool, int col, int row, const std::vector<CellRun>& stretches) {
    if (!history_) return;
    // The stretches stand for the whole change when the other columns taken
    // for writing since the last note (often only read) are as they were.
    const auto [from, to] = doc_.grid.takeTouchedColumns();
    bool within = true;
    auto s = stretches.begin();
    for (int x = from; x < to && within; ++x) {
        while (s != stretches.end() && s->x < x) ++s;
        if (s == stretches.end() || s->x != x) within = history_->sameColumns(std::as_const(doc_.grid).cells(), x, x + 1);
    }
    EditNote note{std::move(tool), col, row, std::chrono::system_clock::now()};
    const MapSize size{doc_.width, doc_.height};
    bool recorded = false;
    if (within) {
        std::vector<EditHistory::Run> runs;
        runs.reserve(stretches.size());
        for (const CellRun& s : stretches) runs.push_back({uint16_t(s.x), uint16_t(s.y), uint16_t(s.length)});
        recorded = history_->recordRuns(std::as_const(doc_.grid).cells(), std::move(note), std::move(runs), size);
    } else {
        recorded = history_->record(std::as_const(doc_.grid).cells(), std::move(note),
                                    EditHistory::Change{from, to, false, false, size});
    }
    if (recorded) reportChangedCells();
}

void EditorSession::saveUndoBefore(size_t cells) {
    int used = 0;
    std::shared_ptr<const MapCell[]> copy = history_ ? history_->lendCopy(used) : nullptr;
    // Level: the columns taken for writing since the History's last note
    // (often only read) still hold what the copy holds.
    const auto [from, to] = doc_.grid.touchedColumns();
    if (copy && used > 0 && cells * 2 >= size_t(used) * kGridSize &&
        history_->sameColumns(std::as_const(doc_.grid).cells(), from, to))
        doc_.grid.adoptUndo(std::move(copy), used);
    else
        doc_.grid.saveUndo();
}

// A step of the mouse: while a press lasts, every step after the first goes
// into the row the first one made, so a drag is one row of the History.
void EditorSession::noteStrokeStep(std::string tool, int col, int row) {
    if (!history_) return;
    const bool merge = stroke_.open && stroke_.row != 0 && stroke_.generation == history_->generation() &&
                       history_->currentSerial() == stroke_.row && history_->find(stroke_.row);
    if (recordEdit(std::move(tool), col, row, false, merge) && stroke_.open && !merge) {
        stroke_.row = history_->currentSerial();
        stroke_.generation = history_->generation();
    }
}

bool EditorSession::recordEdit(std::string tool, int col, int row, bool always, bool merge) {
    if (!history_) return false;
    // Only the columns written since the last note can differ from the
    // history's copy.
    const auto [from, to] = doc_.grid.takeTouchedColumns();
    EditHistory::Change change{from, to, always, merge, MapSize{doc_.width, doc_.height}};
    if (!history_->record(std::as_const(doc_.grid).cells(),
                          EditNote{std::move(tool), col, row, std::chrono::system_clock::now()}, change))
        return false;
    reportChangedCells();
    return true;
}

void EditorSession::beginStroke() { stroke_ = Stroke{true, 0, 0}; }
void EditorSession::endStroke() { stroke_ = Stroke{}; }

// Every command that changes cells ends in noteEdit, so the entry it just
// added names exactly the cells the view has to show anew, whichever tool or
// command wrote them and whether or not it redrew them itself.
void EditorSession::reportChangedCells() {
    const EditHistory::Entry* newest = history_->find(history_->currentSerial());
    if (newest && newest->runs.empty()) return; // a row that changed no cell
    if (!newest) {
        // An edit larger than the whole budget is dropped at once: it may
        // have changed any cell.
        host_.cellsChanged(0, 0, kGridSize - 1, kGridSize - 1);
        return;
    }
    int x0 = kGridSize, y0 = kGridSize, x1 = -1, y1 = -1;
    for (const EditHistory::Run& run : newest->runs) {
        x0 = std::min(x0, int(run.col));
        x1 = std::max(x1, int(run.col));
        y0 = std::min(y0, int(run.row));
        y1 = std::max(y1, int(run.row) + int(run.length) - 1);
    }
    host_.cellsChanged(x0, y0, x1, y1);
}

bool EditorSession::jumpToHistory(uint64_t serial) {
    return jumpToHistory(serial, serial == EditHistory::kStartSerial ? std::string("Back to start")
                                                                     : "Back to #" + std::to_string(serial));
}

bool EditorSession::jumpToHistory(uint64_t serial, const std::string& rowName) {
    if (!history_) return false;
    const EditNote* note = history_->noteOf(serial);
    // A jump that would change nothing (the row is the current one, or the
    // map is back in its state anyway) takes no snapshot and marks nothing.
    if (!note) return false;
    const MapSize size = history_->sizeAfter(serial).value_or(MapSize{doc_.width, doc_.height});
    const bool resized = size != MapSize{doc_.width, doc_.height};
    if (!resized && !history_->differsAfter(serial, std::as_const(doc_.grid).cells()) &&
        !conflicts_.differsAfter(serial))
        return false;
    const int col = note->col, row = note->row;
    doc_.grid.saveUndo();
    conflicts_.snapshotTaken();
    history_->restoreAfter(serial, doc_.grid);
    if (resized) {
        doc_.width = size.width;
        doc_.height = size.height;
        regions_.mapResized();
        sizeMapView();
    }
    doc_.modified = true;
    const bool resolutions = conflicts_.jumped(serial);
    noteEdit(rowName, col, row, resolutions);
    if (resolutions) conflicts_.rowAdded();
    host_.repaintMap();
    return true;
}

} // namespace mapedit
