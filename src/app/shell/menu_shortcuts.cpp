#include "app/shell/menu_shortcuts.h"

#include "app/shell/tool_hints.h"

#include <QAction>
#include <QCoreApplication>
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
        // Only while the main window has the focus: the palettes keep their
        // own Delete and Ctrl keys.
        {"Edit(&E)", "Copy", "Ctrl+C", Qt::WidgetWithChildrenShortcut},
        {"Edit(&E)", "Cut", "Ctrl+X", Qt::WidgetWithChildrenShortcut},
        {"Edit(&E)", "Delete", "Del", Qt::WidgetWithChildrenShortcut},
        {"Edit(&E)", "Paste", "Ctrl+V", Qt::WidgetWithChildrenShortcut},
        {"Edit(&E)", "Select All", "Ctrl+A", Qt::WidgetWithChildrenShortcut},
        // Keys nothing else answers: Ctrl+Z (with any other modifier too)
        // stays the one-step undo.
        {"Edit(&E)", "Step Back", "Alt+Left", Qt::WidgetWithChildrenShortcut},
        {"Edit(&E)", "Step Forward", "Alt+Right", Qt::WidgetWithChildrenShortcut},
        {"Tools(&T)", "Go to Cell…", "Ctrl+G", Qt::WidgetWithChildrenShortcut},
        {"Tools(&T)", "Find Next", "F3", Qt::WidgetWithChildrenShortcut},
        {"Help(&H)", kKeysHelpItem, "F1", Qt::ApplicationShortcut},
    };
    return table;
}

std::vector<MenuShortcut> ApplyMenuShortcuts(QMenuBar* bar, QWidget* owner) {
    std::vector<MenuShortcut> missing;
    for (const MenuShortcut& row : MenuShortcuts()) {
        QAction* found = nullptr;
        for (QAction* menu : bar->actions()) {
            // The texts as the main window shows them, in the language in use.
            if (menu->text() != QCoreApplication::translate("mapedit::MainWindow", row.menu) || !menu->menu())
                continue;
            for (QAction* item : menu->menu()->actions())
                if (item->text() == QCoreApplication::translate("mapedit::MainWindow", row.item)) found = item;
        }
        if (!found) {
            missing.push_back(row);
            continue;
        }
        found->setShortcut(QKeySequence(QString::fromLatin1(row.keys)));
        found->setShortcutContext(row.context);
        if (row.context == Qt::WidgetWithChildrenShortcut && owner) owner->addAction(found);
    }
    return missing;
}

} // namespace mapedit
