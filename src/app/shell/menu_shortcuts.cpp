#include "app/shell/menu_shortcuts.h"

#include "app/shell/tool_hints.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace mapedit {

const std::vector<MenuShortcut>& MenuShortcuts() {
    static const std::vector<MenuShortcut> table = {
        {"File(&F)", "New", "Ctrl+N"},
        {"File(&F)", "Open(&O)", "Ctrl+O"},
        {"File(&F)", "Save", "Ctrl+S"},
        {"File(&F)", "Save As", "Ctrl+Shift+S"},
        {"File(&F)", "Exit", "Ctrl+Q"},
        {"Edit(&E)", "Copy", "Ctrl+C"},
        {"Edit(&E)", "Cut", "Ctrl+X"},
        {"Edit(&E)", "Delete", "Del"},
        {"Edit(&E)", "Paste", "Ctrl+V"},
        {"Edit(&E)", "Select All", "Ctrl+A"},
        {"Help(&H)", kKeysHelpItem, "F1", Qt::ApplicationShortcut},
    };
    return table;
}

std::vector<MenuShortcut> ApplyMenuShortcuts(QMenuBar* bar) {
    std::vector<MenuShortcut> missing;
    for (const MenuShortcut& row : MenuShortcuts()) {
        QAction* found = nullptr;
        for (QAction* menu : bar->actions()) {
            if (menu->text() != QLatin1String(row.menu) || !menu->menu()) continue;
            for (QAction* item : menu->menu()->actions())
                if (item->text() == QString::fromUtf8(row.item)) found = item;
        }
        if (!found) {
            missing.push_back(row);
            continue;
        }
        found->setShortcut(QKeySequence(QString::fromLatin1(row.keys)));
        found->setShortcutContext(row.context);
    }
    return missing;
}

} // namespace mapedit
