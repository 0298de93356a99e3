#pragma once
// The files whose contents the editor shows: the open map's file, or the
// segment files of the window being edited. When another program writes one
// of them, a map without changes of its own is read again at once, as one
// edit ("Reloaded" in the History, so Ctrl+Z and the History bring back what
// was shown); a map with unsaved changes is left as it is and the change is
// told, once, until the user reloads or keeps the map as it is.
//
// Whoever watches the files (the window, a test) calls check() when one of
// paths() may have changed; checking more often than needed costs a stat
// per file and changes nothing.

#include "core/map/file_stamp.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mapedit {

class EditorSession;

inline constexpr char kReloadedNote[] = "Reloaded";

class ShownFiles {
public:
    explicit ShownFiles(EditorSession& session) : session_(session) {}

    // The files the grid shows now (none for a new map, a map from a batch
    // conversion, or a window restored without its project).
    std::vector<std::string> paths() const;

    enum class Change {
        None,     // nothing new on disk
        Reloaded, // the map had no changes and was read again
        Told,     // the map has changes: changedFiles() name the new files
        Failed,   // a file could not be read again (the reason was shown)
    };
    Change check();
    // The files of the last change found (read again or told), as paths.
    const std::vector<std::string>& changedFiles() const { return changed_; }
    // Whether a change was told and waits for reload() or keepMine().
    bool pending() const { return pending_; }

    // "Reload": every shown file is read again as one edit, whatever the map
    // holds; the map is then unmodified. False (nothing changed, the reason
    // shown) when a file cannot be read.
    bool reload();
    // "Keep mine": the change told is not told again; a later change is.
    // The map stays modified, and saving a segment window still asks before
    // writing over files that changed.
    void keepMine() { pending_ = false; }

    // Ctrl+Z restores the undo copy: when the reload took it, the map again
    // differs from its files.
    void undone();
    // The grid holds another map (a load, New): what was told is forgotten.
    void mapLoaded();

private:
    struct Shown {
        std::string path;
        FileStamp read; // as the editor read or wrote it
    };
    std::vector<Shown> shown() const;
    bool reloadMap();
    bool reloadWindow();

    EditorSession& session_;
    // The stamp each file had when its change was told, so a file changes
    // again only when it differs from that too.
    std::map<std::string, FileStamp> toldStamps_;
    std::vector<std::string> changed_;
    bool pending_ = false;
    uint64_t reloadUndo_ = 0; // the undo copy's generation a reload took
    bool reloadUndoValid_ = false;
};

} // namespace mapedit
