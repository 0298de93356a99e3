#pragma once
// Where the windows were when the editor last closed: the main window's
// geometry with its docks, and each palette's position and whether it was
// shown. Kept in the editor's settings between runs.

class QMainWindow;
class QSettings;

namespace mapedit {

struct AppWindows;

void SaveWindowState(QSettings& settings, const QMainWindow& main, const AppWindows& windows);
// The main window's geometry and docks; false when none were kept. Call
// before the window is first shown.
bool RestoreMainWindowState(QSettings& settings, QMainWindow& main);
// Positions of the palettes, and shows those that were shown. Call after the
// main window's first showing (which gives the palettes their rows).
void RestorePaletteState(QSettings& settings, const AppWindows& windows);

} // namespace mapedit
