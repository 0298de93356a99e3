#pragma once
// Standard keys for the menu commands that have none of their own, each on a
// key the editor uses for nothing else (Ctrl+Z, Ctrl+F11 and F5 keep their
// meaning, F1 stays the "Tile" palette's flag key there). One row per
// command, found by its menu and item text and shown beside the item; a new
// menu adds its rows to the table.

#include <QKeySequence>
#include <QString>

#include <vector>

class QMenuBar;
class QWidget;

namespace mapedit {

struct MenuShortcut {
    const char* menu;  // the menu's text, e.g. "File(&F)"
    const char* item;  // the item's text
    const char* keys;  // portable text, e.g. "Ctrl+Shift+S"
    // Application-wide keys also work in the tool windows (a window that
    // takes the key itself keeps it); keys of the main window and its
    // children only (WidgetWithChildrenShortcut) leave the tool windows alone.
    Qt::ShortcutContext context = Qt::WindowShortcut;
};

const std::vector<MenuShortcut>& MenuShortcuts();

// Gives every item of the table its keys; returns the rows whose item the
// menus do not hold (none when the table and the menus agree). An item whose
// keys work within a widget and its children is also added to `owner` (the
// main window), the widget they work in.
std::vector<MenuShortcut> ApplyMenuShortcuts(QMenuBar* bar, QWidget* owner = nullptr);

} // namespace mapedit
