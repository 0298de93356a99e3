#pragma once
// How far the pictures and labels of one cell can reach from the cell's
// corner at a zoom: the largest picture of each library scaled, and the widest
// label. A view that redraws only part of the map walks just the cells whose
// drawing can reach that part.

#include "core/images/library_set.h"

namespace mapedit {

struct PictureReach {
    int bigWidth = 0, bigHeight = 0;       // background tiles, right and down from the corner
    int smallWidth = 0, smallHeight = 0;   // middle tiles and mark symbols, likewise
    int objectWidth = 0, objectHeight = 0; // objects: right, and up from the cell's bottom edge
    int labelWidth = 0, labelHeight = 0;   // "*" and door labels, right and down

    // The farthest any drawing reaches right of and below the cell's corner.
    int right() const;
    int down() const;
};

// `labels` false leaves the label sizes 0 (pictures only).
PictureReach ReachAt(LibrarySet& libraries, double zoom, bool labels = true);

} // namespace mapedit
