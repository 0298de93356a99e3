#pragma once
// The user's one settings file: recent files, window places, the library
// folder, the language, the History's budget and the recovery interval all
// live in it (~/.config/mapedit/mapedit.ini on Linux). Every part of the
// editor opens it through here, so none reads another file by mistake.

#include <QSettings>

namespace mapedit {

QSettings UserSettings();

} // namespace mapedit
