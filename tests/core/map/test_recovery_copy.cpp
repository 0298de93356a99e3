// Recovery copies: snapshot, file, listing.

#include "core/map/recovery_copy.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

using namespace mapedit;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

namespace {

// Every field is derived from the coordinates and the mark bit is set, so any shifted, swapped or
// dropped cell shows up on comparison.
MapCell Tagged(int x, int y) {
    MapCell c{};
    c.backTile = uint16_t(x + 1);
    c.middleTile = uint16_t(y + 1);
    c.frontObject = uint16_t(kMarkBit | (x * 7 + y));
    c.door = uint8_t(x ^ y);
    c.light = uint8_t(y);
    c.objectLibrary = uint8_t(x % 50);
    return c;
}

bool Same(const MapCell& a, const MapCell& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Defaults give a plain map record with a file name and a save time.
RecoveryInfo MapInfo(int w, int h, std::string name = "/maps/town.map", int64_t at = 1700000000) {
    RecoveryInfo info;
    info.width = w;
    info.height = h;
    info.fileName = std::move(name);
    info.savedAt = at;
    return info;
}

void Paint(MapGrid& grid, int w, int h) {
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) grid.at(x, y) = Tagged(x, y);
}

// write() takes a snapshot of the fixture's grid with the given record and writes it under the
// temporary directory, returning the path.
class RecoveryCopyTest : public ::testing::Test {
protected:
    std::string write(const RecoveryInfo& info, const std::string& name = "a.mrec") {
        RecoverySnapshot snap;
        snap.take(grid, info);
        const std::string path = dir.file(name);
        EXPECT_TRUE(WriteRecoveryCopy(path, snap));
        return path;
    }
    TempDir dir;
    MapGrid grid;
};

} // namespace

TEST_F(RecoveryCopyTest, RoundTripKeepsEveryCellOfTheMapAndItsRecord) {
    Paint(grid, 30, 20);
    grid.at(30, 0).light = 5; // outside the map's size: not part of the copy
    RecoveryInfo info = MapInfo(30, 20);
    const std::string path = write(info);

    MapGrid back;
    // The load target already holds data in column 500 and its undo copy, so the test can see that
    // loading clears both.
    back.at(500, 500).light = 9;
    back.saveUndo();
    RecoveryInfo got;
    ASSERT_TRUE(LoadRecoveryCopy(path, got, back));
    EXPECT_EQ(got, info);
    // One column and one row past the 30x20 map are checked too; they must come back empty.
    for (int x = 0; x < 31; ++x)
        for (int y = 0; y < 21; ++y)
            ASSERT_TRUE(Same(back.at(x, y), x < 30 && y < 20 ? Tagged(x, y) : MapCell{})) << x << "," << y;
    EXPECT_EQ(back.at(500, 500).light, 0);          // the grid was emptied first
    EXPECT_EQ(back.undoCells()[500 * kGridSize + 500].light, 0); // and its undo copy
}

TEST_F(RecoveryCopyTest, SegmentWindowRecordRoundTrips) {
    // A segment window record with an empty file name must come back field for field.
    RecoveryInfo info = MapInfo(120, 120, "");
    info.kind = RecoveryKind::SegmentWindow;
    info.segment = {"/work/proj/", "A", 5, 4, 2, 1};
    const std::string path = write(info);
    RecoveryInfo got;
    ASSERT_TRUE(ReadRecoveryInfo(path, got));
    EXPECT_EQ(got, info);
}

// The stamps of the window's segment files come back as they were recorded.
TEST_F(RecoveryCopyTest, SegmentFileStampsRoundTrip) {
    RecoveryInfo info = MapInfo(120, 120, "");
    info.kind = RecoveryKind::SegmentWindow;
    info.segment = {"/work/proj/", "A", 5, 4, 2, 1, {}};
    // States cycle through 0 to 3, times are negative and inodes are near the top of the range, so
    // every stamp field's full range is round-tripped.
    for (int k = 0; k < kRecoveryWindowFiles; ++k)
        info.segment.stamps[size_t(k)] = {FileStamp::State(k % 4), uint64_t(19252 + k),
                                          -int64_t(k) * 1000000007, ~uint64_t(k)};
    RecoveryInfo got;
    ASSERT_TRUE(ReadRecoveryInfo(write(info), got));
    EXPECT_EQ(got, info);
}

// A copy written before the stamps were kept: its window and cells load, its
// stamps are unknown (so a save asks about every segment file that is there).
TEST_F(RecoveryCopyTest, VersionOneCopiesStillLoad) {
    Paint(grid, 120, 120);
    RecoveryInfo info = MapInfo(120, 120, "/m/w.map");
    info.kind = RecoveryKind::SegmentWindow;
    info.segment = {"/p/", "AB", 5, 4, 2, 1, {}};
    info.segment.stamps[4] = {FileStamp::State::Present, 1, 2, 3};
    std::vector<unsigned char> bytes = ReadBytes(write(info));
    // Version 1: no stamps between the window's numbers and the cells.
    const size_t stampsAt = 40 + 3 * 4 + info.fileName.size() + 3 + 2 + 4 * 4;
    // Byte 16 holds the version; the 9 * 28 bytes of stamps are then cut out.
    bytes[16] = 1;
    bytes.erase(bytes.begin() + ptrdiff_t(stampsAt), bytes.begin() + ptrdiff_t(stampsAt + 9 * 28));
    WriteBytes(dir.file("v1.mrec"), bytes);
    MapGrid back;
    RecoveryInfo got;
    ASSERT_TRUE(LoadRecoveryCopy(dir.file("v1.mrec"), got, back));
    // A version 1 copy must load with every stamp left at its default unknown state.
    info.segment.stamps = {};
    EXPECT_EQ(got, info);
    EXPECT_TRUE(Same(back.at(119, 119), Tagged(119, 119)));
    // Both a.mrec and v1.mrec count as copies in the listing.
    EXPECT_EQ(ListRecoveryCopies(dir.path().string()).size(), 2u);
}

TEST_F(RecoveryCopyTest, DamagedStampIsRefused) {
    RecoveryInfo info = MapInfo(0, 0, "");
    std::vector<unsigned char> bytes = ReadBytes(write(info));
    // Even this plain map's record holds stamps; byte 68 is the first one's state, and 4 lies past
    // the states 0 to 3.
    bytes[40 + 12 + 16] = 4; // the first stamp's state: no such state
    WriteBytes(dir.file("bad.mrec"), bytes);
    RecoveryInfo got;
    EXPECT_FALSE(ReadRecoveryInfo(dir.file("bad.mrec"), got));
}

TEST_F(RecoveryCopyTest, SnapshotIsTakenAtOnceAndLaterEditsDoNotReachIt) {
    Paint(grid, 999, 999);
    RecoverySnapshot snap;
    snap.take(grid, MapInfo(999, 999));
    // This edit comes after take(), so the written copy must still hold the painted value.
    grid.at(998, 998).light = 77; // the user goes on painting while the copy is written
    const std::string path = dir.file("big.mrec");
    ASSERT_TRUE(WriteRecoveryCopy(path, snap));
    MapGrid back;
    RecoveryInfo got;
    ASSERT_TRUE(LoadRecoveryCopy(path, got, back));
    EXPECT_TRUE(Same(back.at(998, 998), Tagged(998, 998)));
    // A smaller map reuses the buffer and writes only its own cells.
    snap.take(grid, MapInfo(3, 2));
    ASSERT_TRUE(WriteRecoveryCopy(path, snap));
    ASSERT_TRUE(LoadRecoveryCopy(path, got, back));
    EXPECT_EQ(got.width, 3);
    EXPECT_TRUE(Same(back.at(2, 1), Tagged(2, 1)));
    EXPECT_TRUE(Same(back.at(3, 1), MapCell{}));
}

// A width of 0 with a height of 7 is a valid copy with no cells, and the height comes back as
// written.
TEST_F(RecoveryCopyTest, ZeroSizedMapHasNoCells) {
    const std::string path = write(MapInfo(0, 7));
    MapGrid back;
    RecoveryInfo got;
    ASSERT_TRUE(LoadRecoveryCopy(path, got, back));
    EXPECT_EQ(got.width, 0);
    EXPECT_EQ(got.height, 7);
}

// Each damaged file is refused and leaves the grid as it was.
TEST_F(RecoveryCopyTest, DamagedFilesAreRefusedWithoutTouchingTheGrid) {
    Paint(grid, 4, 4);
    const std::vector<unsigned char> good = ReadBytes(write(MapInfo(4, 4)));
    // The width is a 4-byte little-endian value at byte 24 and the name length a value at byte 40.
    const size_t widthAt = 24, nameLengthAt = 40;
    struct Case {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> damage;
    };
    // 0x03F4 is 1012, one past the largest width; 0x80 in the width's top byte makes it negative;
    // 0x01 at byte 42 adds 65536 to the name length.
    const Case cases[] = {
        {"empty file", [](auto& b) { b.clear(); }},
        {"wrong tag", [](auto& b) { b[0] = 'X'; }},
        {"newer version", [](auto& b) { b[16] = uint8_t(kRecoveryVersion + 1); }},
        {"version 0", [](auto& b) { b[16] = 0; }},
        {"unknown kind", [](auto& b) { b[20] = 7; }},
        {"width beyond the grid", [&](auto& b) { b[widthAt] = 0xF4, b[widthAt + 1] = 0x03; }},
        {"negative width", [&](auto& b) { b[widthAt + 3] = 0x80; }},
        {"name longer than the limit", [&](auto& b) { b[nameLengthAt + 2] = 0x01; }},
        {"name running past the end", [&](auto& b) { b[nameLengthAt] = 0xFF; }},
        {"cells cut short", [](auto& b) { b.resize(b.size() - 1); }},
        {"bytes after the cells", [](auto& b) { b.push_back(0); }},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = good;
        c.damage(bytes);
        const std::string path = dir.file("bad.mrec");
        WriteBytes(path, bytes);
        MapGrid back;
        // The marker shows whether a refused load touched the grid.
        back.at(1, 1).light = 42;
        RecoveryInfo got;
        const FileResult r = LoadRecoveryCopy(path, got, back);
        EXPECT_FALSE(r) << c.name;
        // Every refusal's reason must name the file it was about.
        EXPECT_NE(r.reason.find(path), std::string::npos) << c.name;
        EXPECT_EQ(back.at(1, 1).light, 42) << c.name;
    }
}

// Copies sort by save time, newest first, with unreadable ones last; files with other endings,
// such as .txt and .mrec.tmp, are left out.
TEST_F(RecoveryCopyTest, ListingShowsNewestFirstAndDamagedLast) {
    write(MapInfo(2, 2, "/m/old.map", 100), "old.mrec");
    write(MapInfo(3, 3, "/m/new.map", 300), "new.mrec");
    WriteBytes(dir.file("broken.mrec"), {1, 2, 3});
    WriteBytes(dir.file("notes.txt"), {1});
    write(MapInfo(2, 2, "/m/other.map", 200), "other.mrec.tmp"); // not a copy's name
    const std::vector<RecoveryEntry> list = ListRecoveryCopies(dir.path().string());
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].info.fileName, "/m/new.map");
    EXPECT_TRUE(list[0].readable);
    // The entry's byte count is the copy's size on disk.
    EXPECT_EQ(list[0].bytes, std::filesystem::file_size(dir.file("new.mrec")));
    EXPECT_EQ(list[1].info.fileName, "/m/old.map");
    EXPECT_FALSE(list[2].readable);
    EXPECT_FALSE(list[2].problem.empty());
    // A directory that does not exist lists as empty rather than failing.
    EXPECT_TRUE(ListRecoveryCopies(dir.file("missing")).empty());
}
