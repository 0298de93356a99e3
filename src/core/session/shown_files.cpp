/*
 * Watches the files whose contents the grid shows and, when another program rewrites one, either
 * reads them all again or records the change for the user to decide. shown() pairs each path with
 * the stamp it had when the editor last read or wrote it. check() compares that with the disk,
 * reloads an unmodified map, or stores the new stamps in toldStamps_ and sets pending_. reload()
 * hands off to the map reader or the segment-window reader; each saves an undo copy before
 * replacing the cells, and reload() records that copy's generation so undone() can mark the map
 * modified again. mapLoaded() must run when another map replaces the grid, so stale told stamps
 * and the recorded generation are dropped.
 */
#include "core/session/shown_files.h"

#include "core/map/map_file.h"
#include "core/segments/segment_files.h"
#include "core/session/editor_session.h"
#include "core/session/segment_editing.h"

#include <cstring>
#include <memory>

namespace mapedit {

// In segment mode the j index is the outer loop, so paths come out ordered by j, then i. An empty
// name marks a slot without a file, and a project without a directory yields no files.
std::vector<ShownFiles::Shown> ShownFiles::shown() const {
    std::vector<Shown> files;
    const MapDocument& doc = session_.doc();
    if (doc.segmentEditing) {
        const SegmentProject& project = session_.segments();
        if (project.projectDir.empty()) return files;
        for (int j = 0; j < kWindowSegments; ++j)
            for (int i = 0; i < kWindowSegments; ++i)
                if (!project.windowNames[i][j].empty())
                    files.push_back({SegmentPath(project.projectDir, project.windowNames[i][j]),
                                     project.windowStamps[i][j]});
    } else if (!doc.fileName.empty() && doc.fileStamp.state != FileStamp::State::Unknown) {
        // A named map is watched only when its stamp is known, since an Unknown stamp gives
        // nothing to compare the disk against.
        files.push_back({doc.fileName, doc.fileStamp});
    }
    return files;
}

std::vector<std::string> ShownFiles::paths() const {
    std::vector<std::string> paths;
    for (const Shown& s : shown()) paths.push_back(s.path);
    return paths;
}

// A file is fresh when it exists, differs from the stamp it was read with, and differs from any
// stamp already told. For example, a file told at stamp S1 and still at S1 is skipped, while one
// rewritten to S2 is told again.
ShownFiles::Change ShownFiles::check() {
    std::vector<std::string> fresh;
    std::map<std::string, FileStamp> now;
    for (const Shown& s : shown()) {
        const FileStamp stamp = StampOfFile(s.path);
        // A file removed (or turned into a folder) has nothing to read again;
        // the map keeps what it shows and a save puts the file back.
        if (stamp.state != FileStamp::State::Present || !FileChangedSince(s.read, stamp)) continue;
        const auto told = toldStamps_.find(s.path);
        if (told != toldStamps_.end() && told->second == stamp) continue;
        fresh.push_back(s.path);
        now[s.path] = stamp;
    }
    if (fresh.empty()) return Change::None;
    // An unmodified map reads every shown file again, not only the fresh ones, while changed_
    // names only the fresh ones. toldStamps_ is left alone here because reload() clears it.
    if (!session_.doc().modified) {
        const bool read = reload();
        changed_ = std::move(fresh);
        return read ? Change::Reloaded : Change::Failed;
    }
    // Stamps are recorded only when the change is told, so the next check stays silent until the
    // file changes once more.
    for (const auto& [path, stamp] : now) toldStamps_[path] = stamp;
    changed_ = std::move(fresh);
    pending_ = true;
    return Change::Told;
}

// On a failed read this returns before the modified flag, the told stamps or pending_ are touched,
// so a told change stays pending.
bool ShownFiles::reload() {
    const bool read = session_.doc().segmentEditing ? reloadWindow() : reloadMap();
    if (!read) return false;
    EditorSession& s = session_;
    s.doc_.modified = false;
    reloadUndo_ = s.doc_.grid.undoGeneration();
    reloadUndoValid_ = true;
    toldStamps_.clear();
    pending_ = false;
    s.noteEdit(kReloadedNote, -1, -1, true);
    s.host_.repaintMap();
    return true;
}

// The map's file is read aside first: a file that cannot be read changes
// nothing, and the undo copy (which the reader clears) keeps what was shown.
bool ShownFiles::reloadMap() {
    EditorSession& s = session_;
    MapDocument& doc = s.doc_;
    if (doc.fileName.empty()) return false;
    // The stamp is taken before the read, so a write that lands during the read leaves an older
    // stamp, and the next check finds that change.
    const FileStamp stamp = StampOfFile(doc.fileName);
    auto read = std::make_unique<MapGrid>();
    int width = 0, height = 0;
    if (FileResult loaded = LoadMapFile(doc.fileName, *read, width, height); !loaded) {
        s.host_.showError(loaded.reason);
        return false;
    }
    // The undo copy is saved before zeroCells so that it holds what was shown.
    doc.grid.saveUndo();
    s.conflicts_.snapshotTaken();
    doc.grid.zeroCells();
    const MapGrid& from = *read;
    // Only the read grid's used columns are copied, each as a whole column of kGridSize cells. The
    // remaining columns stay zero from zeroCells.
    for (int x = 0; x < from.usedColumns(); ++x)
        std::memcpy(doc.grid.column(x), from.column(x), size_t(kGridSize) * sizeof(MapCell));
    doc.fileStamp = stamp;
    // Regions and the view are resized only when the file's dimensions differ from the map's.
    if (width != doc.width || height != doc.height) {
        doc.width = width;
        doc.height = height;
        s.regions_.mapResized();
        s.sizeMapView();
    }
    return true;
}

bool ShownFiles::reloadWindow() {
    EditorSession& s = session_;
    auto window = std::make_unique<WindowSegments>();
    if (!ReadWindowSegments(s, *window)) return false;
    s.doc_.grid.saveUndo();
    s.conflicts_.snapshotTaken();
    PlaceWindowSegments(s, *window);
    return true;
}

// The generations match only when the undo just restored the copy the reload took. The valid flag
// keeps a stale generation from matching after mapLoaded().
void ShownFiles::undone() {
    if (reloadUndoValid_ && session_.doc().grid.undoGeneration() == reloadUndo_) session_.doc_.modified = true;
}

void ShownFiles::mapLoaded() {
    toldStamps_.clear();
    changed_.clear();
    pending_ = false;
    reloadUndoValid_ = false;
}

} // namespace mapedit
