#pragma once
// Checks of a .map or .sem file as the editor would read it with the
// libraries of a working folder: one finding per problem, with its cell.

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
    Library7Object,       // renumbered into library 6 when the map is saved
    BigTileAtOddCell,     // a 2 x 2 block whose drawn (even) cell lacks the tile
    BigTileCellsDisagree, // the four cells of a block hold different tiles
    LonelyDoorOrLight,    // a door or light on a cell with nothing else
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
