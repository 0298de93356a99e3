/*
 * Keeps one 0/1 flag per tile set and loads and saves them as a line-per-entry text file.
 * findFlagFile() tries the read name, then the write name, then a case-insensitive scan of the
 * folder. loadSetFlags() replaces the entries only after the file was read in full.
 * growForSetCount() and flip() edit the entries in memory, and saveSetFlags() writes them with CR
 * LF endings under the write name through ReplaceFile.
 */
#include "core/session/tile_flags.h"

#include "core/map/file_io.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace mapedit {
namespace fs = std::filesystem;
namespace {

bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Only ASCII letters are folded, so bytes of 128 and above must match exactly. For example,
// "TILE.ATR" matches "Tile.atr".
bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : char(c); };
        if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Another spelling of the name in `folder`; the byte-wise smallest when
// there are several, so the choice does not depend on the directory order.
std::string FindIgnoringCase(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    std::string best;
    // The scan stops at the first error, so a folder that cannot be listed yields no match.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        if (!SameNameIgnoringCase(candidate, name) || !IsFile(it->path())) continue;
        if (best.empty() || candidate < best) best = candidate;
    }
    return best.empty() ? std::string() : (folder / best).string();
}

// Lines ended by LF or CR LF; a last line without an ending counts too.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos) end = text.size();
        else if (end > start && text[end - 1] == '\r') --end;
        lines.push_back(text.substr(start, end - start));
        start = next;
    }
    return lines;
}

} // namespace

bool TileFlags::isFlagged(int set) const {
    return set >= 0 && set < count() && entries_[size_t(set)] == 1;
}

std::string TileFlags::findFlagFile(const std::string& folder) {
    // An empty folder means the current directory.
    const fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
    for (const char* name : {kTileFlagsReadName, kTileFlagsWriteName})
        if (IsFile(dir / name)) return (dir / name).string();
    return FindIgnoringCase(dir, kTileFlagsReadName);
}

FileResult TileFlags::loadSetFlags(const std::string& folder) {
    const std::string path = findFlagFile(folder);
    // A failure with an empty reason tells "no file" apart from a file that could not be read.
    if (path.empty()) return FileResult::failure({});
    std::string text;
    if (FileResult read = ReadWholeFile(path, text); !read) return read;
    // The entries are cleared only after a successful read. A file with fewer lines than before
    // shrinks the list, and a line such as "1 " reads as 0.
    entries_.clear();
    for (const std::string& line : SplitLines(text)) entries_.push_back(line == "1" ? 1 : 0);
    return FileResult::success();
}

void TileFlags::growForSetCount(int n) {
    if (count() >= n) return;
    // The list grows to n + 1 entries. For example, 3 entries with n = 10 become 11, while 10
    // entries with n = 10 are left unchanged.
    entries_.resize(size_t(n) + 1, 0);
}

bool TileFlags::flip(int set) {
    if (set < 0 || set >= count()) return false;
    uint8_t& e = entries_[size_t(set)];
    e = e == 1 ? 0 : 1;
    return true;
}

FileResult TileFlags::saveSetFlags(const std::string& startDir) const {
    std::string data;
    data.reserve(entries_.size() * 3);
    for (uint8_t e : entries_) data += e == 1 ? "1\r\n" : "0\r\n";
    const fs::path dir = startDir.empty() ? fs::path(".") : fs::path(startDir);
    // The file is always written under the write name, whichever spelling it was read from.
    return ReplaceFile((dir / kTileFlagsWriteName).string(), data.data(), data.size());
}

} // namespace mapedit
