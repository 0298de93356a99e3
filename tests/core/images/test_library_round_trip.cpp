// What taking a library apart and packing it again relies on: every 16-bit
// value survives decoding and encoding, a kept palette maps every colour to
// its own entry, picture offsets read back, and the pictures' index file
// reads what it writes.

#include "core/images/image_library.h"
#include "core/images/orb_writer.h"
#include "core/images/picture_index.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

using namespace mapedit;

// All 65536 possible 16-bit values are packed into one 256 by 256 picture, each value once, so a
// single write and read covers the whole range.
TEST(LibraryRoundTrip, EverySixteenBitValueSurvives) {
    test::TempDir dir;
    OrbPicture all{256, 256, 0, 0, {}};
    for (uint32_t v = 0; v < 65536; ++v) {
        const uint32_t r5 = v >> 11, g6 = v >> 5 & 63, b5 = v & 31;
        // Each channel widens to 8 bits by repeating its top bits below it. For example, r5 = 31
        // gives 248 | 7 = 255, r5 = 1 gives 8 | 0 = 8, and g6 = 63 gives 252 | 3 = 255.
        all.pixels.push_back(((r5 << 3) | (r5 >> 2)) << 16 | ((g6 << 2) | (g6 >> 4)) << 8 | ((b5 << 3) | (b5 >> 2)));
    }
    ASSERT_TRUE(WriteOrbLibrary(dir.file("a.orb"), {all}, OrbFormat::Rgb565).ok);
    ImageLibrary lib(dir.file("a.orb"));
    lib.initialize();
    const DecodedImage* read = lib.getImage(0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->pixels, all.pixels); // decoding expands exactly as the writer's inverse expects
    // Writing the decoded pixels again checks the other direction: the encoder must narrow the
    // widened colours back to the same 16-bit values.
    ASSERT_TRUE(WriteOrbLibrary(dir.file("b.orb"), {{256, 256, 0, 0, read->pixels}}, OrbFormat::Rgb565).ok);
    ImageLibrary again(dir.file("b.orb"));
    again.initialize();
    EXPECT_EQ(again.getImage(0)->pixels, all.pixels);
}

TEST(LibraryRoundTrip, KeptPaletteKeepsEveryIndexColour) {
    test::TempDir dir;
    // A foreign palette: entry 0 is not black, a colour appears twice, black sits at 9.
    std::vector<uint32_t> palette(256);
    for (uint32_t i = 0; i < 256; ++i) palette[i] = (i * 0x010203u + 0x102030u) & 0xFFFFFF;
    palette[9] = 0;
    palette[20] = palette[21];
    OrbPicture p{16, 16, 3, -2, {}};
    // The 16 by 16 picture uses every palette entry once and in order, so the duplicated colour at
    // 20 and 21 and the black at 9 all appear in it.
    for (uint32_t i = 0; i < 256; ++i) p.pixels.push_back(palette[i]);
    ASSERT_TRUE(WriteOrbLibrary(dir.file("p.orb"), {p}, OrbFormat::Palette8, palette).ok);
    ImageLibrary lib(dir.file("p.orb"));
    lib.initialize();
    // The palette must come back entry for entry, without being reordered, deduplicated or having
    // black moved to 0.
    EXPECT_EQ(std::vector<uint32_t>(lib.palette().begin(), lib.palette().end()), palette);
    EXPECT_EQ(lib.getImage(0)->pixels, p.pixels);
    int x = 0, y = 0;
    ASSERT_TRUE(lib.pictureOffsets(0, x, y));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, -2);
    // Picture 1 is past the only picture and -1 is negative, so both lookups must fail.
    EXPECT_FALSE(lib.pictureOffsets(1, x, y));
    EXPECT_FALSE(lib.pictureOffsets(-1, x, y));
}

TEST(PictureIndex, ReadsWhatItWrites) {
    PictureIndex index;
    index.source = "SmTiles.Orb";
    index.colours = 256;
    index.count = 70;
    for (uint32_t i = 0; i < 256; ++i) index.palette.push_back(i * 0x010101u);
    // Only two of the 70 counted pictures get entries, so the parse must not fill in the ones that
    // were left out.
    index.pictures[0] = {48, 32, 0, 0};
    index.pictures[69] = {0, 0, -5, 7};
    PictureIndex read;
    std::string error;
    ASSERT_TRUE(ParsePictureIndex(FormatPictureIndex(index), read, error)) << error;
    EXPECT_EQ(read.source, index.source);
    EXPECT_EQ(read.colours, 256);
    EXPECT_EQ(read.count, 70);
    EXPECT_EQ(read.palette, index.palette);
    ASSERT_EQ(read.pictures.size(), 2u);
    EXPECT_EQ(read.pictures[69].xOffset, -5);
    EXPECT_EQ(read.pictures[69].yOffset, 7);
}

TEST(PictureIndex, RefusesWhatItCannotRead) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"mapedit-pictures 2\n", "line 1 cannot be read: mapedit-pictures 2"},
        {"count 1\npicture 3 4\n", "line 2 cannot be read: picture 3 4"},
        {"palette 000000 ffffff\n", "line 1 cannot be read: palette 000000 ffffff"},
        {"count 70000\n", "line 1 cannot be read: count 70000"},
        {"# note\nsize 3\n", "line 2 cannot be read: size 3"},
    };
    // Every text must be refused, and the error names the first line that could not be read along
    // with its text. The comment line counts toward that line number even though it is skipped.
    for (const auto& c : cases) {
        PictureIndex index;
        std::string error;
        EXPECT_FALSE(ParsePictureIndex(c.text, index, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}
