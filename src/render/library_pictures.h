#pragma once
// Image library pictures out to PNG files and back into a library, so that
// pictures can be changed in ordinary image editors.
//
// WriteLibraryPictures writes picture N as NNNNN.png (opaque, colours exactly
// as decoded) plus index.txt (picture_index.h), for the pictures whose
// positions the library's index holds. PackLibraryPictures builds a
// .orb with its .ORX from such a folder: files named by picture number (any
// number of digits) ".png"; numbers without a file become empty pictures.
// Pixels whose alpha is below half become black, the colour the editor draws
// as transparent. 65536 colours store RGB565; 256 colours quantise to the
// palette of index.txt when it has one (so a library taken apart and packed
// again keeps every pixel), else to a palette built from the pictures.
// Neither writes over a file it reads.

#include "core/map/file_result.h"

#include <functional>
#include <string>
#include <vector>

namespace mapedit {

struct PictureRange {
    int from = 0;
    int to = -1; // -1: the last picture
};

// `count` receives the number of PNG files written.
FileResult WriteLibraryPictures(const std::string& orbPath, const std::string& dir, PictureRange range,
                                int& count);

// Told the pictures read so far and how many there are, after each one.
using PackProgress = std::function<void(int done, int total)>;

// colours: 256 or 65536, or 0 for what index.txt says (65536 without one).
// `warnings` receives a line per picture whose pixels the library format
// cannot keep whole, and then a line counting them.
FileResult PackLibraryPictures(const std::string& dir, const std::string& orbPath, int colours, int& count,
                               std::vector<std::string>& warnings, const PackProgress& progress = {});

} // namespace mapedit
