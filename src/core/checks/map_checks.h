#pragma once
// Checks of a .map or .sem file as the editor would read it with the
// libraries of a working folder: one finding per problem, with its cell.
// Only what the editor would refuse, not draw, or change when it saves the
// map is a problem; whatever the editor's own tools write is not (the other
// cells of a big tile's block, an object's library left by the eraser, a
// light or a door on an empty cell).

#include "core/images/library_set.h"

#include <string>
#include <vector>

namespace mapedit {

enum class FindingKind {
    RefusedHeader,        // the editor will not load the file (or loads it empty)
    SegmentSize,          // a segment header other than 40 x 40
    ShortFile,            // the cell stream stops early; the rest loads empty
    ContentBeyondMap,     // bytes or cells the editor never reads hold content
    MissingBackPicture,
    MissingMiddlePicture,
    MissingObjectPicture,
    MissingObjectLibrary,
    Library7Object,       // what the map's save does to a cell of library 7
};

struct Finding {
    FindingKind kind;
    int x = -1; // the cell; -1 for findings about the whole file
    int y = -1;
    std::string message;
};

struct CheckReport {
    std::string file;
    bool segment = false;
    int width = 0; // as the header says
    int height = 0;
    std::vector<Finding> findings;
};

// The stable name of a kind for reports read by tools ("missing-middle-picture").
const char* FindingKindName(FindingKind kind);

// Checks one file: a segment when its name ends in ".sem" (any case), a map
// otherwise. False with `error` set when the file cannot be read at all.
bool CheckMapFile(const std::string& path, LibrarySet& libraries, CheckReport& report, std::string& error);

} // namespace mapedit
