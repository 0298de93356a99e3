/*
 * Reads and writes the palette's list of sets as text: a format line, then for each set a
 * bracketed header line followed by one line per record with eleven space-separated fields.
 * Loading splits and trims the lines; each header closes the previous set and opens a new one, and
 * the number inside the header is not read, so sets are listed in file order. Without the format
 * line, numbers are converted from the older numbering. Saving always writes the new format with
 * CR LF endings and skips empty slots, keeping each set's list index in its header.
 */
#include "core/objects/object_set_file.h"

#include "core/map/file_io.h"

#include "core/util/text_utils.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>
#include <vector>

namespace mapedit {
namespace {

constexpr int kRecordTokens = 11;
constexpr int kAlphaToken = 7; // 0-based position of the "t"/"f" field

// Bytes of value 32 and below, spaces and control characters alike, are trimmed from both ends.
std::string_view TrimControls(std::string_view line) {
    size_t first = 0, last = line.size();
    while (first < last && static_cast<unsigned char>(line[first]) <= 32) ++first;
    while (last > first && static_cast<unsigned char>(line[last - 1]) <= 32) --last;
    return line.substr(first, last - first);
}

// Lines ended by CR LF, CR or LF; the end of the text ends the last one.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        // CR LF counts as one line end, so "a\r\n\r\nb" gives "a", "" and "b".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Text ending in a line end adds no empty last line.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Older files numbered objects library * 10000 + picture. The arithmetic
// wraps to 32 bits like the rest of the number handling.
int32_t ConvertOldNumber(int32_t n) {
    // 20005 becomes 5 + 2 * 65535 = 131075; values below 10000 stay as they are.
    const int64_t converted = int64_t(n % 10000) + int64_t(n / 10000) * 65535;
    return int32_t(uint32_t(uint64_t(converted)));
}

ObjSetCell ParseRecord(std::string_view line, bool newFormat) {
    std::string tokens[kRecordTokens];
    std::string rest(line);
    for (std::string& token : tokens) rest = NextToken(rest, token, " ");
    int32_t n[kRecordTokens] = {};
    for (int i = 0; i < kRecordTokens; ++i) {
        if (i == kAlphaToken) continue;
        n[i] = ParseIntDef(tokens[i], 0);
        // In old files every numeric field, coordinates included, goes through the conversion.
        if (!newFormat) n[i] = ConvertOldNumber(n[i]);
    }
    const std::string& a = tokens[kAlphaToken];
    ObjSetCell cell;
    cell.x = n[0];
    cell.y = n[1];
    cell.tileImage = n[2];
    cell.objectNum = n[3];
    // The byte fields keep the low 8 bits: 300 is stored as 44.
    cell.marks = uint8_t(n[4]);
    cell.aniFrame = uint8_t(n[5]);
    cell.aniTick = uint8_t(n[6]);
    // Only a field of exactly "t" or "T" sets alpha; anything else, including "true", leaves it
    // off.
    cell.alpha = a.size() == 1 && (a[0] == 't' || a[0] == 'T');
    cell.light = uint8_t(n[8]);
    cell.door = uint8_t(n[9]);
    cell.doorOffset = uint8_t(n[10]);
    return cell;
}

} // namespace

void ParseSetText(const std::string& text, SetList& list) {
    list.clear();
    bool newFormat = false;
    std::optional<ObjectSet> open;
    for (std::string_view raw : SplitLines(text)) {
        const std::string_view line = TrimControls(raw);
        // The format line counts wherever it appears, and only for the records after it.
        if (line == kSetNewFormatLine) {
            newFormat = true;
            continue;
        }
        if (line.empty()) continue;
        if (line.front() == '[') {
            // A set closed by the next header is kept even when it has no records.
            if (open) list.push_back(std::move(open));
            open = ObjectSet{};
            continue;
        }
        // Record lines before the first header belong to no set and are dropped.
        if (open) open->push_back(ParseRecord(line, newFormat));
    }
    // A set still open at the end is kept only when it has cells.
    if (open && !open->empty()) list.push_back(std::move(open));
}

FileResult LoadSetFile(const std::string& path, SetList& list) {
    struct stat st {};
    // A missing file is a success that leaves the list unchanged; other stat errors go on to the
    // read, which reports them.
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) return FileResult::success();
    // Read whole before the list changes: a file that cannot be read keeps it.
    std::string text;
    if (FileResult read = ReadWholeFile(path, text); !read) return read;
    ParseSetText(text, list);
    return FileResult::success();
}

std::string FormatSetText(const SetList& list) {
    // The format line is always written, so a reloaded file is never converted a second time.
    std::string out = std::string(kSetNewFormatLine) + "\r\n";
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        out += '[';
        out += std::to_string(i);
        out += "]\r\n";
        for (const ObjSetCell& c : *list[i]) {
            const long long values[] = {c.x, c.y, c.tileImage, c.objectNum, c.marks, c.aniFrame,
                                        c.aniTick};
            for (long long v : values) {
                out += std::to_string(v);
                out += ' ';
            }
            // Alpha is written as "t" or "f", which ParseRecord reads back; every field, the last
            // included, is followed by a space.
            out += c.alpha ? "t " : "f ";
            for (int v : {int(c.light), int(c.door), int(c.doorOffset)}) {
                out += std::to_string(v);
                out += ' ';
            }
            out += "\r\n";
        }
    }
    return out;
}

FileResult SaveSetFile(const std::string& path, const SetList& list) {
    const std::string text = FormatSetText(list);
    return ReplaceFile(path, text.data(), text.size());
}

} // namespace mapedit
