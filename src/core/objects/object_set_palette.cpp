/*
 * Holds the palette's list of set entries, a one-set clipboard and the current grid row, and turns
 * grid keys into edits of the list. Each operation that changes the list's length ends with
 * rowsChanged, so the current row never points past the extra last row. Loading hands sets_
 * straight to LoadSetFile. editSet passes the current entry to an editor the caller supplies and
 * stores what it returns with replaceSet.
 */
#include "core/objects/object_set_palette.h"

#include "core/objects/object_set_file.h"

#include <filesystem>

namespace mapedit {

const ObjectSet* ObjectSetPalette::getSet(int i) const {
    // An entry that holds no set is an empty slot, and it gives null just as an index outside the
    // list does.
    if (i < 0 || i >= count() || !sets_[size_t(i)]) return nullptr;
    return &*sets_[size_t(i)];
}

void ObjectSetPalette::rowsChanged() {
    // This only ever moves the row up. With three entries (four rows) and row 3, a delete leaves
    // three rows, so the row becomes 2, the new-set row.
    if (row_ > rowCount() - 1) row_ = rowCount() - 1;
}

void ObjectSetPalette::insertSet(int i, SetEntry entry) {
    // i == count is allowed, so inserting on the new-set row appends.
    if (i < 0 || i > count()) return;
    sets_.insert(sets_.begin() + i, std::move(entry));
    rowsChanged();
}

void ObjectSetPalette::replaceSet(int i, ObjectSet set) {
    if (i < 0) return;
    // Any index from count upward appends, so editing the new-set row adds a set.
    if (i < count())
        sets_[size_t(i)] = std::move(set);
    else
        sets_.emplace_back(std::move(set));
    rowsChanged();
}

void ObjectSetPalette::deleteSet(int i, bool forced) {
    if (i < 0 || i >= count()) return;
    // An empty slot goes at once, but a slot holding a set goes only when forced (Ctrl+Delete).
    if (sets_[size_t(i)] && !forced) return;
    sets_.erase(sets_.begin() + i);
    rowsChanged();
}

void ObjectSetPalette::copySet(int i) {
    if (i < 0 || i >= count()) return;
    clip_.clear();
    // An empty slot leaves the clipboard empty, so a paste then does nothing.
    if (const ObjectSet* set = getSet(i)) clip_ = *set;
}

void ObjectSetPalette::pasteSet(int i) {
    // The clipboard is kept, so the same set can be pasted again and again, each time before row
    // i.
    if (clip_.empty()) return;
    insertSet(i, clip_);
}

void ObjectSetPalette::freeSets() {
    sets_.clear();
    rowsChanged();
}

FileResult ObjectSetPalette::loadSetFile(const std::string& path) {
    // Runs even when the list was left as it was, which is harmless.
    FileResult result = LoadSetFile(path, sets_);
    rowsChanged();
    return result;
}

FileResult ObjectSetPalette::saveSetFile(const std::string& path) const {
    return SaveSetFile(path, sets_);
}

FileResult ObjectSetPalette::loadDefaultSets(const std::string& folder) {
    const std::filesystem::path path =
        folder.empty() ? std::filesystem::path(kDefaultSetFile)
                       : std::filesystem::path(folder) / kDefaultSetFile;
    return loadSetFile(path.string());
}

bool ObjectSetPalette::editSet(const EditorRunner& runEditor) {
    if (!runEditor || row_ < 0) return false;
    // The new-set row and empty slots give null here, so the editor opens on an empty composition.
    std::optional<ObjectSet> edited = runEditor(currentSet());
    if (!edited) return false;
    replaceSet(row_, std::move(*edited));
    return true;
}

SetKeyAction ObjectSetPalette::keyDown(int key, const ShiftState& mods) {
    switch (key) {
    case kKeyEnter:
        return SetKeyAction::EditSet;
    case kKeyInsert:
        // Ctrl alone copies and Shift alone pastes. Any other combination, no modifier included,
        // inserts an empty slot.
        if (mods.ctrl && !mods.shift && !mods.alt) {
            copySet(row_);
            return SetKeyAction::Copied;
        }
        if (mods.shift && !mods.ctrl && !mods.alt)
            pasteSet(row_);
        else
            insertSet(row_, std::nullopt);
        return SetKeyAction::Repaint;
    case kKeyDelete:
        // Without Ctrl, only an empty slot is removed.
        deleteSet(row_, mods.ctrl);
        return SetKeyAction::Repaint;
    case kSetKeyF5:
        return SetKeyAction::RepaintMap;
    default:
        return SetKeyAction::None;
    }
}

} // namespace mapedit
