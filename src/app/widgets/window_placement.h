#pragma once
// Start positions of the tool windows: along the right edge of the screen or
// of the main window's map view, where they cover the least of the map and
// none of the menus, and the places the user moved a window to, kept between
// runs.

#include <QRect>
#include <QString>

class QWidget;

namespace mapedit {

// Puts the window's right edge `fromRight` pixels left of the screen's right
// edge, its top `top` pixels below the screen's top.
void PlaceAtScreenRight(QWidget* window, int fromRight, int top);
// The same, and at the first showing, unless the window was put elsewhere
// meanwhile (a remembered place), the same offsets from the top right corner
// of the main window's map view, so it covers neither the docks beside the
// map nor the tool bar. The window's parent is the main window.
void PlaceAtMapRight(QWidget* window, int fromRight, int top);

// The client area of the main window `mainWindow` (its central widget without
// scroll bars) in screen coordinates; invalid while it is not shown.
QRect MainClientArea(const QWidget* mainWindow);

// Puts the window, frame included, into the top right corner of `client`
// (screen coordinates); a window wider than `client` starts at its left edge.
void PlaceAtClientRight(QWidget* window, const QRect& client);

// Puts the window where it stood when RememberPlace last stored it under
// `key` (kept on a screen that is still there); false when nothing is stored.
bool RestorePlace(QWidget* window, const QString& key);
void RememberPlace(const QWidget* window, const QString& key);

} // namespace mapedit
