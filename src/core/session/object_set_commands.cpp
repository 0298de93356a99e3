// The object set palette's clicks, keys and file buttons, and the Object Tile
// Set tool, as the session runs them.

#include "core/session/editor_session.h"
#include "core/objects/object_set_placement.h"

namespace mapedit {

// Choosing a row makes the object set the draw target and shows the chosen set's cells as the
// selection. A cell counts as filled when its object number is zero or more, so a negative number
// shows as an empty cell. With no current set the selection is cleared.
void EditorSession::objectSetGridClick(int row) {
    objectSets_.setCurrentRow(row);
    tools_.drawTarget = DrawTarget::ObjectSet;
    const ObjectSet* set = objectSets_.currentSet();
    if (!set) {
        setSelection(nullptr);
    } else {
        std::vector<SelectionCell> cells;
        cells.reserve(set->size());
        for (const ObjSetCell& c : *set) cells.push_back({c.x, c.y, c.objectNum >= 0});
        setSelection(&cells);
    }
    // The host is told only after both the target and the selection are set.
    host_.toolStateChanged();
}

SetKeyAction EditorSession::objectSetKeyDown(int key, const ShiftState& shift) {
    const SetKeyAction action = objectSets_.keyDown(key, shift);
    if (action == SetKeyAction::RepaintMap) host_.repaintMap();
    return action;
}

bool EditorSession::objectSetLoadClick() {
    const std::optional<std::string> path = host_.chooseSetFileToOpen();
    // A cancelled dialog is not a failure: it returns true and shows no message.
    if (!path) return true;
    const FileResult loaded = objectSets_.loadSetFile(*path);
    // Only a failed load shows its reason; the result tells the caller whether the file was read.
    if (!loaded) host_.showError(loaded.reason);
    return bool(loaded);
}

bool EditorSession::objectSetSaveClick() {
    const std::optional<std::string> path = host_.chooseSetFileToSave();
    if (!path) return true;
    const FileResult saved = objectSets_.saveSetFile(*path);
    if (!saved) host_.showError(saved.reason);
    return bool(saved);
}

void EditorSession::putObjectSet(int col, int row) {
    ToolContext ctx = toolContext();
    // The current set is passed as it stands, which is null when no row is chosen.
    PutObjectSet(ctx, col, row, objectSets_.currentSet());
}

} // namespace mapedit
