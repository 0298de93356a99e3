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
    // recent files as any map opened does. A segment project is no map: it
    // opens in the Segments window, as that window's Open would.
    const QFileInfo file(mapFile);
    if (file.suffix().compare("mp", Qt::CaseInsensitive) == 0 && !file.isDir())
        editor.windows().segmentWindow->openProject(file.absoluteFilePath());
    else
        editor.mainWindow().openFile(file.absoluteFilePath());
}

} // namespace mapedit
