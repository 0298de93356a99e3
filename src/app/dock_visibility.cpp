/*
 * Stores each dock's shown state in QSettings under "docks/<key>/visible". It restores the state
 * at once and rewrites it on each toggle of the dock's menu action.
 */
#include "app/dock_visibility.h"

#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QSettings>

namespace mapedit {
namespace {

const QString kOrganisation = QStringLiteral("mapedit");
const QString kApplication = QStringLiteral("mapedit");

} // namespace

void RememberDockVisibility(QDockWidget& dock, const QString& key) {
    const QString name = QStringLiteral("docks/") + key + QStringLiteral("/visible");
    // With no stored value the dock starts hidden.
    dock.setVisible(QSettings(kOrganisation, kApplication).value(name, false).toBool());
    QObject::connect(dock.toggleViewAction(), &QAction::toggled, &dock, [&dock, name](bool on) {
        // Hiding along with the closing main window is not the user's choice.
        const QWidget* main = dock.parentWidget();
        // A hide arriving while the parent window is already invisible is skipped, so the stored
        // value stays as it was.
        if (!on && main && !main->isVisible()) return;
        QSettings(kOrganisation, kApplication).setValue(name, on);
    });
}

} // namespace mapedit
