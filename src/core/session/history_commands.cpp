// The session's side of the history of edits: the note after each change of
// the grid and the jump back to an earlier entry.

#include "core/session/editor_session.h"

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
                        doc_.grid.usedColumns());
}

void EditorSession::noteEdit(std::string tool, int col, int row) {
    if (!history_) return;
    // Only the columns written since the last note can differ from the
    // history's copy.
    const auto [from, to] = doc_.grid.takeTouchedColumns();
    history_->record(std::as_const(doc_.grid).cells(),
                     EditNote{std::move(tool), col, row, std::chrono::system_clock::now()}, from, to);
}

bool EditorSession::jumpToHistory(uint64_t serial) {
    if (!history_) return false;
    const EditNote* note = history_->noteOf(serial);
    // A jump that would change nothing (the row is the current one, or the
    // map is back in its state anyway) takes no snapshot and marks nothing.
    if (!note || !history_->differsAfter(serial, std::as_const(doc_.grid).cells())) return false;
    const int col = note->col, row = note->row;
    doc_.grid.saveUndo();
    history_->restoreAfter(serial, doc_.grid);
    doc_.modified = true;
    noteEdit(serial == EditHistory::kStartSerial ? std::string("Back to start")
                                                 : "Back to #" + std::to_string(serial),
             col, row);
    host_.repaintMap();
    return true;
}

} // namespace mapedit
