/*
 * Lends the editor the tile detail palette even when no set palette is given, then gives the set
 * palette a runner that loads a set into the editor, runs it and returns the stored cells, or
 * nothing when runEditor reports false.
 */
#include "app/object_editor/object_editor_link.h"

#include "app/object_editor/object_editor_window.h"
#include "app/palettes/object_set_palette_window.h"

#include <optional>

namespace mapedit {

void ConnectObjectEditor(ObjectEditorWindow* editor, ObjectSetPaletteWindow* palette,
                         TileDetailPalette* tileDetail, QWidget* home) {
    if (!editor) return;
    editor->setTileDetail(tileDetail, home);
    if (!palette) return;
    palette->setEditorRunner([editor](const ObjectSet* set) -> std::optional<ObjectSet> {
        editor->loadCells(set);
        if (!editor->runEditor()) return std::nullopt;
        ObjectSet edited;
        editor->storeCells(edited);
        return edited;
    });
}

} // namespace mapedit
