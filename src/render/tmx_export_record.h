#pragma once
// The record a TMX export keeps in its tileset folder of the files it wrote
// there, so that the next export into the same folder can remove those it no
// longer writes (a picture the map stopped using, a tileset of a height that
// is gone) without touching anything it did not write itself.
//
// The record is the text file kTmxExportRecordName: a comment line, then one
// path per line, relative to the folder.

#include "core/map/file_result.h"

#include <set>
#include <string>

namespace mapedit {

inline constexpr char kTmxExportRecordName[] = "written-by-mapedit.txt";

// The files the record names, leaving out any name an export never writes
// (anything but "NAME.tsx" or "NAME/NUMBER.png" inside the folder); empty
// without a record.
std::set<std::string> ReadTmxExportRecord(const std::string& folder);

// Writes the record, creating the folder when needed.
FileResult WriteTmxExportRecord(const std::string& folder, const std::set<std::string>& files);

// Removes the regular files of `recorded` that `kept` does not name, and
// then the folders they leave empty. Only a regular file itself goes: a
// name that is a symbolic link, or whose tileset folder is one, is left
// alone, so nothing outside `folder` is ever removed.
void RemoveFormerExportFiles(const std::string& folder, const std::set<std::string>& recorded,
                             const std::set<std::string>& kept);

} // namespace mapedit
