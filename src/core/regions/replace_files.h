#pragma once
// Replace over files without opening them in the editor: .map files, segment
// files (.sem) and every segment file of a project (.mp). Each file is
// changed exactly as opening it, replacing and saving would change it, and
// replaced as a whole through the durable replace-by-rename of file_io (only
// when a cell's bytes changed, so an unchanged file is never rewritten).

#include "core/map/file_result.h"
#include "core/regions/cell_replace.h"
#include "core/segments/file_cells.h"

#include <string>
#include <vector>

namespace mapedit {

enum class ReplaceFileKind { Map, Segment, Project, Unknown };

// By the extension, in any case: .map, .sem, .mp.
ReplaceFileKind ReplaceFileKindOf(const std::string& path);

// What replacing in one file found.
struct FileReplace {
    FileResult result = FileResult::success(); // a failure's reason names the file
    size_t matched = 0;                        // cells whose value was FROM
    bool written = false;                      // the file was rewritten
};

class FileReplacer {
public:
    // `dry`: count only, write nothing.
    FileReplacer(const ReplaceRule& rule, bool dry);

    // A .map file: the cells of its width x height; cells a short file lacks
    // count as empty, as the editor reads them (a rewrite then holds them).
    // The header and any bytes after the cells are kept as they are.
    FileReplace replaceInMap(const std::string& path);
    // A .sem file: the 40 x 40 block as the editor reads it, written back
    // as the editor saves a segment. A missing file is refused here.
    FileReplace replaceInSegment(const std::string& path);

    // The segment files of a project that exist, row by row; refused for a
    // project file that cannot be read, has no segments or an unsafe
    // identifier.
    static FileResult projectSegmentFiles(const std::string& projectPath, std::vector<std::string>& files);

private:
    // The cells read as diff and merge read them (file_cells.h), replaced,
    // and written back only when a byte changed.
    FileReplace replaceInFile(const std::string& path, CellFileKind kind);

    ReplaceRule rule_;
    bool dry_;
};

} // namespace mapedit
