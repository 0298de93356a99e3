#include "core/session/recovery_session.h"

#include "core/segments/project_file.h"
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

// A window is restored only where its project can hold it: the project grid
// would move any other window to its edge, and saving it there would write
// its cells into other segments' files.
FileResult checkSegmentWindow(const RecoveryInfo& info, const std::string& path) {
    if (info.kind != RecoveryKind::SegmentWindow) return FileResult::success();
    const SegmentWindowRef& ref = info.segment;
    if (!IsSafeSegmentIdent(ref.ident))
        return FileResult::failure(kBadIdentText + ref.ident + " (" + path + ")");
    const bool counts = ref.cols >= 1 && ref.cols <= kMaxSegmentCount && ref.rows >= 1 &&
                        ref.rows <= kMaxSegmentCount;
    if (!counts || ref.leftCol < 0 || ref.leftCol >= ref.cols || ref.topRow < 0 ||
        ref.topRow >= ref.rows)
        return FileResult::failure(
            path + ": the copy's segment window (column " + std::to_string(ref.leftCol) + ", row " +
            std::to_string(ref.topRow) + ") lies outside its project of " +
            std::to_string(ref.cols) + " x " + std::to_string(ref.rows) + " segments");
    return FileResult::success();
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
    // The record is checked before the copy's cells replace the map.
    if (FileResult r = ReadRecoveryInfo(path, info); !r) return r;
    if (FileResult r = checkSegmentWindow(info, path); !r) return r;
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
