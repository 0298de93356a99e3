#include "app/shell/startup_actions.h"

#include "app/recovery/crash_recovery.h"
#include "app/shell/editor_app.h"
#include "app/shell/main_window.h"

#include <QFileInfo>

namespace mapedit {

void RunStartupActions(EditorApp& editor, CrashRecovery* recovery, const QString& mapFile) {
    // The offer is the one window on screen: no palette can stand over it.
    const bool restored = recovery && recovery->offerRestore(&editor.mainWindow());
    editor.restorePaletteState();
    if (restored || mapFile.isEmpty()) return;
    // Handed on as the open dialog would: an absolute path. It joins the
    // recent files as any map opened does.
    editor.mainWindow().openFile(QFileInfo(mapFile).absoluteFilePath());
}

} // namespace mapedit
