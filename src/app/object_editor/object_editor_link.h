#pragma once
// How the object editor meets the palettes: it borrows the "Tile Detail"
// palette while open, and edits the sets of the object set palette.

class QWidget;

namespace mapedit {

class ObjectEditorWindow;
class ObjectSetPaletteWindow;
class TileDetailPalette;

// Lends the editor the "Tile Detail" palette (given back to `home`) and lets
// the palette's double click and Enter edit a set: the editor opens on a copy
// of the set and "Ok" stores the composition in its place.
void ConnectObjectEditor(ObjectEditorWindow* editor, ObjectSetPaletteWindow* palette,
                         TileDetailPalette* tileDetail, QWidget* home);

} // namespace mapedit
