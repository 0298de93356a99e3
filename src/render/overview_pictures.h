#pragma once
// The pictures of the overview at one scale (1 / divisor of the full size):
// big tiles opaque, middle tiles and objects with black see-through, each
// scaled on first use exactly as the export scales it, and how far a cell's
// pictures can reach beyond the cell, in cells.
//
// Threads: making a picture reads the library files, so only one thread at a
// time may look up pictures that were not made yet (and no other user of the
// same libraries may read them meanwhile). Looking up a picture that was
// made already only reads, and is safe from any thread once the making is
// seen (after a lock both sides took).

#include "core/images/library_set.h"
#include "render/scaled_picture_table.h"

#include <QImage>

#include <memory>
#include <vector>

namespace mapedit {

class OverviewPictures {
public:
    // Cells beyond its own that a cell's pictures can cover, rounded up, one
    // more for the integer positions: right (any picture), down (tiles hang
    // from the cell's top edge) and up (objects stand on its bottom edge).
    struct Reach {
        int right = 0, down = 0, up = 0;
    };

    OverviewPictures(LibrarySet& libraries, int divisor);

    int divisor() const { return divisor_; }
    const Reach& reach() const { return reach_; }

    // Null when nothing is drawn: no such picture, or it scales to nothing.
    const QImage* back(int index) { return tiles_.find(index); }
    const QImage* middle(int index) { return smallTiles_.find(index); }
    // By object number (library x 65535 + picture); null also for a library
    // that is not loaded.
    const QImage* object(int number);

private:
    LibrarySet& libraries_;
    int divisor_;
    Reach reach_;
    ScaledPictureTable tiles_, smallTiles_;
    std::vector<std::unique_ptr<ScaledPictureTable>> objects_; // by library number
};

} // namespace mapedit
