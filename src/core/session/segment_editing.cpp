#include "core/session/segment_editing.h"

#include "core/segments/segment_files.h"
#include "core/session/editor_session.h"
#include "core/session/segment_project.h"

namespace mapedit {

bool EditSegments(EditorSession& session) {
    SegmentProject& project = session.segments();
    if (project.projectDir.empty()) {
        session.host().showMessage(kSaveProjectFirstText);
        return false;
    }
    MapDocument& doc = session.doc();
    doc.segmentEditing = true;
    doc.grid.zeroCells();
    for (int i = 0; i < kWindowSegments; ++i)
        for (int j = 0; j < kWindowSegments; ++j)
            if (!project.windowNames[i][j].empty())
                LoadSegment(doc.grid, kSegmentCells * i, kSegmentCells * j,
                            SegmentPath(project.projectDir, project.windowNames[i][j]));
    session.restartHistory();
    doc.width = kSegmentWindowCells;
    doc.height = kSegmentWindowCells;
    session.sizeMapView();
    doc.modified = false;
    session.host().repaintMap();
    return true;
}

bool SaveSegments(EditorSession& session) {
    SegmentProject& project = session.segments();
    if (project.projectDir.empty()) {
        session.host().showMessage(kSaveProjectFirstText);
        return false;
    }
    MapDocument& doc = session.doc();
    for (int i = 0; i < kWindowSegments; ++i)
        for (int j = 0; j < kWindowSegments; ++j)
            if (!project.windowNames[i][j].empty())
                SaveSegment(doc.grid, kSegmentCells * i, kSegmentCells * j,
                            SegmentPath(project.projectDir, project.windowNames[i][j]));
    doc.modified = false;
    return true;
}

} // namespace mapedit
