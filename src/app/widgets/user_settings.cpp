/*
 * Each caller gets a fresh QSettings opened on the same per-user INI file.
 */
#include "app/widgets/user_settings.h"

namespace mapedit {

QSettings UserSettings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, "mapedit", "mapedit");
}

} // namespace mapedit
