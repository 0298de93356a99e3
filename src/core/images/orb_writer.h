#pragma once
// Writes image libraries (.orb data file with its .ORX index) from plain pixel
// buffers, at 8 bits per pixel with a palette or at 16 bits (RGB565). Used by
// the demo library generator and by test fixtures.
//
// The pixel data of a picture is stored the way the reader takes it: the
// memory of a bottom-up bitmap whose rows are padded to 4 bytes, cut to its
// first W x H x B bytes. When W x B is not a multiple of 4 the tail of the top
// rows is therefore not stored, and reads back as zero.

#include "core/map/file_result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mapedit {

enum class OrbFormat { Palette8, Rgb565 };

// One picture: top row first, one 0x00RRGGBB value per pixel; pure black
// (0x000000) is the colour the editor draws as transparent.
struct OrbPicture {
    int width = 0;
    int height = 0;
    int xOffset = 0;
    int yOffset = 0;
    std::vector<uint32_t> pixels;
};

// The palette used for an 8-bit library: entry 0 is black and only black maps
// to it; when the pictures hold at most 255 other colours they are kept
// exactly, otherwise they are reduced by median cut. Entries are 0x00RRGGBB.
std::vector<uint32_t> BuildOrbPalette(const std::vector<OrbPicture>& pictures);

// The stored 16-bit value of a colour: rounded to 5/6/5 bits; a colour that is
// not black never becomes 0 (it would turn transparent) but the darkest grey.
uint16_t ToRgb565(uint32_t rgb);

// The encoded picture record (8-byte header and pixel data) as the reader
// takes it. `palette` is used for Palette8 (256 entries).
std::vector<uint8_t> EncodeOrbPicture(const OrbPicture& picture, OrbFormat format,
                                      const std::vector<uint32_t>& palette);

// How many pixels of the picture that are not stored as zero the record
// loses to the cut described above (the reader shows them as zero).
int OrbLostPixels(const OrbPicture& picture, OrbFormat format, const std::vector<uint32_t>& palette);

// Writes `orbPath` and, beside it, <name>.ORX, replacing the old pair only
// once both new files are complete (file_io.h), the index last; a failure
// while writing leaves the old pair as it was. An empty `palette` for an
// 8-bit library means BuildOrbPalette(pictures).
FileResult WriteOrbLibrary(const std::string& orbPath, const std::vector<OrbPicture>& pictures,
                           OrbFormat format, std::vector<uint32_t> palette = {});

// The index path the reader looks up first for a data file path.
std::string OrbIndexPath(const std::string& orbPath);

} // namespace mapedit
