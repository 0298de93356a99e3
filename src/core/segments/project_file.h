#pragma once
// Segment project files (.mp): an identifier and the numbers of segment
// columns and rows, 24 bytes. The segments themselves are .sem files named
// after the identifier and their row and column, in the project's folder.

#include "core/map/file_result.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace mapedit {

inline constexpr size_t kProjectFileSize = 24;
inline constexpr size_t kProjectIdentMax = 15; // characters after the length byte
// Segment counts beyond this are taken as this many: the row and column
// numbers in the names keep three digits (so names stay unique) and the grid
// stays a sensible size whatever a project file holds.
inline constexpr int32_t kMaxSegmentCount = 900;

struct ProjectFileFields {
    std::string ident; // as stored, at most 15 bytes
    int32_t cols = 0;
    int32_t rows = 0;
};

// Reads the 24 bytes; bytes missing from a short file count as zero, and the
// identifier never reaches beyond its 16 bytes whatever its length byte says.
FileResult ReadProjectFile(const std::string& path, ProjectFileFields& fields);

// The fields of a project file's bytes, by the same rules as ReadProjectFile.
ProjectFileFields ParseProjectFile(const std::string& bytes);

// Writes the 24 bytes (the identifier cut to 15 bytes, never inside a UTF-8
// character), replacing the file as a whole.
FileResult WriteProjectFile(const std::string& path, const ProjectFileFields& fields);

// Followed by the identifier; identifiers that would name files outside the
// project folder are refused.
inline constexpr char kBadIdentText[] =
    "A segment identifier must not contain a path separator or be \".\" or \"..\": ";

// True when segment files named after `ident` stay inside the project folder.
bool IsSafeSegmentIdent(const std::string& ident);

// Followed by the folder; a folder given by a relative path would put the
// segment files wherever the editor happens to run.
inline constexpr char kBadProjectFolderText[] = "A segment project's folder must be a full path: ";

// The checks a project passes before any of its segment files is read or
// written, whether it was opened by hand or comes back from a recovery copy:
// `folder` a full path (it need not exist: a drive may be away for now) and
// the trimmed `ident` a safe identifier. The reason names what failed.
FileResult CheckProjectPlace(const std::string& folder, const std::string& ident);

// Blanks and control characters around the text removed.
std::string TrimBlanks(const std::string& text);
// The name of the segment in column c, row r: ident, 100 + r, 100 + c.
std::string SegmentName(const std::string& ident, int col, int row);
// A segment count as the project uses it: 0..kMaxSegmentCount.
int32_t ClampSegmentCount(int32_t n);

} // namespace mapedit
