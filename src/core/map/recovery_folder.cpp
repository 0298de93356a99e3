/*
 * Builds and recognises the names crash recovery uses, and deletes leftover temporary files. The
 * name tests check a fixed head and tail, then character classes on the parts between, so only the
 * exact shapes match. SweepStaleTempFiles collects the names during iteration and unlinks them
 * only after it ends, and returns just those it actually removed.
 */
#include "core/map/recovery_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace mapedit {
namespace {

// True when text[from, to) is not empty and every character passes.
bool allOf(const std::string& text, size_t from, size_t to, bool (*test)(char)) {
    // Because `from < to` is required, an empty part fails: "copy-12-.lock" is rejected.
    return from < to && std::all_of(text.begin() + ptrdiff_t(from), text.begin() + ptrdiff_t(to), test);
}

bool digit(char c) { return c >= '0' && c <= '9'; }
bool lowerHex(char c) { return digit(c) || (c >= 'a' && c <= 'f'); }

bool startsEnds(const std::string& text, const std::string& head, const std::string& tail) {
    // Checking the size first keeps head and tail from overlapping.
    return text.size() >= head.size() + tail.size() && text.compare(0, head.size(), head) == 0 &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

std::string RecoveryBaseName(int64_t pid, int64_t startMs) {
    return "copy-" + std::to_string(pid) + "-" + std::to_string(startMs);
}

bool IsEditorLockName(const std::string& fileName) {
    const std::string head = "copy-", tail = kRecoveryLockExtension;
    if (!startsEnds(fileName, head, tail)) return false;
    const size_t end = fileName.size() - tail.size();
    // The first dash after "copy-" splits the two numbers. "copy-123-456.lock" checks "123" and
    // "456"; "copy-1-2-3.lock" fails because the second part contains a dash.
    const size_t dash = fileName.find('-', head.size());
    return dash != std::string::npos && dash < end && allOf(fileName, head.size(), dash, digit) &&
           allOf(fileName, dash + 1, end, digit);
}

bool IsReplaceTempName(const std::string& fileName) {
    const std::string head = ".~", tail = ".tmp";
    // Exactly 2 + 8 + 4 = 14 characters.
    return fileName.size() == head.size() + 8 + tail.size() && startsEnds(fileName, head, tail) &&
           allOf(fileName, head.size(), head.size() + 8, lowerHex);
}

std::vector<std::string> SweepStaleTempFiles(const std::string& folder, int64_t now,
                                             int64_t minAgeSeconds) {
    namespace fs = std::filesystem;
    std::vector<std::string> stale;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsReplaceTempName(name)) continue;
        struct stat st {};
        // Never through a link, never anything but a plain file.
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // With now 1000, mtime 950 and minimum 60, the age of 50 is too young and the file is
        // kept; a modification time in the future is also kept.
        if (now - int64_t(st.st_mtim.tv_sec) < minAgeSeconds) continue;
        stale.push_back(name);
    }
    std::vector<std::string> removed;
    for (const std::string& name : stale)
        if (::unlink((fs::path(folder) / name).c_str()) == 0) removed.push_back(name);
    return removed;
}

} // namespace mapedit
