// A segment project read band by band: the cells of each segment at their
// place in the whole map, missing segments empty, project files read back.

#include "core/map/map_file.h"
#include "core/map/map_file_cells.h"
#include "core/segments/project_file.h"
#include "core/segments/segment_files.h"
#include "core/segments/segment_world.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

using namespace mapedit;

// Three by two segments of 40 x 40 cells make the 120 x 80 world, and segment (1, 1) is never
// written. Each segment's cell (5, 7) gets light 10 * col + row + 1. World cell (85, 7) lies in
// segment (2, 0) and reads 21; (5, 47) lies in segment (0, 1) and reads 2. The project ident
// carries spaces and the file names do not, yet open finds the files.
TEST(SegmentWorld, CellsLieWhereTheirSegmentIs) {
    test::TempDir dir;
    ASSERT_TRUE(WriteProjectFile(dir.file("w.mp"), {" Zq ", 3, 2}).ok);
    auto grid = std::make_unique<MapGrid>();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r) {
            if (c == 1 && r == 1) continue; // missing
            grid->zeroCells();
            grid->at(5, 7).light = uint8_t(10 * c + r + 1);
            ASSERT_TRUE(SaveSegment(*grid, 0, 0, dir.file(SegmentName("Zq", c, r) + ".sem")).ok);
        }
    SegmentWorld world;
    ASSERT_TRUE(world.open(dir.file("w.mp")).ok);
    EXPECT_EQ(world.width(), 120);
    EXPECT_EQ(world.height(), 80);
    world.keepRows(0, 79);
    EXPECT_EQ(world.cell(85, 7)->light, 21);
    EXPECT_EQ(world.cell(5, 47)->light, 2);
    EXPECT_EQ(world.cell(45, 47)->light, 0); // the missing segment is empty
    EXPECT_EQ(world.cell(120, 0), nullptr);
    // Only rows 40..79 stay loaded, so segment row 0 reads as null while segment row 1 still
    // answers.
    world.keepRows(40, 79); // the first segment row is dropped
    EXPECT_EQ(world.cell(85, 7), nullptr);
    EXPECT_EQ(world.cell(85, 47)->light, 22);
}

TEST(SegmentWorld, RefusesProjectsWithoutSegments) {
    test::TempDir dir;
    SegmentWorld world;
    EXPECT_FALSE(world.open(dir.file("none.mp")).ok);
    ASSERT_TRUE(WriteProjectFile(dir.file("e.mp"), {"E", 3, -1}).ok);
    const FileResult r = world.open(dir.file("e.mp"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, dir.file("e.mp") + ": the project has 3 x -1 segments");
}

TEST(ProjectFile, ReadsWhatItWrites) {
    test::TempDir dir;
    // The 17-letter ident reads back cut to its first 15 letters. The 901 rows come back as
    // written, which is above the limit ClampSegmentCount brings them down to.
    ASSERT_TRUE(WriteProjectFile(dir.file("p.mp"), {"ABCDEFGHIJKLMNOPQ", 4, 901}).ok);
    ProjectFileFields f;
    ASSERT_TRUE(ReadProjectFile(dir.file("p.mp"), f).ok);
    EXPECT_EQ(f.ident, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(f.cols, 4);
    EXPECT_EQ(f.rows, 901);
    EXPECT_EQ(ClampSegmentCount(f.rows), kMaxSegmentCount);
}

// Saved 1000 wide and 5 high, the file answers for x up to 998 and y up to 4. A missing file fails
// with the same reason LoadMapFile gives.
TEST(MapFileCells, ReadsLikeTheEditor) {
    test::TempDir dir;
    auto grid = std::make_unique<MapGrid>();
    grid->at(3, 4).middleTile = 9;
    grid->at(998, 2).light = 1; // beyond 998 the editor never reads
    ASSERT_TRUE(SaveMapFile(dir.file("a.map"), *grid, 1000, 5).ok);
    MapFileCells cells;
    ASSERT_TRUE(cells.load(dir.file("a.map")).ok);
    EXPECT_EQ(cells.width(), 1000);
    EXPECT_EQ(cells.cell(3, 4)->middleTile, 9);
    EXPECT_EQ(cells.cell(998, 2)->light, 1);
    EXPECT_EQ(cells.cell(999, 2), nullptr);
    EXPECT_EQ(cells.cell(3, 5), nullptr);
    int w = 0, h = 0;
    EXPECT_EQ(cells.load(dir.file("none.map")).reason, LoadMapFile(dir.file("none.map"), *grid, w, h).reason);
}
