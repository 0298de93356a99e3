#include "core/session/segment_editing.h"

#include "core/segments/segment_files.h"
#include "core/session/editor_session.h"
#include "core/session/segment_project.h"

#include <memory>

namespace mapedit {

bool EditSegments(EditorSession& session) {
    SegmentProject& project = session.segments();
    if (project.projectDir.empty()) {
        session.host().showMessage(kSaveProjectFirstText);
        return false;
    }
    // Every segment is read before the grid changes: a segment that cannot be
    // read must not come back as an empty block that a later save would write.
    struct Window {
        SegmentCells segments[kWindowSegments][kWindowSegments];
    };
    auto window = std::make_unique<Window>();
    for (int i = 0; i < kWindowSegments; ++i)
        for (int j = 0; j < kWindowSegments; ++j) {
            const std::string& name = project.windowNames[i][j];
            if (name.empty()) continue;
            FileResult read =
                ReadSegmentFile(SegmentPath(project.projectDir, name), window->segments[i][j]);
            if (!read) {
                session.host().showError(read.reason);
                return false;
            }
        }
    MapDocument& doc = session.doc();
    doc.segmentEditing = true;
    doc.grid.zeroCells();
    for (int i = 0; i < kWindowSegments; ++i)
        for (int j = 0; j < kWindowSegments; ++j)
            PlaceSegment(doc.grid, kSegmentCells * i, kSegmentCells * j, window->segments[i][j]);
    session.restartHistory("Edit Segments");
    session.regions().mapLoaded();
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
    std::string failed, firstReason;
    for (int i = 0; i < kWindowSegments; ++i)
        for (int j = 0; j < kWindowSegments; ++j) {
            const std::string& name = project.windowNames[i][j];
            if (name.empty()) continue;
            FileResult saved = SaveSegment(doc.grid, kSegmentCells * i, kSegmentCells * j,
                                           SegmentPath(project.projectDir, name));
            if (saved) continue;
            failed += (failed.empty() ? "" : ", ") + name;
            if (firstReason.empty()) firstReason = saved.reason;
        }
    if (!failed.empty()) {
        // The changes are not all on disk: the map stays modified.
        session.host().showError(std::string(kSegmentsNotSavedText) + failed + " (" +
                                 firstReason + ")");
        return false;
    }
    doc.modified = false;
    if (session.documentSavedHook) session.documentSavedHook();
    return true;
}

} // namespace mapedit
