// Segment files: reading and writing one 40 x 40 block.

#include "core/map/map_file.h"
#include "segment_test_host.h"

#include <cstring>
#include <filesystem>

using namespace mapedit;
using test::ReadBytes;
using test::WriteBytes;
using test::Empty;
using test::Mark;
using test::Same;

namespace {

// A segment file whose header says width x height, with `columns` columns of
// 40 marked cells (cut to `bytes` in total when given).
std::vector<unsigned char> SegmentBytes(int width, int height, int columns, size_t bytes = 0) {
    // The 52-byte header is zero except for width and height, each stored low byte first in bytes
    // 0-1 and 2-3. For example, width 65535 becomes 0xFF, 0xFF.
    std::vector<unsigned char> b(52, 0);
    b[0] = uint8_t(width), b[1] = uint8_t(width >> 8);
    b[2] = uint8_t(height), b[3] = uint8_t(height >> 8);
    // Cells follow column by column, 40 to a column, each copied raw from a MapCell. One column
    // therefore takes 480 bytes, the figure the cut cases below are built from.
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < 40; ++y) {
            const MapCell c = Mark(x, y);
            const auto* p = reinterpret_cast<const unsigned char*>(&c);
            b.insert(b.end(), p, p + sizeof c);
        }
    // A byte count of 0 means no cut, so a file shorter than the header has to be written as a
    // literal.
    if (bytes) b.resize(bytes);
    return b;
}

class SegmentFileTest : public ::testing::Test {
protected:
    test::TempDir dir;
    MapGrid grid;
};

} // namespace

TEST_F(SegmentFileTest, SaveWritesAFullSegmentWithoutConversion) {
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 40; ++y) grid.at(40 + x, 80 + y) = Mark(x, y);
    grid.at(41, 81).objectLibrary = 7; // stays library 7 in a segment file
    grid.at(41, 81).frontObject = 6;
    const std::string path = dir.file("s.sem");
    // The file first holds 30000 bytes, more than a segment file. The exact size check below
    // therefore shows the save replaces the old contents instead of overwriting them in place.
    test::WriteBytes(path, std::vector<unsigned char>(30000, 0xAB));
    ASSERT_TRUE(SaveSegment(grid, 40, 80, path));
    const std::vector<unsigned char> bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), kSegmentFileSize);
    MapHeader header;
    ASSERT_TRUE(ReadMapHeader(path, header));
    EXPECT_EQ(header.width, 40);
    EXPECT_EQ(header.height, 40);
    EXPECT_EQ(header.title, "Quorvandelith");
    MapCell cell;
    // The offset is 52 + (column * 40 + row) * 12. Here that is local column 1, row 1, which is
    // grid cell (41, 81).
    std::memcpy(&cell, &bytes[52 + (1 * 40 + 1) * 12], 12);
    EXPECT_EQ(cell.objectLibrary, 7);
    EXPECT_EQ(cell.frontObject, 6);
    std::memcpy(&cell, &bytes[52 + (39 * 40 + 17) * 12], 12);
    EXPECT_TRUE(Same(cell, Mark(39, 17)));
    EXPECT_EQ(grid.at(41, 81).objectLibrary, 7); // the grid is not converted either
}

TEST_F(SegmentFileTest, LoadFillsTheColumnsTheHeaderNamesAndNoMore) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        int filledColumns; // columns of the block that receive the file's cells
        int lastRowOfLastColumn;
    };
    // In the "cut inside column 3" case, 52 + 3 * 480 + 10 * 12 bytes keep columns 0 to 2 whole
    // and rows 0 to 9 of column 3. That gives 4 touched columns, the last ending at row 9. A
    // height of 1 still fills every row, while a height of 0 fills nothing.
    const Case cases[] = {
        {"complete", SegmentBytes(40, 40, 40), 40, 39},
        {"30 columns", SegmentBytes(30, 40, 40), 30, 39},
        {"height only tested", SegmentBytes(40, 1, 40), 40, 39},
        {"wider than a segment", SegmentBytes(41, 40, 41), 40, 39},
        {"widest header", SegmentBytes(65535, 40, 45), 40, 39},
        {"cut inside column 3", SegmentBytes(40, 40, 40, 52 + 3 * 480 + 10 * 12), 4, 9},
        {"width 0", SegmentBytes(0, 40, 40), 0, 0},
        {"height 0", SegmentBytes(40, 0, 40), 0, 0},
        {"header only", SegmentBytes(40, 40, 0), 0, 0},
        {"shorter than a header", {40, 0, 40}, 0, 0},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty grid with one marked cell in the next block to the right.
        // Writes past the block's right edge would change that cell.
        grid.zeroCells();
        grid.at(80, 40) = Mark(99, 99); // the neighbouring block to the right
        const std::string path = dir.file("s.sem");
        WriteBytes(path, c.bytes);
        LoadSegment(grid, 40, 40, path);
        for (int x = 0; x < 40; ++x)
            for (int y = 0; y < 40; ++y) {
                // A cell should be filled if its column comes before the last filled column, or is
                // that column and the row is at most lastRowOfLastColumn. With filledColumns 0 the
                // column would have to be -1, so no cell qualifies.
                const bool filled = x < c.filledColumns - 1 ||
                                    (x == c.filledColumns - 1 && y <= c.lastRowOfLastColumn);
                const MapCell& got = grid.at(40 + x, 40 + y);
                if (filled ? !Same(got, Mark(x, y)) : !Empty(got)) {
                    ADD_FAILURE() << c.what << ": cell " << x << "," << y;
                    // Setting both counters to 40 ends both loops at the first wrong cell, so each
                    // case reports at most one cell.
                    x = y = 40;
                }
            }
        EXPECT_TRUE(Same(grid.at(80, 40), Mark(99, 99))) << c.what;
        // (39, 40) lies just left of the block, so it also catches writes before the block.
        EXPECT_TRUE(Empty(grid.at(39, 40))) << c.what;
    }
}

TEST_F(SegmentFileTest, MissingFilesAndBlocksOutsideTheGridChangeNothing) {
    LoadSegment(grid, 0, 0, dir.file("missing.sem"));
    LoadSegment(grid, 0, 0, dir.path().string()); // a folder
    EXPECT_TRUE(Empty(grid.at(0, 0)));
    const std::string path = dir.file("s.sem");
    WriteBytes(path, SegmentBytes(40, 40, 40));
    // Blocks at x 1000 or 980 reach past the grid's right edge, and one at y -1 starts before it.
    // The loads change no cell.
    LoadSegment(grid, 1000, 0, path);
    LoadSegment(grid, 0, -1, path);
    EXPECT_TRUE(Empty(grid.at(1000, 0)));
    // The save refuses such a block and leaves the file already at the path unchanged.
    EXPECT_FALSE(SaveSegment(grid, 980, 0, path));
    EXPECT_EQ(ReadBytes(path), SegmentBytes(40, 40, 40));
    // A save into a folder that does not exist returns false.
    EXPECT_FALSE(SaveSegment(grid, 0, 0, dir.file("no/such/folder.sem")));
}

TEST_F(SegmentFileTest, PathsJoinTheFolderAndTheName) {
    // The folder is joined as given, trailing slash included, and the name gets ".sem" appended.
    EXPECT_EQ(SegmentPath("/p/q/", "A100100"), "/p/q/A100100.sem");
}
