/*
 * Tests ImageLibrary against data files that are either written by WriteOrbLibrary or assembled
 * byte by byte, each with an ORX index file beside it listing picture offsets. Every test writes
 * its files into its own temporary folder, calls initialize, then reads pictures back with
 * getImage and compares pixels as 0xRRGGBB values. The raw files share one layout: a 1080-byte
 * header with the picture count at 44, the colour count at 48 and a 256-entry palette, followed by
 * records of 16-bit width and height, four zero bytes and pixel data stored bottom row first.
 * ImageCacheTest adds a clock the test sets, to drive the cache's five-second sweep.
 */
#include "core/images/image_library.h"
#include "core/images/orb_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

using namespace mapedit;
namespace fs = std::filesystem;

namespace {

// A folder of its own for each test, removed afterwards.
class LibraryFolder : public ::testing::Test {
protected:
    // Two random_device draws make the folder name unlikely to clash with another test's.
    // create_directories also makes any missing parents.
    void SetUp() override {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("mapedit_imglib_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form of remove_all reports a failure in ec instead of throwing, so
        // TearDown does not throw.
        fs::remove_all(dir_, ec);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // trunc replaces any earlier content, which matters when a test rewrites a file under the same
    // name.
    static void writeBytes(const std::string& p, const std::vector<uint8_t>& bytes) {
        std::ofstream f(p, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Reads the whole file; a file that cannot be opened gives an empty vector.
    static std::vector<uint8_t> readBytes(const std::string& p) {
        std::ifstream f(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
};

// Writes low byte first, growing the buffer with zeros when the field would run past its end:
// 0x11223344 at 0 gives bytes 44 33 22 11.
void putU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    if (b.size() < at + 4) b.resize(at + 4, 0);
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
// The 16-bit form of putU32, low byte first.
void putU16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    if (b.size() < at + 2) b.resize(at + 2, 0);
    b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8);
}

// A hand-made data file: header, palette entry i = (i, 255 - i, i / 2), and
// raw picture records appended by the test.
struct RawOrb {
    std::vector<uint8_t> bytes;
    // The 1080 bytes are header and palette: 256 entries of four bytes from offset 56 end exactly
    // at 56 + 1024 = 1080. Each entry is stored as blue, green, red, then a zero byte.
    RawOrb(int32_t count, int32_t colours) : bytes(1080, 0) {
        putU32(bytes, 44, uint32_t(count));
        putU32(bytes, 48, uint32_t(colours));
        for (int i = 0; i < 256; ++i) {
            bytes[56 + size_t(i) * 4 + 0] = uint8_t(i / 2);   // blue
            bytes[56 + size_t(i) * 4 + 1] = uint8_t(255 - i); // green
            bytes[56 + size_t(i) * 4 + 2] = uint8_t(i);       // red
        }
    }
    // Appends one record at the end of the file and returns its offset for the index. Width and
    // height are 16-bit fields, so negative sizes are stored in two's complement. Four zero bytes
    // follow, then the data exactly as given, unpadded and not checked against the size.
    uint32_t add(int16_t w, int16_t h, const std::vector<uint8_t>& data) {
        const uint32_t at = uint32_t(bytes.size());
        putU16(bytes, at, uint16_t(w));
        putU16(bytes, at + 2, uint16_t(h));
        putU32(bytes, at + 4, 0);
        bytes.insert(bytes.end(), data.begin(), data.end());
        return at;
    }
};

// The 0xRRGGBB value that palette entry i holds, as RawOrb writes it: i = 10 gives red 10, green
// 245 and blue 5, which is 0x0AF505.
uint32_t rawPaletteColour(int i) { return uint32_t(i) << 16 | uint32_t(255 - i) << 8 | uint32_t(i / 2); }

// An index file: a 48-byte header whose count at offset 44 may differ from the number of offsets
// listed, then one 32-bit offset per picture from offset 48.
std::vector<uint8_t> rawIndex(const std::vector<uint32_t>& offsets, int32_t declared) {
    std::vector<uint8_t> b(48, 0);
    putU32(b, 44, uint32_t(declared));
    for (size_t i = 0; i < offsets.size(); ++i) putU32(b, 48 + 4 * i, offsets[i]);
    return b;
}

// A w x h picture of one colour, with the two fields between the size and the pixels set to zero.
OrbPicture solid(int w, int h, uint32_t colour) { return {w, h, 0, 0, std::vector<uint32_t>(size_t(w * h), colour)}; }

// Pixels run row by row from the top: y = 0 is the top row, which the file stores last.
uint32_t pixelAt(const DecodedImage& im, int x, int y) { return im.pixels[size_t(y * im.width + x)]; }

using ImageLibraryTest = LibraryFolder;

TEST_F(ImageLibraryTest, RoundTripsPaletteAndRgb565Pictures) {
    // Red steps every 4 columns and green every 2 rows, giving 12 x 16 = 192 colours with blue
    // fixed. With black at pixel 0 and the solid picture's 0x123456, the file uses 194 colours,
    // within 256 palette entries, so the 8-bit round trip must be exact.
    OrbPicture gradient{48, 32, 0, 0, {}};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x) // 192 colours: kept exactly in a palette
            gradient.pixels.push_back(uint32_t(x / 4 * 20) << 16 | uint32_t(y / 2 * 15) << 8 | 0x40);
    gradient.pixels[0] = 0; // black stays black

    for (OrbFormat format : {OrbFormat::Palette8, OrbFormat::Rgb565}) {
        SCOPED_TRACE(format == OrbFormat::Palette8 ? "8-bit" : "16-bit");
        ASSERT_TRUE(WriteOrbLibrary(path("Lib.orb"), {solid(4, 2, 0x123456), gradient}, format));
        ImageLibrary lib(path("Lib.orb"));
        EXPECT_EQ(lib.initialize(), "");
        EXPECT_TRUE(lib.initialized());
        EXPECT_EQ(lib.imageCount(), 2);
        EXPECT_EQ(lib.pixelDepth(), format == OrbFormat::Palette8 ? 8 : 16);
        const DecodedImage* im = lib.getImage(1);
        ASSERT_NE(im, nullptr);
        ASSERT_EQ(im->width, 48);
        ASSERT_EQ(im->height, 32);
        EXPECT_EQ(pixelAt(*im, 0, 0), 0u);
        // The four corners and one inner point are sampled. With Rgb565 each channel may differ by
        // up to 5.
        for (auto [x, y] : {std::pair{47, 0}, {0, 31}, {20, 10}, {47, 31}}) {
            const uint32_t want = gradient.pixels[size_t(y * 48 + x)], got = pixelAt(*im, x, y);
            for (int shift : {16, 8, 0}) // RGB565 keeps the top 5 or 6 bits
                EXPECT_NEAR(int(got >> shift & 0xFF), int(want >> shift & 0xFF), format == OrbFormat::Palette8 ? 0 : 5) << x << "," << y;
        }
    }
}

// A colour count of 65536 selects 16-bit pixels. Each two-byte value is little-endian. A 5-bit
// channel v expands to v << 3 | v >> 2 and a 6-bit one to v << 2 | v >> 4, so 0x8410 with red 16
// gives 128 | 4 = 132, and its green 32 gives 128 | 2 = 130.
TEST_F(ImageLibraryTest, Rgb565ExpandsByRepeatingTheTopBits) {
    RawOrb orb(1, 65536);
    // bottom row first: (0xF800 red, 0x07E0 green), top row (0x001F blue, 0x8410)
    const uint32_t at = orb.add(2, 2, {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0x10, 0x84});
    writeBytes(path("C.orb"), orb.bytes);
    // The index has the same name with extension ORX and lists the offset of the one record.
    writeBytes(path("C.ORX"), rawIndex({at}, 1));
    ImageLibrary lib(path("C.orb"));
    lib.initialize();
    const DecodedImage* im = lib.getImage(0);
    ASSERT_NE(im, nullptr);
    // The first pixels in the file form the bottom row, which is y = 1 of this 2-row picture.
    EXPECT_EQ(pixelAt(*im, 0, 1), 0xFF0000u);
    EXPECT_EQ(pixelAt(*im, 1, 1), 0x00FF00u);
    EXPECT_EQ(pixelAt(*im, 0, 0), 0x0000FFu);
    EXPECT_EQ(pixelAt(*im, 1, 0), 0x848284u); // 16, 32, 16 -> 132, 130, 132
}

TEST_F(ImageLibraryTest, RowsArePaddedAndTheTopRowsTailStaysZero) {
    // 30 x 3 at 8 bits: rows are 32 bytes apart in memory, 90 bytes are read.
    RawOrb orb(1, 256);
    // The values 1 to 90 give every file byte a distinct non-zero value, so a 0 can only come from
    // padding.
    std::vector<uint8_t> data(90);
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i + 1);
    const uint32_t at = orb.add(30, 3, data);
    writeBytes(path("P.orb"), orb.bytes);
    writeBytes(path("P.ORX"), rawIndex({at}, 1));
    ImageLibrary lib(path("P.orb"));
    lib.initialize();
    const DecodedImage* im = lib.getImage(0);
    ASSERT_NE(im, nullptr);
    // What the reader is expected to build: the 90 file bytes at the start of three 32-byte rows,
    // with the remaining 6 bytes zero.
    std::vector<uint8_t> memory(96, 0);
    std::copy(data.begin(), data.end(), memory.begin());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(pixelAt(*im, x, y), rawPaletteColour(memory[size_t((2 - y) * 32 + x)])) << x << "," << y;
    // The top row starts at byte 64, and only bytes up to 89 came from the file, so its columns 26
    // to 29 stay at palette entry 0.
    EXPECT_EQ(pixelAt(*im, 29, 0), rawPaletteColour(0));
    EXPECT_EQ(pixelAt(*im, 26, 0), rawPaletteColour(0));
    EXPECT_EQ(pixelAt(*im, 25, 0), rawPaletteColour(90));
    EXPECT_EQ(pixelAt(*im, 29, 1), rawPaletteColour(62)); // memory byte 61 of the middle row
}

TEST_F(ImageLibraryTest, WriterStoresWhatTheReaderTakes) {
    // 30-wide pictures lose the tail of the top rows in the file itself.
    OrbPicture p = solid(30, 2, 0xAA0000);
    ASSERT_TRUE(WriteOrbLibrary(path("W.orb"), {p}, OrbFormat::Palette8));
    ImageLibrary lib(path("W.orb"));
    lib.initialize();
    const DecodedImage* im = lib.getImage(0);
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(pixelAt(*im, 0, 1), 0xAA0000u);
    EXPECT_EQ(pixelAt(*im, 27, 0), 0xAA0000u);
    EXPECT_EQ(pixelAt(*im, 28, 0), 0u); // palette entry 0 is black
    // 1080 bytes of header, 8 of record header and 30 * 2 = 60 of pixels, with no row padding in
    // the file.
    EXPECT_EQ(fs::file_size(path("W.orb")), 1080u + 8u + 60u);
}

// A picture without pixels is a record of its 8-byte header alone (the
// writer once copied from the empty pixel memory's null pointer).
TEST_F(ImageLibraryTest, WriterStoresEmptyPicturesAsBareHeaders) {
    for (OrbFormat format : {OrbFormat::Palette8, OrbFormat::Rgb565}) {
        // 8 bytes is the record header alone, in either format.
        EXPECT_EQ(EncodeOrbPicture({0, 0, 0, 0, {}}, format, std::vector<uint32_t>(256, 0)).size(), 8u);
        // The empty picture must read back as 0 wide, and the one-pixel picture written after it
        // must read back whole.
        ASSERT_TRUE(WriteOrbLibrary(path("E.orb"), {{0, 0, 0, 0, {}}, solid(1, 1, 0x00FF00)}, format));
        ImageLibrary lib(path("E.orb"));
        lib.initialize();
        ASSERT_NE(lib.getImage(0), nullptr);
        EXPECT_EQ(lib.getImage(0)->width, 0);
        ASSERT_NE(lib.getImage(1), nullptr);
        EXPECT_EQ(lib.getImage(1)->width, 1);
    }
}

TEST_F(ImageLibraryTest, ShortReadLeavesTheMissingBytesZero) {
    RawOrb orb(1, 256);
    // At 8 bits, a 4 x 4 picture has rows of exactly 4 bytes. The 6 bytes fill the bottom row, y =
    // 3, with 9 and the first two pixels of y = 2 with 7. The record ends the file, so every other
    // pixel is 0.
    const uint32_t at = orb.add(4, 4, {9, 9, 9, 9, 7, 7}); // 16 bytes declared, 6 present
    writeBytes(path("S.orb"), orb.bytes);
    writeBytes(path("S.ORX"), rawIndex({at}, 1));
    ImageLibrary lib(path("S.orb"));
    lib.initialize();
    const DecodedImage* im = lib.getImage(0);
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(pixelAt(*im, 0, 3), rawPaletteColour(9));
    EXPECT_EQ(pixelAt(*im, 1, 2), rawPaletteColour(7));
    EXPECT_EQ(pixelAt(*im, 2, 2), rawPaletteColour(0));
    EXPECT_EQ(pixelAt(*im, 3, 0), rawPaletteColour(0));
}

TEST_F(ImageLibraryTest, ColourCountSelectsTheDepth) {
    // Each case writes one 1 x 1 picture with bytes 10 20 30 40 and an exact colour count. For
    // 65536, 0x140A has red 2, green 32 and blue 10, which expand to 16, 130 and 82, giving
    // 0x108252. 16777216 takes three bytes: blue 10, green 20, red 30. 16777217 reads 0x281E140A
    // and keeps its low three bytes. 100 selects no depth and gives a zero pixel.
    struct Case {
        int32_t colours;
        int depth;
        uint32_t expected; // colour of the pixel bytes 10 20 30 40 (or the first of them)
    };
    const Case cases[] = {
        {256, 8, rawPaletteColour(10)},
        {65536, 16, 0x108252u},          // 0x140A: 2, 32, 10
        {16777216, 24, 0x1E140Au},       // blue, green, red, unused
        {16777217, 32, 0x1E140Au},       // 32-bit value, red 0xFF0000
        {100, 0, 0u},                    // unknown: no pixel data
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colours);
        RawOrb orb(1, c.colours);
        const uint32_t at = orb.add(1, 1, {10, 20, 30, 40});
        writeBytes(path("D.orb"), orb.bytes);
        writeBytes(path("D.ORX"), rawIndex({at}, 1));
        ImageLibrary lib(path("D.orb"));
        lib.initialize();
        EXPECT_EQ(lib.pixelDepth(), c.depth);
        const DecodedImage* im = lib.getImage(0);
        ASSERT_NE(im, nullptr);
        ASSERT_EQ(im->width, 1);
        // The width stays 1 even at depth 0; only the pixel data is absent.
        EXPECT_EQ(im->pixels[0], c.expected);
    }
}

TEST_F(ImageLibraryTest, InitializeErrorsAndWarnings) {
    ImageLibrary unnamed;
    // The inner handler checks the message and rethrows, so EXPECT_THROW still sees a
    // LibraryError.
    EXPECT_THROW(
        try { unnamed.initialize(); } catch (const LibraryError& e) {
            EXPECT_STREQ(e.what(), "FileName not assigned..");
            throw;
        },
        LibraryError);

    ASSERT_TRUE(WriteOrbLibrary(path("A.orb"), {solid(2, 2, 0x10)}, OrbFormat::Rgb565));
    ImageLibrary ddraw(path("A.orb"));
    // With LibType::UseCache, initialize throws the message checked below and leaves the library
    // uninitialised.
    ddraw.setLibType(LibType::UseCache);
    EXPECT_THROW(
        try { ddraw.initialize(); } catch (const LibraryError& e) {
            EXPECT_STREQ(e.what(), "DDraw not assigned..");
            throw;
        },
        LibraryError);
    EXPECT_FALSE(ddraw.initialized());

    // A missing data file does not throw: initialize returns the path followed by a fixed message,
    // and the library counts as initialised with no pictures.
    ImageLibrary missing(path("Nope.orb"));
    EXPECT_EQ(missing.initialize(), path("Nope.orb") + " 文件不存在.");
    EXPECT_TRUE(missing.initialized());
    EXPECT_EQ(missing.imageCount(), 0);
    EXPECT_EQ(missing.getImage(0), nullptr);
}

TEST_F(ImageLibraryTest, IndexIsFoundWithoutRegardToCaseAndMayBeMissing) {
    ASSERT_TRUE(WriteOrbLibrary(path("Tiles.orb"), {solid(4, 2, 0x10), solid(4, 2, 0x20)}, OrbFormat::Palette8));
    ASSERT_TRUE(fs::exists(path("Tiles.ORX")));
    // The writer makes Tiles.ORX, and after it is renamed to lower case it must still be found.
    // This shows something only on a case-sensitive file system.
    fs::rename(path("Tiles.ORX"), path("tiles.orx"));
    ImageLibrary lib(path("Tiles.orb"));
    EXPECT_EQ(lib.initialize(), "");
    EXPECT_EQ(lib.offsetCount(), 2u);
    ASSERT_NE(lib.getImage(1), nullptr);
    EXPECT_EQ(lib.getImage(1)->pixels[0], 0x20u);

    // Without any index, the count still comes from the data file, but there are no offsets, so no
    // picture can be read.
    fs::remove(path("tiles.orx"));
    ImageLibrary noIndex(path("Tiles.orb"));
    EXPECT_EQ(noIndex.initialize(), "");
    EXPECT_TRUE(noIndex.initialized());
    EXPECT_EQ(noIndex.imageCount(), 2);
    EXPECT_EQ(noIndex.offsetCount(), 0u);
    EXPECT_EQ(noIndex.getImage(0), nullptr);
}

// getImage needs 0 <= index, index < imageCount and index < offsetCount.
TEST_F(ImageLibraryTest, PictureAvailableOnlyBelowBothCounts) {
    ASSERT_TRUE(WriteOrbLibrary(path("N.orb"), {solid(1, 1, 1), solid(1, 1, 2), solid(1, 1, 3)}, OrbFormat::Rgb565));
    // The index lists only two entries.
    auto index = readBytes(path("N.ORX"));
    // The index now declares 2 and is cut to its header plus two offsets, 48 + 8 bytes, while the
    // data file still says 3.
    putU32(index, 44, 2);
    index.resize(48 + 8);
    writeBytes(path("N.ORX"), index);
    ImageLibrary lib(path("N.orb"));
    lib.initialize();
    EXPECT_EQ(lib.imageCount(), 3);
    EXPECT_NE(lib.getImage(1), nullptr);
    EXPECT_EQ(lib.getImage(2), nullptr);
    EXPECT_EQ(lib.getImage(3), nullptr);
    EXPECT_EQ(lib.getImage(-1), nullptr);

    // The data file claims fewer pictures than the index has.
    auto data = readBytes(path("N.orb"));
    // The picture count in the data header drops to 1, so index 1 fails even though the index
    // lists it.
    putU32(data, 44, 1);
    writeBytes(path("N.orb"), data);
    ImageLibrary fewer(path("N.orb"));
    fewer.initialize();
    EXPECT_NE(fewer.getImage(0), nullptr);
    EXPECT_EQ(fewer.getImage(1), nullptr);
}

TEST_F(ImageLibraryTest, TglLibrariesReadTheirIndexButDrawNothing) {
    struct Case {
        std::string signature;
        bool accepted;
    };
    // Only the exact signature is accepted. A change of case, an extra character or a missing dot
    // each leave the library uninitialised and empty.
    const Case cases[] = {{"Tessel Game Lib.", true}, {"tessel game lib.", false}, {"Tessel Game Lib.x", false},
                          {"Tessel Game Lib", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signature);
        std::vector<uint8_t> b(40, 0);
        std::copy(c.signature.begin(), c.signature.end(), b.begin());
        // The value 64 goes at offset 36, and at 64 a count of 3 and three offsets follow, growing
        // the file to 80 bytes.
        putU32(b, 36, 64);
        putU32(b, 64, 3);
        putU32(b, 68, 100), putU32(b, 72, 200), putU32(b, 76, 300);
        writeBytes(path("Lib.TGL"), b);
        ImageLibrary lib(path("Lib.TGL"));
        // initialize returns no message either way, and the type is Tgl whatever the signature. An
        // accepted library still returns no pictures.
        EXPECT_EQ(lib.initialize(), "");
        EXPECT_EQ(lib.imageLibType(), ImageLibType::Tgl);
        EXPECT_EQ(lib.initialized(), c.accepted);
        EXPECT_EQ(lib.imageCount(), c.accepted ? 3 : 0);
        EXPECT_EQ(lib.offsetCount(), c.accepted ? 3u : 0u);
        EXPECT_EQ(lib.getImage(0), nullptr);
    }
}

// A library of three one-pixel pictures with a tick the test moves.
class ImageCacheTest : public LibraryFolder {
protected:
    void SetUp() override {
        LibraryFolder::SetUp();
        ASSERT_TRUE(WriteOrbLibrary(path("C.orb"), {solid(1, 1, 1), solid(1, 1, 2), solid(1, 1, 3)}, OrbFormat::Rgb565));
        // The lambda is the library's clock: it reads tick_ on each call, so setting tick_ moves
        // time for the cache. tick_ is declared before lib_ and so outlives it.
        lib_ = std::make_unique<ImageLibrary>(path("C.orb"), [this] { return tick_; });
        lib_->initialize();
    }
    uint32_t tick_ = 0;
    std::unique_ptr<ImageLibrary> lib_;
};

// A hit returns the same object. Releasing frees it, and releasing an uncached or out-of-range
// index does nothing.
TEST_F(ImageCacheTest, CachedPictureIsReturnedAgainAndReleasedOnRequest) {
    const DecodedImage* first = lib_->getImage(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(lib_->isCached(0));
    EXPECT_EQ(lib_->getImage(0), first);
    lib_->releaseImage(0);
    EXPECT_FALSE(lib_->isCached(0));
    lib_->releaseImage(0);  // nothing left to free
    lib_->releaseImage(-4); // out of range: ignored
    lib_->releaseImage(99);
    EXPECT_NE(lib_->getImage(0), nullptr);
}

TEST_F(ImageCacheTest, DecodeSweepsPicturesUnusedForMoreThanFiveSeconds) {
    // Ticks are unsigned 32-bit milliseconds, and differences wrap: 0x100 - 0xFFFFF000 is 0x1100 =
    // 4352 ms, and 0x389 - 0xFFFFF000 is 0x1389 = 5001 ms, just past the 5000 ms limit.
    struct Case {
        uint32_t stamp;   // tick of the last use of picture 0
        uint32_t decode;  // tick when picture 1 is decoded
        bool swept;
    };
    const Case cases[] = {
        {1000, 6000, false},             // exactly 5000 ms
        {1000, 6001, true},
        {0xFFFFF000u, 0x00000100u, false}, // 4352 ms across the wrap
        {0xFFFFF000u, 0x00000389u, true},  // 5001 ms across the wrap
        {0x00000100u, 0xFFFFF000u, false}, // a stamp "in the future" is fresh
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stamp << " -> " << c.decode);
        // All three pictures are released first, so each case starts with an empty cache. Picture
        // 1 is then always decoded, which is the call that sweeps.
        lib_->releaseImage(0), lib_->releaseImage(1), lib_->releaseImage(2);
        // Picture 0 is first used 100 ms before its stamp and then hit at the stamp. In the case
        // 1000 -> 6000 it stays cached only because the hit restamped it; counted from 900, it
        // would be 5100 ms old.
        tick_ = c.stamp - 100;
        lib_->getImage(0);
        tick_ = c.stamp;
        lib_->getImage(0); // a cache hit stamps the slot again
        tick_ = c.decode;
        lib_->getImage(1);
        EXPECT_EQ(lib_->isCached(0), !c.swept);
        EXPECT_TRUE(lib_->isCached(1)); // the picture just decoded stays
    }
}

TEST_F(ImageCacheTest, CacheHitsDoNotSweep) {
    // At 100000, picture 0 has been idle for 100000 ms, yet the hit on picture 1 leaves it cached.
    // The decode of picture 2 then frees 0 and keeps 1, restamped by the hit, and 2, so two
    // remain.
    tick_ = 0;
    lib_->getImage(0);
    lib_->getImage(1);
    tick_ = 100000;
    lib_->getImage(1); // hit: no sweep
    EXPECT_TRUE(lib_->isCached(0));
    lib_->getImage(2); // decode: sweeps 0; 1 was stamped at 100000
    EXPECT_FALSE(lib_->isCached(0));
    EXPECT_TRUE(lib_->isCached(1));
    EXPECT_EQ(lib_->cachedCount(), 2u);
}

TEST_F(ImageLibraryTest, BrokenPicturesReadNothingBeyondTheFile) {
    // Six records: zero width, negative width, negative height, 32767 x 32767 in a file of 1134
    // bytes, a 2 x 1 picture with one byte at the very end of the file, and an offset of
    // 0xFFFFFFF0 beyond the file.
    RawOrb orb(6, 256);
    const uint32_t zeroWide = orb.add(0, 5, {1, 2, 3});
    const uint32_t negative = orb.add(-3, 4, {1, 2, 3});
    const uint32_t negativeHigh = orb.add(3, -4, {1, 2, 3});
    const uint32_t huge = orb.add(32767, 32767, {1, 2, 3, 4});
    const uint32_t tail = orb.add(2, 1, {5}); // one byte short, at the very end
    const std::vector<uint32_t> offsets{zeroWide, negative, negativeHigh, huge, tail, 0xFFFFFFF0u};
    writeBytes(path("B.orb"), orb.bytes);
    writeBytes(path("B.ORX"), rawIndex(offsets, 6));
    ImageLibrary lib(path("B.orb"));
    lib.initialize();
    // Indices 0, 1, 2, 3 and 5 are the broken records; each gives a non-null picture of size 0.
    for (int i : {0, 1, 2, 3, 5}) {
        SCOPED_TRACE(i);
        const DecodedImage* im = lib.getImage(i);
        ASSERT_NE(im, nullptr); // an empty picture: drawn as nothing
        EXPECT_EQ(im->width, 0);
        EXPECT_EQ(im->height, 0);
        EXPECT_TRUE(im->pixels.empty());
    }
    // The 2 x 1 picture has only its first byte in the file, so its second pixel is palette entry
    // 0.
    const DecodedImage* im = lib.getImage(4);
    ASSERT_NE(im, nullptr);
    ASSERT_EQ(im->width, 2);
    EXPECT_EQ(im->pixels[0], rawPaletteColour(5));
    EXPECT_EQ(im->pixels[1], rawPaletteColour(0));
}

// A file of about 1 KB describes at most that many pixels, whatever colour
// count its header gives: an unknown count reads no pixel data, so without a
// bound a tiny file would ask for gigabytes per picture.
TEST_F(ImageLibraryTest, PicturesAreBoundedByTheFileWhateverTheColourCount) {
    // The file is 1080 + 8 + 4 = 1092 bytes, and a picture with more pixels than the file has
    // bytes comes back empty. So 30 x 30 = 900 pixels fits, while 40 x 40 = 1600 does not, nor
    // does 1000 x 1000. Counts that select no depth read no pixel data, yet their size is still
    // bounded.
    struct Case {
        int32_t colours;
        int16_t w, h;
        bool decoded; // at its full size (else an empty picture)
    };
    const Case cases[] = {
        {0, 32767, 32767, false},       {1, 32767, 32767, false},   {-1, 32767, 32767, false},
        {300, 4096, 4096, false},       {16777215, 2000, 2000, false},
        {256, 32767, 32767, false},     {65536, 1000, 1000, false}, {16777217, 40, 40, false},
        {0, 4, 2, true},                {12345, 30, 30, true}, // small enough for the file: zero pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.colours) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
        RawOrb orb(1, c.colours);
        const uint32_t at = orb.add(c.w, c.h, {1, 2, 3, 4});
        writeBytes(path("U.orb"), orb.bytes);
        writeBytes(path("U.ORX"), rawIndex({at}, 1));
        ImageLibrary lib(path("U.orb"));
        lib.initialize();
        const DecodedImage* im = lib.getImage(0);
        ASSERT_NE(im, nullptr);
        // In every case, the picture has no more pixels than the file has bytes.
        EXPECT_LE(im->pixels.size(), orb.bytes.size());
        if (c.decoded) {
            EXPECT_EQ(im->width, c.w);
            EXPECT_EQ(im->height, c.h);
            // At depth 0 nothing is read, so all w * h pixels are zero.
            if (lib.bytesPerPixel() == 0)
                EXPECT_EQ(std::count(im->pixels.begin(), im->pixels.end(), 0u), c.w * c.h);
        } else {
            EXPECT_EQ(im->width, 0);
            EXPECT_TRUE(im->pixels.empty());
        }
    }
}

TEST_F(ImageLibraryTest, CountsLargerThanTheFilesAreBounded) {
    // The data header claims 0x7FFFFFFF pictures and the index declares as many, but the index
    // file holds only two offsets. So offsetCount is 2, and every index from 2 upward fails, up to
    // 0x7FFFFFFE.
    RawOrb orb(0x7FFFFFFF, 256); // the data file claims two billion pictures
    const uint32_t at = orb.add(1, 1, {7});
    writeBytes(path("H.orb"), orb.bytes);
    writeBytes(path("H.ORX"), rawIndex({at, at}, 0x7FFFFFFF)); // two entries present
    ImageLibrary lib(path("H.orb"));
    lib.initialize();
    EXPECT_EQ(lib.imageCount(), 0x7FFFFFFF);
    EXPECT_EQ(lib.offsetCount(), 2u);
    ASSERT_NE(lib.getImage(1), nullptr);
    EXPECT_EQ(lib.getImage(2), nullptr);
    EXPECT_EQ(lib.getImage(0x7FFFFFFE), nullptr);

    // Negative counts in both files give no offsets at all.
    RawOrb negative(-5, 256);
    writeBytes(path("H.orb"), negative.bytes);
    writeBytes(path("H.ORX"), rawIndex({1080}, -3));
    ImageLibrary neg(path("H.orb"));
    neg.initialize();
    EXPECT_EQ(neg.offsetCount(), 0u);
    EXPECT_EQ(neg.getImage(0), nullptr);

    // Files shorter than their headers.
    writeBytes(path("H.orb"), {1, 2, 3});
    writeBytes(path("H.ORX"), {4, 5});
    ImageLibrary tiny(path("H.orb"));
    EXPECT_EQ(tiny.initialize(), "");
    EXPECT_EQ(tiny.imageCount(), 0);
    EXPECT_EQ(tiny.getImage(0), nullptr);
}

TEST_F(ImageLibraryTest, ReinitializeStartsAfresh) {
    ASSERT_TRUE(WriteOrbLibrary(path("R.orb"), {solid(1, 1, 5), solid(1, 1, 6)}, OrbFormat::Rgb565));
    ImageLibrary lib(path("R.orb"));
    lib.initialize();
    // contentId must change when initialize reads new content, and the cache must be emptied along
    // with it.
    const uint64_t firstId = lib.contentId();
    ASSERT_NE(lib.getImage(1), nullptr);
    ASSERT_TRUE(WriteOrbLibrary(path("R.orb"), {solid(1, 1, 0x300000)}, OrbFormat::Rgb565));
    lib.initialize();
    EXPECT_NE(lib.contentId(), firstId);
    EXPECT_EQ(lib.imageCount(), 1);
    EXPECT_FALSE(lib.isCached(1));
    EXPECT_EQ(lib.getImage(1), nullptr);
    ASSERT_NE(lib.getImage(0), nullptr);
    // 0x300000 goes through Rgb565: red 0x30 = 48 keeps its top 5 bits, which is 6, and 6 expands
    // to 6 << 3 | 6 >> 2 = 49 = 0x31.
    EXPECT_EQ(lib.getImage(0)->pixels[0], 0x310000u);
}

} // namespace
