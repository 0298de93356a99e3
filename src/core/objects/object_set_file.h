#pragma once
// The .set text file of the object set palette: a "NEW" line, then for each
// set a "[index]" header and one line of eleven values per cell.

#include "core/map/file_result.h"
#include "core/objects/object_set.h"

#include <string>

namespace mapedit {

inline constexpr char kSetNewFormatLine[] = "NEW";
inline constexpr char kDefaultSetFile[] = "qor.set";

// Reads `path` into `list`. A file that does not exist leaves the list as it
// was and succeeds silently. A file that is not a regular file or cannot be
// read also leaves the list as it was, and the result carries the reason.
// Malformed content is never an error.
FileResult LoadSetFile(const std::string& path, SetList& list);

// The same reading from text already in memory (the list is emptied first).
void ParseSetText(const std::string& text, SetList& list);

// The file's text for `list`: empty slots are skipped, headers keep the
// entries' indices, every line ends with CR LF.
std::string FormatSetText(const SetList& list);

// Writes the whole file at once, replacing `path` durably (see ReplaceFile),
// so a failed write keeps the old file whole.
FileResult SaveSetFile(const std::string& path, const SetList& list);

} // namespace mapedit
