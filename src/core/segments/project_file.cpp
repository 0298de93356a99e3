/*
 * Reads and writes the 24-byte project record: a length byte, up to 15 identifier bytes, then the
 * column count at byte 16 and the row count at byte 20, each as little-endian 32-bit values.
 * Reading and parsing share one zero-filled buffer, so a short file or short text reads as zeros.
 * The rest of the file checks identifiers and folders, names segment files, and bounds segment
 * counts.
 */
#include "core/segments/project_file.h"

#include "core/map/file_io.h"

#include <cstring>

namespace mapedit {
namespace {

int32_t le32(const unsigned char* p) {
    // The value is built unsigned and then made signed, so FF FF FF FF reads as -1;
    // ClampSegmentCount turns that into 0.
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void putLe32(unsigned char* p, int32_t v) {
    const auto u = uint32_t(v);
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(u >> (8 * i));
}

// At most `max` bytes of `text`, never ending inside a UTF-8 character.
std::string cutToBytes(const std::string& text, size_t max) {
    if (text.size() <= max) return text;
    size_t n = max;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return text.substr(0, n);
}

} // namespace

FileResult WriteProjectFile(const std::string& path, const ProjectFileFields& fields) {
    unsigned char bytes[kProjectFileSize] = {};
    const std::string ident = cutToBytes(fields.ident, kProjectIdentMax);
    // The length byte is at most 15, so the identifier ends by byte 15 and never reaches the
    // counts; unused bytes stay zero.
    bytes[0] = uint8_t(ident.size());
    std::memcpy(bytes + 1, ident.data(), ident.size());
    putLe32(bytes + 16, fields.cols);
    putLe32(bytes + 20, fields.rows);
    return ReplaceFile(path, bytes, sizeof bytes);
}

FileResult ReadProjectFile(const std::string& path, ProjectFileFields& fields) {
    UniqueFd fd;
    if (FileResult opened = OpenForReading(path, fd); !opened) return opened;
    unsigned char bytes[kProjectFileSize] = {};
    size_t got = 0;
    if (!ReadUpTo(fd.get(), bytes, sizeof bytes, got)) return FileResult::failure(SystemReason("Cannot read", path));
    // Only a failed read is an error; a short file still parses, and its missing bytes count as
    // zero.
    fields = ParseProjectFile(std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));
    return FileResult::success();
}

ProjectFileFields ParseProjectFile(const std::string& text) {
    unsigned char bytes[kProjectFileSize] = {};
    std::memcpy(bytes, text.data(), text.size() < kProjectFileSize ? text.size() : kProjectFileSize);
    ProjectFileFields fields;
    // However large the length byte is, the identifier is capped at 15 bytes, so it never reads
    // into the counts.
    const size_t len = bytes[0] > kProjectIdentMax ? kProjectIdentMax : bytes[0];
    fields.ident.assign(reinterpret_cast<const char*>(bytes + 1), len);
    fields.cols = le32(bytes + 16);
    fields.rows = le32(bytes + 20);
    return fields;
}

bool IsSafeSegmentIdent(const std::string& ident) {
    // An identifier of "." or ".." would name the folder itself or its parent.
    if (ident == "." || ident == "..") return false;
    // Both separators: project files travel between systems. A NUL byte
    // would cut the path short.
    return ident.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

FileResult CheckProjectPlace(const std::string& folder, const std::string& ident) {
    // A relative folder, an empty one or one with a NUL byte is refused before the identifier is
    // looked at.
    if (folder.empty() || folder.front() != '/' || folder.find('\0') != std::string::npos)
        return FileResult::failure(kBadProjectFolderText + folder);
    // The identifier is trimmed before it is checked, and the refusal names the trimmed
    // identifier.
    const std::string trimmed = TrimBlanks(ident);
    if (!IsSafeSegmentIdent(trimmed)) return FileResult::failure(kBadIdentText + trimmed);
    return FileResult::success();
}

std::string TrimBlanks(const std::string& text) {
    size_t first = 0, last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
    return text.substr(first, last - first);
}

std::string SegmentName(const std::string& ident, int col, int row) {
    // The row comes before the column: ident "w", column 3, row 7 gives "w107103". With counts
    // capped at 900, both numbers stay within 100..999.
    return ident + std::to_string(100 + row) + std::to_string(100 + col);
}

int32_t ClampSegmentCount(int32_t n) {
    if (n < 0) return 0;
    return n > kMaxSegmentCount ? kMaxSegmentCount : n;
}

} // namespace mapedit
