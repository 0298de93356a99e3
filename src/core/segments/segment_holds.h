#pragma once
// Who edits which segment. While an editor has a segment window loaded, every
// segment file of it has a small hold file beside it in the project folder
// (the segment file's name followed by ".hold") that names the user, the
// host, the editor's process and when the hold was taken and last refreshed.
// Another editor finds the hold and refuses to load the segment; the
// command-line writers refuse to write it.
//
// A hold whose editor is gone counts as free: on the editor's own host when
// its process no longer runs, seen from another host when it has not been
// refreshed for kHoldStaleSeconds (a holder refreshes every
// kHoldRefreshSeconds). The hold files are plain text, so a person can see
// who holds what with any file viewer.
//
// The clock and the process table come through HoldEnvironment, so the rules
// are tested with a clock the test moves and processes the test ends.

#include "core/map/file_result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mapedit {

inline constexpr int64_t kHoldRefreshSeconds = 30;
inline constexpr int64_t kHoldStaleSeconds = 300;
inline constexpr char kHoldExtension[] = ".hold"; // after the segment file's ".sem"

// The refusal: followed by each held segment as "NAME (USER on HOST since
// TIME)", separated by ", ".
inline constexpr char kSegmentsHeldText[] = "Segments held by another editor: ";

// What holds are judged by: the time, this host and its processes.
class HoldEnvironment {
public:
    virtual ~HoldEnvironment() = default;
    virtual int64_t now() const = 0; // seconds since 1970
    virtual std::string hostName() const = 0;
    virtual std::string userName() const = 0;
    virtual int64_t processId() const = 0;
    // Whether a process of this host with this id runs.
    virtual bool processAlive(int64_t pid) const = 0;
};

// The real clock, host name, user and process table.
const HoldEnvironment& SystemHoldEnvironment();

struct SegmentHold {
    std::string segment; // the segment's name (from the hold file's name)
    std::string user;
    std::string host;
    int64_t pid = 0;
    std::string editor; // the holding editor's own mark, unique per editor run
    int64_t since = 0;     // seconds since 1970
    int64_t refreshed = 0; // seconds since 1970
    bool operator==(const SegmentHold&) const = default;
};

// The hold file of a segment of a project folder.
std::string HoldPath(const std::string& projectDir, const std::string& segment);
// The hold file of a segment file named by its path.
std::string HoldPathOfSegmentFile(const std::string& segmentPath);
// True for a hold file's name ("A100101.sem.hold"); `segment` gets the
// segment's name.
bool IsHoldFileName(const std::string& fileName, std::string* segment = nullptr);

// The hold file's text and its reading; nothing when the text is no hold.
std::string HoldText(const SegmentHold& hold);
std::optional<SegmentHold> ParseHold(const std::string& text, const std::string& segment);
// The hold on a segment; nothing when it has no hold file, or a file that is
// no hold.
std::optional<SegmentHold> ReadHold(const std::string& projectDir, const std::string& segment);

// Whether the hold's editor may still be at work (see the top of this file).
bool HoldIsLive(const SegmentHold& hold, const HoldEnvironment& env);

// Every hold of a project folder, live or not, in the order of the segment
// names. A folder that cannot be listed has none.
std::vector<SegmentHold> ListHolds(const std::string& projectDir);

// The holds on the segments of the project whose .mp file is at
// `projectPath` (its folder holds them), in the order of the names. Refused
// when the project file cannot be read or names files outside its folder.
FileResult ListProjectHolds(const std::string& projectPath, std::vector<SegmentHold>& holds);

// The live holds on these segments, in their order, leaving out those of the
// editor whose mark is `exceptEditor`.
std::vector<SegmentHold> LiveHoldsOn(const std::string& projectDir, const std::vector<std::string>& segments,
                                     const HoldEnvironment& env, const std::string& exceptEditor = {});

// A time of a hold as people read it: local time, "YYYY-MM-DD HH:MM:SS".
std::string HoldTimeText(int64_t seconds);
// "NAME (USER on HOST since TIME)".
std::string HoldSummary(const SegmentHold& hold);
// The refusal naming each hold: kSegmentsHeldText and the summaries.
std::string HeldSegmentsText(const std::vector<SegmentHold>& holds);

// For writers outside the editor: a failure naming the holder when an
// editor holds the segment file at `segmentPath` (any file with a live hold
// beside it).
FileResult CheckSegmentFileFree(const std::string& segmentPath,
                                const HoldEnvironment& env = SystemHoldEnvironment());
// The same for segments of a project folder, named without ".sem"; one
// failure names every held one.
FileResult CheckSegmentsFree(const std::string& projectDir, const std::vector<std::string>& segments,
                             const HoldEnvironment& env = SystemHoldEnvironment());
// The same for files of a project folder named with their extension: the
// ".sem" files among them.
FileResult CheckSegmentFilesFree(const std::string& projectDir, const std::vector<std::string>& fileNames,
                                 const HoldEnvironment& env = SystemHoldEnvironment());

} // namespace mapedit
