#include "app/shell/startup_actions.h"

#include "app/recovery/crash_recovery.h"
#include "app/shell/editor_app.h"
#include "app/shell/main_window.h"

#include <QFileInfo>

namespace mapedit {

void RunStartupActions(EditorApp& editor, CrashRecovery* recovery, const QString& mapFile) {
    if (recovery && recovery->offerRestore(&editor.mainWindow())) return;
    if (mapFile.isEmpty()) return;
    // Handed on as the open dialog would: an absolute path.
    editor.session().openMapFile(QFileInfo(mapFile).absoluteFilePath().toStdString());
}

} // namespace mapedit
