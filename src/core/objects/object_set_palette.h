#pragma once
// The object set palette's state: the list of sets (with empty slots), its
// clipboard and the current row of its grid, which always has one row more
// than the list has entries (the last row stands for a new set).

#include "core/map/file_result.h"
#include "core/objects/object_set.h"
#include "core/tools/tool_state.h"

#include <functional>
#include <optional>
#include <string>

namespace mapedit {

// Virtual-key codes of the palette's keys.
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyInsert = 45;
inline constexpr int kKeyDelete = 46;
inline constexpr int kSetKeyF5 = 116;

// What the window has to do after a key.
enum class SetKeyAction {
    None,       // not a palette key: the grid keeps its own meaning
    EditSet,    // Enter: as a double click on the current row
    Repaint,    // the list changed (or may have): repaint the grid
    Copied,     // the clipboard changed; nothing to repaint
    RepaintMap, // F5: repaint the main window's map view
};

class ObjectSetPalette {
public:
    // Shows the object editor on a copy of `set` (none: an empty composition)
    // and returns the composition on OK, none when cancelled.
    using EditorRunner = std::function<std::optional<ObjectSet>(const ObjectSet* set)>;

    const SetList& sets() const { return sets_; }
    const ObjectSet& clipCells() const { return clip_; }
    int count() const { return int(sets_.size()); }
    int rowCount() const { return count() + 1; }
    int currentRow() const { return row_; }
    void setCurrentRow(int row) { row_ = row; }

    // The set at entry i; none outside the list or for an empty slot.
    const ObjectSet* getSet(int i) const;
    const ObjectSet* currentSet() const { return getSet(row_); }

    // Indices outside 0..count are ignored by every operation below.
    void insertSet(int i, SetEntry entry);
    void replaceSet(int i, ObjectSet set);
    void deleteSet(int i, bool forced);
    void copySet(int i);
    void pasteSet(int i);
    void freeSets();

    FileResult loadSetFile(const std::string& path);
    FileResult saveSetFile(const std::string& path) const;
    // "qor.set" in the working folder `folder` (empty: the current folder).
    FileResult loadDefaultSets(const std::string& folder);

    // Double click or Enter: edits the current row's entry; true when the
    // editor was left with OK and the entry replaced.
    bool editSet(const EditorRunner& runEditor);

    // A key in the grid, with the exact modifiers held.
    SetKeyAction keyDown(int key, const ShiftState& mods);

private:
    // The grid's row count follows the list; the current row stays on it.
    void rowsChanged();

    SetList sets_;
    ObjectSet clip_;
    int row_ = 0;
};

} // namespace mapedit
