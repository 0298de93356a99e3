#include "core/session/segment_editing.h"

#include "core/segments/segment_files.h"
#include "core/session/editor_session.h"
#include "core/session/segment_project.h"

#include <memory>

namespace mapedit {
namespace {

// Segment files that someone else wrote since the window read or last saved
// them are named before anything is written; false when the user keeps them.
// Where no file is now (or a folder, a FIFO...), nobody's work is, so
// writing there loses nothing (and anything but a file refuses the write).
bool confirmSavingOverChanges(EditorSession& session) {
    const SegmentProject& project = session.segments();
    std::string changed; // in reading order, row by row, as the names sort
    for (int j = 0; j < kWindowSegments; ++j)
        for (int i = 0; i < kWindowSegments; ++i) {
            const std::string& name = project.windowNames[i][j];
            if (name.empty()) continue;
            const FileStamp now = StampOfFile(SegmentPath(project.projectDir, name));
            if (now.state == FileStamp::State::Missing || now.state == FileStamp::State::Other) continue;
            if (FileChangedSince(project.windowStamps[i][j], now))
                changed += (changed.empty() ? "" : ", ") + name;
        }
    if (changed.empty()) return true;
    return session.host().askSaveOver(kSegmentsChangedText + changed + kSaveOverThemText);
}

} // namespace

bool ReadWindowSegments(EditorSession& session, WindowSegments& window) {
    const SegmentProject& project = session.segments();
    for (int i = 0; i < kWindowSegments; ++i)
        for (int j = 0; j < kWindowSegments; ++j) {
            const std::string& name = project.windowNames[i][j];
            if (name.empty()) continue;
            FileResult read =
                ReadSegmentFile(SegmentPath(project.projectDir, name), window.segments[i][j]);
            if (!read) {
                session.host().showError(read.reason);
                return false;
            }
        }
    return true;
}

void PlaceWindowSegments(EditorSession& session, const WindowSegments& window) {
    SegmentProject& project = session.segments();
    MapGrid& grid = session.doc().grid;
    grid.zeroCells();
    for (int i = 0; i < kWindowSegments; ++i)
        for (int j = 0; j < kWindowSegments; ++j) {
            PlaceSegment(grid, kSegmentCells * i, kSegmentCells * j, window.segments[i][j]);
            project.windowStamps[i][j] = window.segments[i][j].stamp;
        }
}

bool EditSegments(EditorSession& session) {
    SegmentProject& project = session.segments();
    if (project.projectDir.empty()) {
        session.host().showMessage(kSaveProjectFirstText);
        return false;
    }
    // Every segment is read before the grid changes: a segment that cannot be
    // read must not come back as an empty block that a later save would write.
    auto window = std::make_unique<WindowSegments>();
    if (!ReadWindowSegments(session, *window)) return false;
    MapDocument& doc = session.doc();
    doc.segmentEditing = true;
    doc.fileStamp = {}; // the segment files are watched instead of the map's
    PlaceWindowSegments(session, *window);
    session.restartHistory("Edit Segments");
    session.regions().mapLoaded();
    session.conflicts().mapLoaded();
    doc.width = kSegmentWindowCells;
    doc.height = kSegmentWindowCells;
    session.sizeMapView();
    doc.modified = false;
    session.host().repaintMap();
    return true;
}

bool SaveSegments(EditorSession& session) {
    MapDocument& doc = session.doc();
    // Without a window being edited the grid is an ordinary map (or an old
    // window let go): writing it into segment files would overwrite them with
    // an unrelated map, and clearing the flag would lose its edits.
    if (!doc.segmentEditing) {
        session.host().showMessage(kSegmentCancelledText);
        return false;
    }
    SegmentProject& project = session.segments();
    if (project.projectDir.empty()) {
        session.host().showMessage(kSaveProjectFirstText);
        return false;
    }
    if (!confirmSavingOverChanges(session)) return false;
    std::string failed, firstReason;
    for (int i = 0; i < kWindowSegments; ++i)
        for (int j = 0; j < kWindowSegments; ++j) {
            const std::string& name = project.windowNames[i][j];
            if (name.empty()) continue;
            FileResult saved = SaveSegment(doc.grid, kSegmentCells * i, kSegmentCells * j,
                                           SegmentPath(project.projectDir, name),
                                           &project.windowStamps[i][j]);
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
