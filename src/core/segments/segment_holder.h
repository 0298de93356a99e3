#pragma once
// The holds one editor keeps on the segments of the window it edits (see
// segment_holds.h): taken as a window is loaded, refreshed while it is
// edited, released as it moves on or editing ends, and when the editor goes.
//
// Every call may come from another thread than the others (a script keeps
// its holds fresh while it waits for its next line).

#include "core/segments/segment_holds.h"

#include <mutex>
#include <string>
#include <vector>

namespace mapedit {

class SegmentHolder {
public:
    explicit SegmentHolder(const HoldEnvironment& env = SystemHoldEnvironment());
    // Releases every hold.
    ~SegmentHolder();
    SegmentHolder(const SegmentHolder&) = delete;
    SegmentHolder& operator=(const SegmentHolder&) = delete;

    // Holds every named segment of the folder (empty names are skipped; holds
    // already kept stay as they are, with their time). A hold whose editor is
    // gone is taken over. When live holds of other editors lie on any of
    // them, no new hold is kept and those holds are returned. A hold file
    // that cannot be written (a folder nobody may write) is not kept and
    // stops nothing: the segments are no less readable.
    std::vector<SegmentHold> take(const std::string& folder, const std::vector<std::string>& segments);
    // Releases every hold but those on these segments of the folder.
    void keepOnly(const std::string& folder, const std::vector<std::string>& segments);
    void releaseAll();
    // Writes the time into every kept hold. A hold that another editor has
    // taken over meanwhile (it judged this editor gone) is lost: no longer
    // kept, its segment returned. A hold file someone removed is made again.
    std::vector<std::string> refresh();

    // This editor's mark in its hold files.
    const std::string& editorId() const { return editor_; }
    bool holds(const std::string& folder, const std::string& segment) const;
    // The segments held in the folder, in the order they were taken.
    std::vector<std::string> held(const std::string& folder) const;
    const HoldEnvironment& environment() const { return env_; }

private:
    struct Kept {
        std::string folder;
        std::string segment;
        int64_t since = 0;
    };
    enum class Acquire { Taken, HeldByOther, NotWritten };
    Acquire acquire(const Kept& kept, SegmentHold* other);
    SegmentHold holdOf(const Kept& kept, int64_t now) const;
    void release(const Kept& kept);
    bool isKept(const std::string& folder, const std::string& segment) const;

    const HoldEnvironment& env_;
    std::string editor_;
    std::string user_, host_;
    int64_t pid_ = 0;
    mutable std::mutex mutex_;
    std::vector<Kept> kept_;
};

} // namespace mapedit
