// Reading and writing the cells of a map or segment file for the jobs on
// files: the editor's rules, short files told apart, and a write that keeps
// bytes.

#include "core/map/map_file.h"
#include "core/segments/file_cells.h"
#include "core/segments/segment_files.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace mapedit;
using namespace mapedit::test;

namespace {

// Builds a whole map file of w x h cells of 12 bytes each after the header. Every cell byte is i *
// 7 cut to a byte, so a cell read from the wrong offset differs from the expected bytes.
std::vector<unsigned char> mapBytes(int w, int h) {
    std::vector<unsigned char> bytes(kMapHeaderSize + size_t(w) * size_t(h) * 12, 0);
    BuildMapHeader(bytes.data(), w, h);
    for (size_t i = kMapHeaderSize; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7);
    return bytes;
}

} // namespace

TEST(FileCells, AMapWritesBackByteForByte) {
    TempDir dir;
    std::vector<unsigned char> bytes = mapBytes(5, 3);
    bytes[30] = 0x42; // a header byte beyond the title is kept
    WriteBytes(dir.file("a.map"), bytes);
    FileCells cells;
    ASSERT_TRUE(ReadFileCells(dir.file("a.map"), cells).ok);
    EXPECT_EQ(cells.kind, CellFileKind::Map);
    EXPECT_EQ(cells.width, 5);
    EXPECT_EQ(cells.missingBytes, 0u);
    // Cells are stored column by column: with height 3, cell (1, 0) starts after column 0's 3
    // cells, that is 3 * 12 bytes into the cell data.
    EXPECT_EQ(std::memcmp(&cells.at(1, 0), bytes.data() + kMapHeaderSize + 3 * 12, 12), 0);
    ASSERT_TRUE(WriteFileCells(dir.file("b.map"), cells).ok);
    // Reading and then writing reproduces the file exactly, header included.
    EXPECT_EQ(ReadBytes(dir.file("b.map")), bytes);

    // Bytes after the cells are another writer's: a rewrite keeps them.
    bytes.insert(bytes.end(), {0xAB, 0xCD, 0xEF});
    WriteBytes(dir.file("tail.map"), bytes);
    ASSERT_TRUE(ReadFileCells(dir.file("tail.map"), cells).ok);
    // Bytes past the last cell are not counted as missing; missingBytes only measures a shortfall.
    EXPECT_EQ(cells.missingBytes, 0u);
    ASSERT_TRUE(WriteFileCells(dir.file("c.map"), cells).ok);
    EXPECT_EQ(ReadBytes(dir.file("c.map")), bytes);
}

TEST(FileCells, ShortAndHostileFiles) {
    TempDir dir;
    std::vector<unsigned char> bytes = mapBytes(4, 4);
    // The 4 x 4 file loses its last 30 bytes, which is two whole cells (24 bytes) and 6 bytes of a
    // third. Cell (3, 3), stored last, falls in the lost part.
    bytes.resize(bytes.size() - 30);
    WriteBytes(dir.file("short.map"), bytes);
    FileCells cells;
    ASSERT_TRUE(ReadFileCells(dir.file("short.map"), cells).ok);
    EXPECT_EQ(cells.missingBytes, 30u);
    EXPECT_EQ(cells.at(3, 3).light, 0); // the missing cells are empty
    // The warning names the file and the exact shortfall.
    EXPECT_NE(ShortFileWarning("short.map", cells).find("30 bytes missing"), std::string::npos);

    WriteBytes(dir.file("tiny.map"), {1, 0});
    EXPECT_FALSE(ReadFileCells(dir.file("tiny.map"), cells).ok); // the header says 1 x 0
    std::vector<unsigned char> huge = mapBytes(1, 1);
    // Setting the first two header bytes to 0xFF makes the header claim far more cells than the
    // one it carries. The read refuses this, unlike the short file above, which it accepted.
    huge[0] = 0xFF, huge[1] = 0xFF;
    WriteBytes(dir.file("huge.map"), huge);
    EXPECT_FALSE(ReadFileCells(dir.file("huge.map"), cells).ok);
    EXPECT_FALSE(ReadFileCells(dir.file("missing.map"), cells).ok);
    // A path that names a folder fails the same way a missing file does.
    EXPECT_FALSE(ReadFileCells(dir.path().string(), cells).ok); // a folder
}

TEST(FileCells, ASegmentIsItsFortyByFortyBlock) {
    TempDir dir;
    auto grid = std::make_unique<MapGrid>();
    // Row 39 is the last row of the block at the origin, so the round trip must cover every row.
    grid->at(3, 39).light = 4;
    ASSERT_TRUE(SaveSegment(*grid, 0, 0, dir.file("S100100.sem")).ok);
    FileCells cells;
    ASSERT_TRUE(ReadFileCells(dir.file("S100100.sem"), cells).ok);
    EXPECT_EQ(cells.kind, CellFileKind::Segment);
    EXPECT_EQ(cells.width, 40);
    EXPECT_EQ(cells.at(3, 39).light, 4);
    ASSERT_TRUE(WriteFileCells(dir.file("copy.sem"), cells).ok);
    // A segment read and written back matches the saved file byte for byte.
    EXPECT_EQ(ReadBytes(dir.file("copy.sem")), ReadBytes(dir.file("S100100.sem")));
    const FileCells empty = EmptySegment();
    ASSERT_TRUE(WriteFileCells(dir.file("e.sem"), empty).ok);
    // Even an empty segment is written at the full segment file size.
    EXPECT_EQ(ReadBytes(dir.file("e.sem")).size(), kSegmentFileSize);
}
