#pragma once
// What the tools, buttons, palettes and keys do, told to the user: the one-line
// tooltips of the tool bar and the palettes, and the rows of the "Keys and
// Mouse" window. Kept together so that a tooltip and its table row say the
// same thing.

#include "app/dialogs/keys_help_window.h"
#include "core/tools/tool_state.h"

#include <QString>

#include <vector>

namespace mapedit {

struct AppWindows;

// The Help menu's item that shows the "Keys and Mouse" window.
inline constexpr char kKeysHelpItem[] = QT_TRANSLATE_NOOP("mapedit::MainWindow", "Keys and Mouse");

// The tooltip of an edit-mode button.
QString ModeHint(EditMode mode);
// The tooltip of another tool-bar button, by its text ("z", "Lt", "Exit", …);
// empty for a text it does not know.
QString ButtonHint(const QString& buttonText);
// Gives every palette window its tooltip.
void SetPaletteHints(const AppWindows& windows);

// Every row of the "Keys and Mouse" window: the modes with their draw
// targets, the draw targets, the keys of the map view, the menus' keys (from
// the menu shortcut table) and those of the tool windows.
std::vector<KeyHelpRow> KeysHelpRows();

} // namespace mapedit
