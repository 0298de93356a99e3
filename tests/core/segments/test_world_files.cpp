// Following a whole project's segment files: which files changed since the
// last look, reads kept while their file stays the same, the cells a
// segment's picture is drawn from and their fingerprints.

#include "core/segments/project_file.h"
#include "core/segments/segment_cells_cache.h"
#include "core/segments/segment_files.h"
#include "core/segments/world_files.h"
#include "core/segments/world_tile_sources.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace mapedit;

namespace {

// Writes segment (col, row) of project "W" with one light and one big tile.
void WriteSegment(const test::TempDir& dir, int col, int row, int tile) {
    auto grid = std::make_unique<MapGrid>();
    grid->at(3, 4).backTile = uint16_t(tile);
    ASSERT_TRUE(SaveSegment(*grid, 0, 0, dir.file(SegmentName("W", col, row) + ".sem")).ok);
}

} // namespace

TEST(WorldFiles, ALookNamesTheSegmentsWhoseFilesChanged) {
    test::TempDir dir;
    WorldFiles files({dir.path().string(), "W", 3, 2});
    WriteSegment(dir, 0, 0, 1);
    WriteSegment(dir, 2, 1, 1);
    EXPECT_EQ(files.rescan().size(), 6u); // the first look names them all
    EXPECT_EQ(files.stamp(files.indexOf(0, 0)).state, FileStamp::State::Present);
    EXPECT_EQ(files.stamp(files.indexOf(1, 0)).state, FileStamp::State::Missing);
    EXPECT_TRUE(files.rescan().empty());

    const auto before = files.stamps();
    WriteSegment(dir, 2, 1, 2);                                            // replaced
    WriteSegment(dir, 1, 0, 1);                                            // new
    std::filesystem::remove(dir.file(SegmentName("W", 0, 0) + ".sem")); // gone
    EXPECT_EQ(files.rescan(), (std::vector<int>{files.indexOf(0, 0), files.indexOf(1, 0), files.indexOf(2, 1)}));
    // Stamps handed out earlier stay as they were.
    EXPECT_EQ((*before)[size_t(files.indexOf(0, 0))].state, FileStamp::State::Present);
    EXPECT_EQ(files.path(files.indexOf(2, 1)), dir.file("W101102.sem"));
}

TEST(WorldFiles, AProjectWithoutAFolderHasOnlyMissingSegments) {
    WorldFiles files({"", "W", 2, 2});
    EXPECT_EQ(files.rescan().size(), 4u);
    EXPECT_EQ(files.stamp(3).state, FileStamp::State::Missing);
    EXPECT_EQ(files.path(3), "");
    EXPECT_EQ(files.name(3), "W101101");
}

TEST(SegmentCellsCache, AReadIsKeptWhileItsFileStaysTheSame) {
    test::TempDir dir;
    WriteSegment(dir, 0, 0, 5);
    const std::string path = dir.file("W100100.sem");
    SegmentCellsCache cache(2);
    const FileStamp seen = StampOfFile(path);
    const auto first = cache.get(0, path, seen);
    EXPECT_EQ(first->at(3, 4)->backTile, 5);
    EXPECT_EQ(first->stamp, seen);
    EXPECT_EQ(cache.get(0, path, seen), first);
    EXPECT_EQ(cache.readCount(), 1u);

    WriteSegment(dir, 0, 0, 6);
    const auto second = cache.get(0, path, StampOfFile(path));
    EXPECT_EQ(second->at(3, 4)->backTile, 6);
    EXPECT_EQ(first->at(3, 4)->backTile, 5); // a reader of the old one keeps it
    // An unknown stamp is never taken for the kept one.
    cache.get(0, path, FileStamp{});
    EXPECT_EQ(cache.readCount(), 3u);
    // Only the two most recent segments stay.
    cache.get(1, dir.file("none.sem"), FileStamp{});
    cache.get(2, dir.file("none.sem"), FileStamp{});
    cache.get(0, path, StampOfFile(path));
    EXPECT_EQ(cache.readCount(), 6u);
}

TEST(SegmentCellsCache, MissingAndUnreadableFilesReadAsEmpty) {
    test::TempDir dir;
    SegmentCellsCache cache(4);
    const auto missing = cache.get(0, dir.file("none.sem"), FileStamp{});
    EXPECT_TRUE(missing->readable);
    EXPECT_EQ(missing->stamp.state, FileStamp::State::Missing);
    EXPECT_EQ(missing->at(0, 0), nullptr);
    EXPECT_EQ(cache.get(1, "", FileStamp{})->stamp.state, FileStamp::State::Missing);
    // A folder where a segment file should be: not read, and its stamp is
    // what a look at the folder shows, so it is not read again and again.
    std::filesystem::create_directory(dir.file("W100100.sem"));
    const auto folder = cache.get(2, dir.file("W100100.sem"), FileStamp{});
    EXPECT_FALSE(folder->readable);
    EXPECT_FALSE(folder->reason.empty());
    EXPECT_EQ(folder->stamp, StampOfFile(dir.file("W100100.sem")));
    EXPECT_EQ(cache.get(2, dir.file("W100100.sem"), folder->stamp), folder);
}

TEST(TileSources, ATileReadsItsLeftUpperAndLowerNeighboursWithinReach) {
    using Rect = std::array<int, 4>;
    struct Case {
        int col, row, cols, rows;
        CellReach reach;
        Rect tiles, objects, segments;
    };
    const Case cases[] = {
        {1, 1, 3, 3, {2, 3, 4}, {38, 37, 79, 79}, {38, 40, 79, 83}, {0, 0, 1, 2}},
        {0, 0, 3, 3, {2, 3, 4}, {0, 0, 39, 39}, {0, 0, 39, 43}, {0, 0, 0, 1}},          // the world's corner
        {2, 2, 3, 3, {2, 3, 4}, {78, 77, 119, 119}, {78, 80, 119, 119}, {1, 1, 2, 2}},  // nothing below
        {2, 1, 4, 4, {0, 0, 0}, {80, 40, 119, 79}, {80, 40, 119, 79}, {2, 1, 2, 1}},    // pictures within their cells
        {3, 1, 4, 4, {90, 1, 45}, {30, 39, 159, 79}, {30, 40, 159, 124}, {0, 0, 3, 3}}, // wider than a segment
    };
    const auto rect = [](const WorldCellRect& r) { return Rect{r.x0, r.y0, r.x1, r.y1}; };
    for (const Case& c : cases) {
        const TileSourceRects r = TileSourceCells(c.col, c.row, c.cols, c.rows, c.reach);
        EXPECT_EQ(rect(r.tiles), c.tiles) << c.col << "," << c.row;
        EXPECT_EQ(rect(r.objects), c.objects) << c.col << "," << c.row;
        const SegmentRange s = TileSourceSegments(c.col, c.row, c.cols, c.rows, c.reach);
        EXPECT_EQ((Rect{s.col0, s.row0, s.col1, s.row1}), c.segments) << c.col << "," << c.row;
    }
}

TEST(TileSources, AFingerprintFollowsOnlyWhatCanDrawIntoTheTile) {
    SegmentCellsRead read;
    read.cells.assign(40 * 40, MapCell{});
    // Of segment (1, 1): tiles of columns 5..39, rows 30..39 (it lies above
    // the tile); objects of columns 5..39, rows 0..39.
    const TileSourceRects rects{{45, 70, 79, 79}, {45, 40, 79, 79}};
    const uint64_t empty = FingerprintCells(read, 1, 1, rects);
    struct Case {
        const char* what;
        int x, y;
        void (*change)(MapCell&);
        bool seen;
    };
    const Case cases[] = {
        {"big tile", 5, 30, [](MapCell& c) { c.backTile = 3; }, true},
        {"middle tile", 39, 39, [](MapCell& c) { c.middleTile = 3; }, true},
        {"object", 20, 20, [](MapCell& c) { c.frontObject = 3; }, true},
        {"object library", 20, 20, [](MapCell& c) { c.objectLibrary = 3; }, true},
        {"tile where only objects reach", 20, 20, [](MapCell& c) { c.backTile = 3; }, false},
        {"cell left of both", 4, 35, [](MapCell& c) { c.backTile = 3, c.frontObject = 3; }, false},
        {"background mark", 10, 35, [](MapCell& c) { c.backTile = kMarkBit; }, false},
        {"front mark", 10, 35, [](MapCell& c) { c.frontObject = kMarkBit; }, false},
        {"light and door", 10, 35, [](MapCell& c) { c.light = 4, c.door = 2; }, false},
    };
    for (const Case& c : cases) {
        SegmentCellsRead changed = read;
        c.change(changed.cells[size_t(c.x) * 40 + size_t(c.y)]);
        EXPECT_EQ(FingerprintCells(changed, 1, 1, rects) != empty, c.seen) << c.what;
    }
    std::vector<TileSource> a{{0, {}, 1}, {1, {}, 2}}, b = a;
    b[1].stamp.size = 99;
    EXPECT_TRUE(SameTileCells(a, b)); // a new stamp of the same cells
    b[1].fingerprint = 3;
    EXPECT_FALSE(SameTileCells(a, b));
    EXPECT_FALSE(SameTileCells(a, {a[0]}));
}
