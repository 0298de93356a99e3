// The session's side of the history of edits: the note after each change of
// the grid and the jump back to an earlier entry.

#include "core/session/editor_session.h"

#include <utility>

namespace mapedit {

void EditorSession::attachHistory(EditHistory* history) {
    history_ = history;
    restartHistory();
}

void EditorSession::restartHistory() {
    if (history_) history_->reset(std::as_const(doc_.grid).cells());
}

void EditorSession::noteEdit(std::string tool, int col, int row) {
    if (!history_) return;
    history_->record(std::as_const(doc_.grid).cells(),
                     EditNote{std::move(tool), col, row, std::chrono::system_clock::now()});
}

bool EditorSession::jumpToHistory(uint64_t serial) {
    if (!history_) return false;
    const EditHistory::Entry* entry = history_->find(serial);
    // The newest entry is the state the map is in already.
    if (!entry || entry == &history_->entries().back()) return false;
    const int col = entry->note.col, row = entry->note.row;
    doc_.grid.saveUndo();
    history_->restoreAfter(serial, doc_.grid.cells());
    doc_.modified = true;
    noteEdit("Back to #" + std::to_string(serial), col, row);
    host_.repaintMap();
    return true;
}

} // namespace mapedit
