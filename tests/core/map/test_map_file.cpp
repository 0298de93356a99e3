/*
 * Exercises saving and loading map files: a 52-byte header with width and height as little-endian
 * 16-bit values at bytes 0 and 2 and a title length at byte 4, followed by 12-byte cells written
 * column by column. Saving converts library 7 objects to library 6 in the grid itself, but only
 * when the index still fits. A failed load must leave the grid, its undo copy and the caller's
 * width and height untouched. A successful load empties the whole grid and its undo copy before
 * filling in the map's own cells.
 */
#include "core/map/map_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sys/stat.h>

using namespace mapedit;
using test::ReadBytes;
using test::WriteBytes;

namespace {

// Builds a bare header with an empty title; for example a width of 1012 becomes the bytes 0xF4,
// 0x03.
std::vector<unsigned char> header(int w, int h) {
    std::vector<unsigned char> b(52, 0);
    b[0] = uint8_t(w), b[1] = uint8_t(w >> 8), b[2] = uint8_t(h), b[3] = uint8_t(h >> 8);
    return b;
}

// Copies the cell's in-memory bytes as they are, so these files rely on MapCell's layout matching
// the 12 bytes each cell takes in the file.
void appendCell(std::vector<unsigned char>& b, const MapCell& c) {
    const auto* p = reinterpret_cast<const unsigned char*>(&c);
    b.insert(b.end(), p, p + sizeof c);
}

MapCell cellWithTile(uint16_t back) {
    MapCell c{};
    c.backTile = back;
    return c;
}

} // namespace

// The grid lives on the heap because it is large; width and height start at 200 so the failed-load
// test can tell they were not touched.
class MapFileTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::unique_ptr<MapGrid> grid = std::make_unique<MapGrid>();
    int width = 200, height = 200;
};

TEST_F(MapFileTest, OneByOneMapSavesTo64BytesWithTitle) {
    width = height = 1;
    grid->at(0, 0).middleTile = 0x1234;
    // A 1x1 map takes 52 header bytes plus one 12-byte cell, 64 bytes in all.
    ASSERT_TRUE(SaveMapFile(dir.file("one.map"), *grid, width, height));
    auto bytes = ReadBytes(dir.file("one.map"));
    ASSERT_EQ(bytes.size(), 64u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[2], 1);
    // Byte 4 holds the title length, 13, and the title itself starts at byte 5.
    EXPECT_EQ(bytes[4], 13);
    EXPECT_EQ(std::string(bytes.begin() + 5, bytes.begin() + 18), "Quorvandelith");
    // middleTile sits at bytes 2 and 3 of the cell, stored low byte first.
    EXPECT_EQ(bytes[52 + 2], 0x34);
    EXPECT_EQ(bytes[52 + 3], 0x12);
}

TEST_F(MapFileTest, RoundTripKeepsEveryCellOfEveryColumn) {
    width = 7, height = 5;
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            MapCell& c = grid->at(x, y);
            c.backTile = uint16_t(0x8000 | (x * 10 + y));
            c.door = uint8_t(x + y);
            c.light = uint8_t(x);
        }
    // Column 7 lies past width 7, so this value must not reach the file and the loaded grid must
    // show 0 there.
    grid->at(7, 0).light = 99; // outside the map: not saved
    ASSERT_TRUE(SaveMapFile(dir.file("r.map"), *grid, width, height));
    // 52 + 35 cells * 12 bytes = 472 bytes.
    EXPECT_EQ(ReadBytes(dir.file("r.map")).size(), 52u + 7 * 5 * 12);
    auto loaded = std::make_unique<MapGrid>();
    int w = 0, h = 0;
    ASSERT_TRUE(LoadMapFile(dir.file("r.map"), *loaded, w, h));
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 5);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            ASSERT_EQ(std::memcmp(&loaded->at(x, y), &grid->at(x, y), 12), 0) << x << "," << y;
    EXPECT_EQ(loaded->at(7, 0).light, 0);
}

// Library 7 image 5 (frontObject 6) becomes library 6 image 10004 (frontObject 10005), an offset
// of 9999; the conversion is written back into the grid, not just into the file.
TEST_F(MapFileTest, SaveRenumbersLibrary7IntoLibrary6InTheGrid) {
    width = height = 2;
    grid->at(0, 0).objectLibrary = 7;
    grid->at(0, 0).frontObject = 6; // image 5
    grid->at(1, 1).objectLibrary = 7;
    grid->at(1, 1).frontObject = 0x8000 | 3; // front mark kept
    ASSERT_TRUE(SaveMapFile(dir.file("l7.map"), *grid, width, height));
    EXPECT_EQ(grid->at(0, 0).objectLibrary, 6);
    EXPECT_EQ(grid->at(0, 0).frontObject, 10005);
    EXPECT_EQ(grid->getObjectNumber(0, 0), 6 * 65535 + 10004);
    // The 0x8000 front mark stays set while the index below it moves: 3 becomes 10002.
    EXPECT_EQ(grid->at(1, 1).frontObject, 0x8000 | 10002);
    auto bytes = ReadBytes(dir.file("l7.map"));
    // Within a cell, byte 10 holds objectLibrary and bytes 4 and 5 hold frontObject, low byte
    // first.
    EXPECT_EQ(bytes[52 + 10], 6);
    EXPECT_EQ(bytes[52 + 4] | (bytes[52 + 5] << 8), 10005);
}

// Only 15 bits below the 0x8000 mark can hold the index: 22770 + 9999 = 32769 would not fit, so
// library and index are both kept, while 22768 + 9999 = 32767 still fits.
TEST_F(MapFileTest, Library7IndexThatWouldOverflowIsLeftAsItIs) {
    width = height = 1;
    grid->at(0, 0).objectLibrary = 7;
    grid->at(0, 0).frontObject = 0x8000 | 22770; // 22770 + 9999 > 32767
    ASSERT_TRUE(SaveMapFile(dir.file("o.map"), *grid, width, height));
    EXPECT_EQ(grid->at(0, 0).objectLibrary, 7);
    EXPECT_EQ(grid->at(0, 0).frontObject, 0x8000 | 22770);
    grid->at(0, 0).frontObject = 22768; // the largest that still fits
    ASSERT_TRUE(SaveMapFile(dir.file("o.map"), *grid, width, height));
    EXPECT_EQ(grid->at(0, 0).objectLibrary, 6);
    EXPECT_EQ(grid->at(0, 0).frontObject, 32767);
}

// Each file fails a different way: missing, zero width, width 1012, too short for a header, or a
// directory; the undo snapshot is taken first so the test can see that it survives too.
TEST_F(MapFileTest, FailedLoadsKeepTheMapInMemory) {
    grid->at(3, 3).backTile = 42;
    grid->at(4, 4).light = 1;
    grid->saveUndo();
    WriteBytes(dir.file("zero.map"), header(0, 100));
    WriteBytes(dir.file("huge.map"), header(1012, 10));
    WriteBytes(dir.file("tiny.map"), {1, 0});
    std::filesystem::create_directory(dir.file("folder.map"));
    for (const char* name : {"missing.map", "zero.map", "huge.map", "tiny.map", "folder.map"}) {
        FileResult r = LoadMapFile(dir.file(name), *grid, width, height);
        EXPECT_FALSE(r.ok) << name;
        EXPECT_FALSE(r.reason.empty()) << name;
        EXPECT_EQ(width, 200);
        EXPECT_EQ(height, 200);
        EXPECT_EQ(grid->at(3, 3).backTile, 42) << name;
        // Undo cells use the same column-major index, x * kGridSize + y.
        EXPECT_EQ(grid->undoCells()[4 * kGridSize + 4].light, 1) << name;
    }
}

// The map is 1x1, yet the value at (500, 500) must be gone from both the grid and its undo copy
// after the load.
TEST_F(MapFileTest, LoadEmptiesUndoAndTheRestOfTheGrid) {
    grid->at(500, 500).light = 3;
    grid->saveUndo();
    auto b = header(1, 1);
    appendCell(b, cellWithTile(9));
    WriteBytes(dir.file("a.map"), b);
    ASSERT_TRUE(LoadMapFile(dir.file("a.map"), *grid, width, height));
    EXPECT_EQ(grid->at(0, 0).backTile, 9);
    EXPECT_EQ(grid->at(500, 500).light, 0);
    EXPECT_EQ(grid->undoCells()[500 * kGridSize + 500].light, 0);
}

// 14 whole cells fill columns 0 to 2 (12 cells) plus rows 0 and 1 of column 3; the 3 torn bytes
// still land in row 2 of column 3.
TEST_F(MapFileTest, ShortFileLoadsWhatIsThere) {
    // 5 columns of 4 cells promised; the stream stops halfway through column 3.
    auto b = header(5, 4);
    for (int i = 0; i < 3 * 4 + 2; ++i) appendCell(b, cellWithTile(uint16_t(i + 1)));
    b.insert(b.end(), {0xAA, 0xBB, 0xCC}); // a torn cell
    WriteBytes(dir.file("short.map"), b);
    ASSERT_TRUE(LoadMapFile(dir.file("short.map"), *grid, width, height));
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 4);
    // Cell number 11, the last in column 2, carries tile 12.
    EXPECT_EQ(grid->at(2, 3).backTile, 12);
    EXPECT_EQ(grid->at(3, 0).backTile, 13);
    EXPECT_EQ(grid->at(3, 1).backTile, 14);
    // The torn bytes 0xAA, 0xBB are read little-endian into backTile; the third byte goes into the
    // middle tile's first byte.
    EXPECT_EQ(grid->at(3, 2).backTile, 0xBBAA); // the partial cell's bytes that arrived
    EXPECT_EQ(grid->at(3, 3).backTile, 0);
    EXPECT_EQ(grid->at(4, 0).backTile, 0);
}

// A width of 1011 is accepted on load, unlike 1012 in the failed-load test, and saving it back
// gives the same cell bytes.
TEST_F(MapFileTest, SizesUpTo1011LoadAndSaveBackUnchanged) {
    auto b = header(1011, 2);
    for (int i = 0; i < 1011 * 2; ++i) appendCell(b, cellWithTile(uint16_t(i % 30000 + 1)));
    WriteBytes(dir.file("big.map"), b);
    ASSERT_TRUE(LoadMapFile(dir.file("big.map"), *grid, width, height));
    EXPECT_EQ(width, 1011);
    ASSERT_TRUE(SaveMapFile(dir.file("big2.map"), *grid, width, height));
    EXPECT_EQ(ReadBytes(dir.file("big2.map")).size(), b.size());
    auto saved = ReadBytes(dir.file("big2.map"));
    // The comparison starts after the header because the saved header carries its own title,
    // unlike the bare test header.
    EXPECT_TRUE(std::equal(saved.begin() + 52, saved.end(), b.begin() + 52));
}

// A 100000-byte file is saved over with a 2x2 map; the result must be exactly 52 + 4 * 12 bytes,
// keep the 0640 permissions, and survive the two failing saves unchanged.
TEST_F(MapFileTest, SaveReplacesTheWholeFileAndRefusesOversizedMaps) {
    const std::string path = dir.file("m.map");
    WriteBytes(path, std::vector<unsigned char>(100000, 0x77));
    ::chmod(path.c_str(), 0640);
    width = height = 2;
    ASSERT_TRUE(SaveMapFile(path, *grid, width, height));
    EXPECT_EQ(ReadBytes(path).size(), 52u + 4 * 12); // no stale tail
    struct stat st {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    auto before = ReadBytes(path);
    FileResult r = SaveMapFile(path, *grid, 1012, 5);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_FALSE(SaveMapFile(dir.file("no/such/folder/x.map"), *grid, 2, 2).ok);
    size_t files = 0;
    // The cast silences the unused loop variable; only m.map may remain in the directory.
    for (auto& e : std::filesystem::directory_iterator(dir.path())) (void)e, ++files;
    EXPECT_EQ(files, 1u); // no temporary file left behind
}

// A save that cannot open its target leaves the library 7 cell as it was.
TEST_F(MapFileTest, FailedSaveDoesNotConvertTheGrid) {
    grid->at(0, 0).objectLibrary = 7;
    grid->at(0, 0).frontObject = 6;
    EXPECT_FALSE(SaveMapFile(dir.file("no/such/x.map"), *grid, 2, 2).ok);
    EXPECT_EQ(grid->at(0, 0).objectLibrary, 7);
}

// With width 3 and height 2, only cells with x < 3 and y < 2 lose their library and front mark:
// 0x8005 becomes 5, while (3, 0) and (0, 2) keep theirs.
TEST_F(MapFileTest, OldConversionClearsLibraryAndFrontMarkInsideTheMapOnly) {
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) {
            grid->at(x, y).objectLibrary = 3;
            grid->at(x, y).frontObject = 0x8005;
        }
    ConvertOldCells(*grid, 3, 2);
    EXPECT_EQ(grid->at(2, 1).objectLibrary, 0);
    EXPECT_EQ(grid->at(2, 1).frontObject, 5);
    EXPECT_EQ(grid->at(3, 0).objectLibrary, 3);
    EXPECT_EQ(grid->at(0, 2).frontObject, 0x8005);
}

// The length byte claims 200 while only 15 bytes of 0xFF follow before the zeros; the load still
// succeeds, and the title read holds 15 bytes.
TEST_F(MapFileTest, HeaderTitleIsReadButMayHoldAnything) {
    auto b = header(1, 1);
    b[4] = 200; // a length beyond the field
    for (int i = 5; i < 20; ++i) b[size_t(i)] = 0xFF;
    appendCell(b, cellWithTile(1));
    WriteBytes(dir.file("t.map"), b);
    EXPECT_TRUE(LoadMapFile(dir.file("t.map"), *grid, width, height));
    MapHeader h;
    ASSERT_TRUE(ReadMapHeader(dir.file("t.map"), h));
    EXPECT_EQ(h.title.size(), 15u);
}
