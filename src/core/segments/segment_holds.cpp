/*
 * Implements the hold files: HoldText writes the plain text format and ParseHold reads it back,
 * and each hold path is its segment file's path with kHoldExtension appended. HoldIsLive is the
 * liveness rule, and LiveHoldsOn and the Check functions judge holds by it. SystemEnvironment
 * supplies the real clock, host, user and process table through one function-local static.
 * ListHolds finds hold files in a folder by their names and parses each with ReadHold, and
 * ListProjectHolds narrows that list to the segment names of the project's grid. The Check
 * functions turn live holds into a FileResult failure whose message HeldSegmentsText builds.
 */
#include "core/segments/segment_holds.h"

#include "core/map/file_io.h"
#include "core/segments/project_file.h"
#include "core/segments/segment_files.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

namespace mapedit {
namespace {

// The first line of every hold file; ParseHold rejects any text whose first line differs from it.
constexpr char kHoldMagic[] = "mapedit segment hold";
constexpr char kSegmentSuffix[] = ".sem";

class SystemEnvironment : public HoldEnvironment {
public:
    int64_t now() const override { return int64_t(std::time(nullptr)); }
    std::string hostName() const override {
        char name[256] = {};
        // Passing one byte less than the buffer keeps the zero-filled last byte as a terminator
        // even if a long name is cut short; a failed call or an empty name falls back to
        // "localhost".
        if (::gethostname(name, sizeof name - 1) != 0 || !name[0]) return "localhost";
        return name;
    }
    std::string userName() const override {
        // The account's name, as the system knows it; the environment only
        // where the account has no entry (a container's bare uid).
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name && *pw->pw_name) return pw->pw_name;
        if (const char* user = std::getenv("USER"); user && *user) return user;
        return "uid " + std::to_string(::getuid());
    }
    int64_t processId() const override { return int64_t(::getpid()); }
    bool processAlive(int64_t pid) const override {
        // 0 and negative ids would name process groups, not one process.
        if (pid <= 0 || pid != int64_t(pid_t(pid))) return false;
        // Signal 0 only tests whether the process exists; EPERM means it exists but belongs to
        // another user, so it still counts as alive.
        return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
    }
};

// One line per value: line breaks in a value would start another field.
std::string oneLine(std::string value) {
    for (char& c : value)
        if (c == '\n' || c == '\r') c = ' ';
    return value;
}

// from_chars must consume the whole text: "12x" and "" fail, and so does a value outside int64_t,
// because ec is then result_out_of_range.
bool parseNumber(const std::string& text, int64_t& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

const HoldEnvironment& SystemHoldEnvironment() {
    static const SystemEnvironment env;
    return env;
}

std::string HoldPath(const std::string& projectDir, const std::string& segment) {
    return HoldPathOfSegmentFile(SegmentPath(projectDir, segment));
}

std::string HoldPathOfSegmentFile(const std::string& segmentPath) { return segmentPath + kHoldExtension; }

bool IsHoldFileName(const std::string& fileName, std::string* segment) {
    const std::string tail = std::string(kSegmentSuffix) + kHoldExtension;
    // At least one character must come before ".sem.hold", so a file named just ".sem.hold" is not
    // taken for the hold of an empty segment name.
    if (fileName.size() <= tail.size() || !endsWith(fileName, tail)) return false;
    // For example, "A100101.sem.hold" gives "A100101".
    if (segment) *segment = fileName.substr(0, fileName.size() - tail.size());
    return true;
}

std::string HoldText(const SegmentHold& hold) {
    std::ostringstream text;
    text << kHoldMagic << '\n'
         << "segment=" << oneLine(hold.segment) << '\n'
         << "user=" << oneLine(hold.user) << '\n'
         << "host=" << oneLine(hold.host) << '\n'
         << "pid=" << hold.pid << '\n'
         << "editor=" << oneLine(hold.editor) << '\n'
         << "since=" << hold.since << '\n'
         << "refreshed=" << hold.refreshed << '\n';
    return text.str();
}

// Lines without '=' and unknown keys are skipped, and so is the "segment" line, because the
// segment name always comes from the caller. When a key repeats, its last line decides, including
// whether the number parsed.
std::optional<SegmentHold> ParseHold(const std::string& text, const std::string& segment) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHoldMagic) return std::nullopt;
    SegmentHold hold;
    hold.segment = segment;
    bool havePid = false, haveSince = false, haveRefreshed = false;
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "user") hold.user = value;
        else if (key == "host") hold.host = value;
        else if (key == "editor") hold.editor = value;
        else if (key == "pid") havePid = parseNumber(value, hold.pid);
        else if (key == "since") haveSince = parseNumber(value, hold.since);
        else if (key == "refreshed") haveRefreshed = parseNumber(value, hold.refreshed);
    }
    // Without its editor's mark, host and times nobody can judge the hold.
    if (!havePid || !haveSince || !haveRefreshed || hold.editor.empty() || hold.host.empty())
        return std::nullopt;
    return hold;
}

std::optional<SegmentHold> ReadHold(const std::string& projectDir, const std::string& segment) {
    std::string text;
    if (!ReadWholeFile(HoldPath(projectDir, segment), text)) return std::nullopt;
    return ParseHold(text, segment);
}

bool HoldIsLive(const SegmentHold& hold, const HoldEnvironment& env) {
    // On the same host the process table alone decides, and the refreshed time is not looked at.
    // On another host, with kHoldStaleSeconds at 300, a hold refreshed at 1000 stays live while
    // now is below 1300.
    if (hold.host == env.hostName()) return env.processAlive(hold.pid);
    // Another host's process table is out of reach: its editor refreshes the
    // hold while it runs. A time ahead of ours (clocks differ) is live.
    return env.now() - hold.refreshed < kHoldStaleSeconds;
}

std::vector<SegmentHold> ListHolds(const std::string& projectDir) {
    std::vector<SegmentHold> holds;
    std::error_code ec;
    // The error_code overloads keep the loop from throwing: an error while opening or advancing
    // ends it quietly, with whatever holds were gathered so far.
    for (std::filesystem::directory_iterator it(projectDir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string segment;
        if (!IsHoldFileName(it->path().filename().string(), &segment)) continue;
        // A hold file that cannot be read, or is no hold, is skipped.
        if (std::optional<SegmentHold> hold = ReadHold(projectDir, segment)) holds.push_back(std::move(*hold));
    }
    std::sort(holds.begin(), holds.end(),
              [](const SegmentHold& a, const SegmentHold& b) { return a.segment < b.segment; });
    return holds;
}

FileResult ListProjectHolds(const std::string& projectPath, std::vector<SegmentHold>& holds) {
    holds.clear();
    ProjectFileFields fields;
    // A failure returns with holds left empty, since they were cleared above; the read and the
    // ident check are the same ones SegmentWorld::open makes.
    if (FileResult read = ReadProjectFile(projectPath, fields); !read) return read;
    const std::string ident = TrimBlanks(fields.ident);
    if (!IsSafeSegmentIdent(ident)) return FileResult::failure(kBadIdentText + ident + " (" + projectPath + ")");
    const std::filesystem::path folder = std::filesystem::path(projectPath).parent_path();
    std::set<std::string> names;
    // Only holds on names inside the clamped cols x rows grid survive; hold files of other
    // projects, or of segments outside the grid in the same folder, are dropped.
    const int32_t cols = ClampSegmentCount(fields.cols), rows = ClampSegmentCount(fields.rows);
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < cols; ++c) names.insert(SegmentName(ident, c, r));
    // A project file given without a directory has an empty parent path, and that folder is listed
    // as ".".
    for (SegmentHold& hold : ListHolds(folder.empty() ? std::string(".") : folder.string()))
        if (names.count(hold.segment)) holds.push_back(std::move(hold));
    return FileResult::success();
}

std::vector<SegmentHold> LiveHoldsOn(const std::string& projectDir, const std::vector<std::string>& segments,
                                     const HoldEnvironment& env, const std::string& exceptEditor) {
    std::vector<SegmentHold> live;
    for (const std::string& segment : segments) {
        if (segment.empty()) continue;
        std::optional<SegmentHold> hold = ReadHold(projectDir, segment);
        // With a nonempty exceptEditor, that editor's hold is skipped even when it is live; an
        // empty exceptEditor excludes no hold.
        if (!hold || (!exceptEditor.empty() && hold->editor == exceptEditor)) continue;
        if (HoldIsLive(*hold, env)) live.push_back(std::move(*hold));
    }
    return live;
}

std::string HoldTimeText(int64_t seconds) {
    const std::time_t t = std::time_t(seconds);
    std::tm local{};
    // When the conversion or the formatting fails (strftime returns 0 when the text does not fit),
    // the raw number of seconds is returned instead.
    if (!::localtime_r(&t, &local)) return std::to_string(seconds);
    char text[32];
    if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) == 0) return std::to_string(seconds);
    return text;
}

std::string HoldSummary(const SegmentHold& hold) {
    return hold.segment + " (" + hold.user + " on " + hold.host + " since " + HoldTimeText(hold.since) + ")";
}

std::string HeldSegmentsText(const std::vector<SegmentHold>& holds) {
    std::string text = kSegmentsHeldText;
    // Two holds give the prefix followed by "A (u on h since T), B (v on k since S)".
    for (size_t i = 0; i < holds.size(); ++i) text += (i ? ", " : "") + HoldSummary(holds[i]);
    return text;
}

FileResult CheckSegmentFileFree(const std::string& segmentPath, const HoldEnvironment& env) {
    std::string text;
    // A missing or unreadable hold file counts as free.
    if (!ReadWholeFile(HoldPathOfSegmentFile(segmentPath), text)) return FileResult::success();
    // The stem drops ".sem", so the name in the message is the segment's name.
    const std::string name = std::filesystem::path(segmentPath).stem().string();
    const std::optional<SegmentHold> hold = ParseHold(text, name);
    // A file that is no hold, or the hold of an editor that is gone, does not stop the writer.
    if (!hold || !HoldIsLive(*hold, env)) return FileResult::success();
    return FileResult::failure(HeldSegmentsText({*hold}));
}

FileResult CheckSegmentsFree(const std::string& projectDir, const std::vector<std::string>& segments,
                             const HoldEnvironment& env) {
    // The default exceptEditor is empty, so every live hold counts, including one this process
    // keeps itself.
    const std::vector<SegmentHold> held = LiveHoldsOn(projectDir, segments, env);
    return held.empty() ? FileResult::success() : FileResult::failure(HeldSegmentsText(held));
}

FileResult CheckSegmentFilesFree(const std::string& projectDir, const std::vector<std::string>& fileNames,
                                 const HoldEnvironment& env) {
    std::vector<std::string> segments;
    for (const std::string& name : fileNames)
        if (name.size() > 4 && endsWith(name, kSegmentSuffix)) segments.push_back(name.substr(0, name.size() - 4));
    return CheckSegmentsFree(projectDir, segments, env);
}

} // namespace mapedit
