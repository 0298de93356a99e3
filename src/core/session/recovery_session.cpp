#include "core/session/recovery_session.h"

#include "core/session/editor_session.h"
#include "core/session/segment_project.h"

#include <string>

namespace mapedit {

RecoveryInfo DescribeForRecovery(const EditorSession& session, int64_t now) {
    const MapDocument& doc = session.doc();
    RecoveryInfo info;
    info.width = doc.width;
    info.height = doc.height;
    info.savedAt = now;
    info.fileName = doc.fileName;
    if (doc.segmentEditing) {
        info.kind = RecoveryKind::SegmentWindow;
        info.segment = session.segments().windowRef();
    }
    return info;
}

FileResult RestoreRecoveryCopy(EditorSession& session, const std::string& path) {
    RecoveryInfo info;
    MapDocument& doc = session.doc();
    if (FileResult r = LoadRecoveryCopy(path, info, doc.grid); !r) return r;
    doc.width = info.width;
    doc.height = info.height;
    doc.segmentEditing = false;
    if (info.kind == RecoveryKind::SegmentWindow) {
        // A copy whose project would lead its saves outside a proper project
        // folder still gives its cells back, as an ordinary map.
        if (FileResult reopened = session.segments().reopenWindow(info.segment); !reopened)
            session.host().showError(kRestoredAsMapText + reopened.reason);
    }
    session.segments().holdOnlyEditedWindow(); // a window edited before is let go
    // A map never saved keeps the status bar's "untitled" text.
    doc.fileName = info.fileName;
    if (!info.fileName.empty()) session.adoptFileName(info.fileName);
    doc.modified = true;
    // Ctrl+Z and the History both start on the restored map, never on the
    // empty grid the copy was read into.
    doc.grid.saveUndo();
    session.restartHistory("Restore");
    session.regions().mapLoaded(); // the cells selected before belong to another map
    session.conflicts().mapLoaded();
    session.sizeMapView();
    session.timer1Timer();
    session.host().repaintMap();
    return FileResult::success();
}

} // namespace mapedit
