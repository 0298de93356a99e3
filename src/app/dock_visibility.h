#pragma once
// Docks that come back as the user left them: shown or hidden by their menu
// item, remembered between runs in the editor's settings.

class QDockWidget;
class QString;

namespace mapedit {

// Shows or hides `dock` as last remembered under `key` (hidden the first
// time) and remembers every later choice from its menu item.
void RememberDockVisibility(QDockWidget& dock, const QString& key);

} // namespace mapedit
