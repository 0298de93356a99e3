// Replace over files: a .map keeps its header and the bytes after its cells,
// a short file's missing cells count as empty, an unchanged file is never
// rewritten, a dry run writes nothing; segment files are read and written as
// the editor does; a project lists the segment files it has.

#include "core/map/map_file.h"
#include "core/regions/replace_files.h"
#include "core/segments/project_file.h"
#include "core/segments/segment_files.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace mapedit;
using test::ReadBytes;
using test::WriteBytes;

namespace {

// A map file of w x h cells whose lights are `light`, with a title of its
// own and `tail` extra bytes.
std::vector<unsigned char> MapBytes(int w, int h, uint8_t light, const std::string& title, size_t tail = 0) {
    // The width and height are written low byte first into bytes 0–3, byte 4 holds the title
    // length, and the title follows from byte 5; the rest of the header stays zero.
    std::vector<unsigned char> b(kMapHeaderSize, 0);
    b[0] = uint8_t(w), b[1] = uint8_t(w >> 8), b[2] = uint8_t(h), b[3] = uint8_t(h >> 8);
    b[4] = uint8_t(title.size());
    std::copy(title.begin(), title.end(), b.begin() + 5);
    for (int i = 0; i < w * h; ++i) {
        MapCell c{};
        c.light = light;
        c.backTile = uint16_t(i);
        const auto* p = reinterpret_cast<const unsigned char*>(&c);
        b.insert(b.end(), p, p + sizeof c);
    }
    // These 0xAB bytes sit after the last cell, where a replace must leave them as they are.
    b.insert(b.end(), tail, 0xAB);
    return b;
}

// The rule replaces light 2 with light 5; the second number of each value is 0.
const ReplaceRule kLights{RegionLayer::Lights, {2, 0}, {5, 0}};

// Each test gets its own temporary folder through the fixture.
class ReplaceInFiles : public ::testing::Test {
protected:
    test::TempDir dir;
};

TEST_F(ReplaceInFiles, MapKeepsHeaderAndTrailingBytes) {
    const std::string path = dir.file("a.map");
    std::vector<unsigned char> bytes = MapBytes(3, 4, 2, "Other writer", 7);
    WriteBytes(path, bytes);
    FileReplacer replacer(kLights, false);
    const FileReplace r = replacer.replaceInMap(path);
    ASSERT_TRUE(r.result) << r.result.reason;
    EXPECT_EQ(r.matched, 12u);
    EXPECT_TRUE(r.written);
    // Each cell is 12 bytes and light is its last byte. The expected file is therefore the
    // original with byte 11 of each of the 12 cells set to 5, while the header, its title and the
    // 7 trailing bytes stay the same.
    for (size_t i = 0; i < 12; ++i) bytes[kMapHeaderSize + i * 12 + 11] = 5;
    EXPECT_EQ(ReadBytes(path), bytes);
}

// The file is written once, and every later call must leave both its bytes and its last write time
// as they were.
TEST_F(ReplaceInFiles, DryRunAndNoChangeWriteNothing) {
    const std::string path = dir.file("a.map");
    const std::vector<unsigned char> bytes = MapBytes(3, 4, 2, "T");
    WriteBytes(path, bytes);
    const auto stamp = std::filesystem::last_write_time(path);
    FileReplace r = FileReplacer(kLights, true).replaceInMap(path);
    EXPECT_EQ(r.matched, 12u);
    EXPECT_FALSE(r.written);
    // FROM equal to TO still counts all 12 matches, but since no byte would differ, the file is
    // not rewritten.
    r = FileReplacer({RegionLayer::Lights, {2, 0}, {2, 0}}, false).replaceInMap(path);
    EXPECT_EQ(r.matched, 12u);
    EXPECT_FALSE(r.written) << "FROM = TO changes no byte";
    r = FileReplacer({RegionLayer::Lights, {3, 0}, {2, 0}}, false).replaceInMap(path);
    EXPECT_EQ(r.matched, 0u);
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_EQ(std::filesystem::last_write_time(path), stamp);
}

// The editor reads the cells a short file lacks as empty: they match 0.
TEST_F(ReplaceInFiles, ShortMapCountsMissingCellsAsEmpty) {
    const std::string path = dir.file("short.map");
    std::vector<unsigned char> bytes = MapBytes(3, 4, 0, "T");
    // Only 5 of the 12 cells survive. The 7 missing cells read as light 0 and match FROM 0, which
    // brings the count to 12, and the rewrite then fills the file out to 12 cells.
    bytes.resize(kMapHeaderSize + 5 * 12);
    WriteBytes(path, bytes);
    const FileReplace r = FileReplacer({RegionLayer::Lights, {0, 0}, {1, 0}}, false).replaceInMap(path);
    EXPECT_EQ(r.matched, 12u);
    auto grid = std::make_unique<MapGrid>();
    int w = 0, h = 0;
    ASSERT_TRUE(LoadMapFile(path, *grid, w, h));
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 4; ++y) EXPECT_EQ(grid->at(x, y).light, 1) << x << "," << y;
    // Cells are stored column by column, so (1,0) is index 1 × 4 + 0 = 4.
    EXPECT_EQ(grid->at(1, 0).backTile, 4) << "the cells the file held stay";
    // (1,1) is index 5, past the 5 cells the file kept, so it was read as empty.
    EXPECT_EQ(grid->at(1, 1).backTile, 0);
}

TEST_F(ReplaceInFiles, RefusalsNameTheFile) {
    const std::string zero = dir.file("zero.map");
    WriteBytes(zero, MapBytes(0, 4, 0, "T"));
    FileReplacer replacer(kLights, false);
    FileReplace r = replacer.replaceInMap(zero);
    EXPECT_FALSE(r.result);
    EXPECT_NE(r.result.reason.find(zero), std::string::npos) << r.result.reason;
    r = replacer.replaceInMap(dir.file("missing.map"));
    EXPECT_FALSE(r.result);
    EXPECT_NE(r.result.reason.find("missing.map"), std::string::npos) << r.result.reason;
    // A failed segment replace must not create the file it could not read.
    r = replacer.replaceInSegment(dir.file("missing.sem"));
    EXPECT_FALSE(r.result);
    EXPECT_NE(r.result.reason.find("missing.sem"), std::string::npos) << r.result.reason;
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing.sem")));
    r = replacer.replaceInMap(dir.path().string());
    EXPECT_FALSE(r.result) << "a folder";
}

// The door value 7 on (39,39) must stay, and the file must come out byte for byte as SaveSegment
// writes the grid after the lights are changed from 2 to 5.
TEST_F(ReplaceInFiles, SegmentAsTheEditorReadsAndSavesIt) {
    const std::string path = dir.file("A100100.sem");
    auto grid = std::make_unique<MapGrid>();
    grid->at(0, 0).light = 2;
    grid->at(39, 39).light = 2;
    grid->at(39, 39).door = 7;
    ASSERT_TRUE(SaveSegment(*grid, 0, 0, path));
    FileReplace r = FileReplacer(kLights, true).replaceInSegment(path);
    EXPECT_EQ(r.matched, 2u);
    EXPECT_FALSE(r.written);
    r = FileReplacer(kLights, false).replaceInSegment(path);
    EXPECT_EQ(r.matched, 2u);
    EXPECT_TRUE(r.written);
    grid->at(0, 0).light = 5;
    grid->at(39, 39).light = 5;
    const std::string expected = dir.file("expected.sem");
    ASSERT_TRUE(SaveSegment(*grid, 0, 0, expected));
    EXPECT_EQ(ReadBytes(path), ReadBytes(expected));
}

TEST_F(ReplaceInFiles, ProjectListsTheSegmentFilesItHas) {
    const std::string project = dir.file("w.mp");
    ASSERT_TRUE(WriteProjectFile(project, {"W", 3, 2}));
    auto grid = std::make_unique<MapGrid>();
    // Only three of the six cells of the 3 × 2 project get a segment file.
    for (auto [c, r] : {std::pair{0, 0}, {2, 0}, {1, 1}})
        ASSERT_TRUE(SaveSegment(*grid, 0, 0, dir.file(SegmentName("W", c, r) + ".sem")));
    std::vector<std::string> files;
    ASSERT_TRUE(FileReplacer::projectSegmentFiles(project, files));
    // The order follows rows, then columns within a row, and the missing segments are left out.
    const std::vector<std::string> expected{dir.file(SegmentName("W", 0, 0) + ".sem"),
                                            dir.file(SegmentName("W", 2, 0) + ".sem"),
                                            dir.file(SegmentName("W", 1, 1) + ".sem")};
    EXPECT_EQ(files, expected);
    ASSERT_TRUE(WriteProjectFile(project, {"../x", 3, 2}));
    EXPECT_FALSE(FileReplacer::projectSegmentFiles(project, files)) << "an identifier leaving the folder";
    ASSERT_TRUE(WriteProjectFile(project, {"W", 0, 2}));
    // A project with zero columns is refused.
    EXPECT_FALSE(FileReplacer::projectSegmentFiles(project, files));
}

TEST(ReplaceFileKind, ByExtensionInAnyCase) {
    EXPECT_EQ(ReplaceFileKindOf("a/b.map"), ReplaceFileKind::Map);
    EXPECT_EQ(ReplaceFileKindOf("B.MAP"), ReplaceFileKind::Map);
    EXPECT_EQ(ReplaceFileKindOf("x.Sem"), ReplaceFileKind::Segment);
    EXPECT_EQ(ReplaceFileKindOf("p.MP"), ReplaceFileKind::Project);
    EXPECT_EQ(ReplaceFileKindOf("p.mpx"), ReplaceFileKind::Unknown);
    // The kind comes only from a dot extension, compared without case; "map" has none, and ".mpx"
    // is not ".mp".
    EXPECT_EQ(ReplaceFileKindOf("map"), ReplaceFileKind::Unknown);
}

} // namespace
