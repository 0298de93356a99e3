#include "core/session/recovery_session.h"

#include "core/segments/segment_files.h"
#include "core/session/editor_session.h"
#include "core/session/segment_project.h"

#include <string>

namespace mapedit {
namespace {

// The segment window editable again, at the place the copy names; the cells
// come from the copy, not from the segment files.
void reopenSegmentWindow(EditorSession& session, const SegmentWindowRef& ref) {
    SegmentProject& project = session.segments();
    project.projectDir = ref.projectDir;
    project.edIdent = ref.ident;
    project.edCol = std::to_string(ref.cols);
    project.edRow = std::to_string(ref.rows);
    project.fillGrid(ref.ident, ref.cols, ref.rows);
    project.scrollTo(ref.leftCol, ref.topRow);
    project.originX = project.leftCol() * kSegmentCells;
    project.originY = project.topRow() * kSegmentCells;
    session.segmentOriginX = project.originX;
    session.segmentOriginY = project.originY;
    project.collectWindow();
    session.doc().segmentEditing = true;
}

} // namespace

RecoveryInfo DescribeForRecovery(const EditorSession& session, int64_t now) {
    const MapDocument& doc = session.doc();
    RecoveryInfo info;
    info.width = doc.width;
    info.height = doc.height;
    info.savedAt = now;
    info.fileName = doc.fileName;
    if (doc.segmentEditing) {
        const SegmentProject& project = session.segments();
        info.kind = RecoveryKind::SegmentWindow;
        info.segment = {project.projectDir, project.gridIdent(), project.colCount(), project.rowCount(),
                        project.originX / kSegmentCells, project.originY / kSegmentCells};
    }
    return info;
}

FileResult RestoreRecoveryCopy(EditorSession& session, const std::string& path) {
    RecoveryInfo info;
    MapDocument& doc = session.doc();
    if (FileResult r = LoadRecoveryCopy(path, info, doc.grid); !r) return r;
    doc.width = info.width;
    doc.height = info.height;
    if (info.kind == RecoveryKind::SegmentWindow) {
        reopenSegmentWindow(session, info.segment);
    } else {
        doc.segmentEditing = false;
    }
    // A map never saved keeps the status bar's "untitled" text.
    doc.fileName = info.fileName;
    if (!info.fileName.empty()) session.adoptFileName(info.fileName);
    doc.modified = true;
    // Ctrl+Z and the History both start on the restored map, never on the
    // empty grid the copy was read into.
    doc.grid.saveUndo();
    session.restartHistory("Restore");
    session.sizeMapView();
    session.timer1Timer();
    session.host().repaintMap();
    return FileResult::success();
}

} // namespace mapedit
