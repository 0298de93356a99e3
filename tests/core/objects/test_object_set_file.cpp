// The .set file: reading old and new encodings, malformed content, line
// endings, the exact written text and the round trip.

#include "core/objects/object_set_file.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace mapedit;
using mapedit::test::TempDir;

namespace {

// Builds a record with only position, tile and object set. Every other field stays at the
// ObjSetCell default, so tests can set the rest one by one.
ObjSetCell Cell(int x, int y, int tile, int object) {
    ObjSetCell c;
    c.x = x;
    c.y = y;
    c.tileImage = tile;
    c.objectNum = object;
    return c;
}

// Runs the parser on a fresh empty list, so each test sees only what the text itself produces.
SetList Parse(const std::string& text) {
    SetList list;
    ParseSetText(text, list);
    return list;
}

// Binary mode keeps the text byte for byte, so the line endings written here reach the file
// unchanged.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// This is the exact text the writer must produce for two records: a NEW line, a [0] header, CR LF
// line ends and a space after the last field of each record.
const char kExample[] = "NEW\r\n[0]\r\n0 0 12 131075 2 0 0 f 0 0 0 \r\n1 0 -1 -1 0 0 0 f 0 133 1 \r\n";

} // namespace

TEST(SetFileRead, ExampleFileGivesTheDocumentedRecords) {
    const SetList list = Parse(kExample);
    ASSERT_EQ(list.size(), 1u);
    ASSERT_TRUE(list[0]);
    // Fields not set here must read back as their defaults, so the expected set lists only what
    // the text gives.
    ObjSetCell first = Cell(0, 0, 12, 131075);
    first.marks = 2;
    ObjSetCell second = Cell(1, 0, -1, -1);
    second.door = 133;
    second.doorOffset = 1;
    EXPECT_EQ(*list[0], (ObjectSet{first, second}));
}

// Field order is x, y, tile, object, marks, frame, tick, alpha, light, door and door offset, so
// marks is 1 and frame is 5 here.
TEST(SetFileRead, FieldOrderPutsMarksFifth) {
    const SetList list = Parse("NEW\n[0]\n-4 7 3 9 1 5 6 T 2 140 8\n");
    ObjSetCell c = Cell(-4, 7, 3, 9);
    c.marks = 1;
    c.aniFrame = 5;
    c.aniTick = 6;
    c.alpha = true;
    c.light = 2;
    c.door = 140;
    c.doorOffset = 8;
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(*list[0], ObjectSet{c});
}

TEST(SetFileRead, OnlyNewGivesAnEmptyList) {
    EXPECT_TRUE(Parse("NEW\r\n").empty());
    EXPECT_TRUE(Parse("").empty());
}

// Only x and y are given, so tile and object read as 0 rather than the -1 the writer uses for
// "none".
TEST(SetFileRead, ShortLinesLeaveZerosNotMinusOne) {
    const SetList list = Parse("NEW\n[0]\n2 3\n");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(*list[0], ObjectSet{Cell(2, 3, 0, 0)});
}

// The empty set under [0] is kept because [1] follows it, while [2] ends the text with no records
// and is dropped, giving two sets.
TEST(SetFileRead, EmptySetsKeptBetweenHeadersDroppedAtTheEnd) {
    const SetList list = Parse("NEW\n[0]\n[1]\n1 1 -1 -1\n[2]\n");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0] && list[0]->empty());
    EXPECT_EQ(*list[1], ObjectSet{Cell(1, 1, -1, -1)});
}

TEST(SetFileRead, LinesBeforeTheFirstHeaderAndBlankLinesAreIgnored) {
    // The "5 5 5 5" line comes before any header and is lost; "[7]" still starts set 0, so the
    // number in a header is not used as an index.
    const SetList list = Parse("NEW\n5 5 5 5\n\n   \n[7] anything\n\n1 2 3 4\n");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(*list[0], ObjectSet{Cell(1, 2, 3, 4)});
}

TEST(SetFileRead, OlderEncodingConvertsEveryNumberUntilNew) {
    // Without "NEW": library * 10000 + picture becomes library * 65535 + picture.
    SetList list = Parse("[0]\n-3 0 -1 20005 12345 0 0 f 0 0 0\n");
    ASSERT_EQ(list.size(), 1u);
    // Tile -1 stays -1, and 20005 (library 2, picture 5) becomes 2 * 65535 + 5 = 131075.
    ObjSetCell c = Cell(-3, 0, -1, 131075);
    c.marks = 40; // 12345 -> 67880, low 8 bits
    EXPECT_EQ(*list[0], ObjectSet{c});

    // Negative values convert with truncating division.
    list = Parse("[0]\n0 0 -20005 0\n");
    // -20005 splits into -2 and -5, giving -2 * 65535 - 5 = -131075.
    EXPECT_EQ((*list[0])[0].tileImage, -131075);

    // A "NEW" in the middle switches the conversion off for later lines only.
    list = Parse("[0]\n0 0 0 20005\nNEW\n0 0 0 20005\n");
    // The first line is read before NEW and converted; the second comes after it and keeps 20005.
    ASSERT_EQ(list[0]->size(), 2u);
    EXPECT_EQ((*list[0])[0].objectNum, 131075);
    EXPECT_EQ((*list[0])[1].objectNum, 20005);
}

TEST(SetFileRead, OlderEncodingWrapsHugeNumbersTo32Bits) {
    const SetList list = Parse("[0]\n0 0 0 2147483647\n");
    // 2147483647 splits into 214748 and 3647, and 214748 * 65535 + 3647 = 14073513827, which minus
    // 3 * 2^32 leaves 1188611939.
    EXPECT_EQ((*list[0])[0].objectNum, 1188611939);
}

TEST(SetFileRead, NumbersThatDoNotConvertGiveZero) {
    // Each token is read alone. Letters, trailing junk and a value too large for int give 0, while
    // a leading plus and a 0x prefix are accepted, so marks gets 16.
    const SetList list = Parse("NEW\n[0]\nx 12abc 99999999999999999999 +7 0x10\n");
    const ObjSetCell& c = (*list[0])[0];
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, 0);
    EXPECT_EQ(c.tileImage, 0);
    EXPECT_EQ(c.objectNum, 7);
    EXPECT_EQ(c.marks, 16);
}

TEST(SetFileRead, AlphaIsTrueOnlyForALoneT) {
    const struct {
        const char* token;
        bool alpha;
    } cases[] = {{"t", true}, {"T", true}, {"true", false}, {"f", false}, {"1", false}};
    for (const auto& k : cases) {
        // Seven fields come first, so the token lands in the eighth field, alpha.
        const SetList list = Parse(std::string("NEW\n[0]\n0 0 0 0 0 0 0 ") + k.token + "\n");
        EXPECT_EQ((*list[0])[0].alpha, k.alpha) << k.token;
    }
    // With no eighth field, alpha stays false.
    EXPECT_FALSE((*Parse("NEW\n[0]\n0 0 0 0 0 0 0\n")[0])[0].alpha);
}

TEST(SetFileRead, RunsOfSpacesTabsAndExtraFieldsAreHarmless) {
    const SetList list = Parse("NEW\n[0]\n\t  1   2 3 4 0 0 0 t 0 0 0 99 junk  \n");
    ObjSetCell c = Cell(1, 2, 3, 4);
    c.alpha = true;
    EXPECT_EQ(*list[0], ObjectSet{c});
}

TEST(SetFileRead, OverlongLineGivesAnAllZeroRecord) {
    // The fields are valid, but padding the line with spaces makes it long enough that the parser
    // yields a default record instead of the numbers.
    const std::string line = "1 2 3 4 5 6 7 t 8 9 10" + std::string(20479, ' ') + "x";
    const SetList list = Parse("NEW\n[0]\n" + line + "\n");
    ASSERT_EQ(list[0]->size(), 1u);
    EXPECT_EQ((*list[0])[0], ObjSetCell{});
}

TEST(SetFileRead, AcceptsCrLfCrAndLfLineEnds) {
    // Bare CR, CR LF and LF all end lines, and the last line is read even with no line end.
    const SetList list = Parse("NEW\r[0]\n1 1 1 1\r\n2 2 2 2\r3 3 3 3");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(*list[0], (ObjectSet{Cell(1, 1, 1, 1), Cell(2, 2, 2, 2), Cell(3, 3, 3, 3)}));
}

TEST(SetFileWrite, ExactTextWithCrLfAndTrailingSpaces) {
    ObjSetCell first = Cell(0, 0, 12, 131075);
    first.marks = 2;
    ObjSetCell second = Cell(1, 0, -1, -1);
    second.door = 133;
    second.doorOffset = 1;
    // Writing the records of the first read test gives back kExample exactly, so reading and
    // writing agree on field order.
    EXPECT_EQ(FormatSetText(SetList{ObjectSet{first, second}}), kExample);

    // Alpha true is written as a lowercase t, and a negative x and tile -1 print as signed
    // numbers.
    ObjSetCell alpha = Cell(-2, 5, -1, 7);
    alpha.alpha = true;
    alpha.aniFrame = 255;
    alpha.aniTick = 3;
    alpha.light = 4;
    EXPECT_EQ(FormatSetText(SetList{ObjectSet{alpha}}),
              "NEW\r\n[0]\r\n-2 5 -1 7 0 255 3 t 4 0 0 \r\n");
}

TEST(SetFileWrite, EmptySlotsAreSkippedButKeepTheirIndex) {
    // The nullopt slot at index 1 writes nothing, while the empty set at index 2 still writes its
    // [2] header.
    const SetList list{ObjectSet{Cell(0, 0, 1, -1)}, std::nullopt, ObjectSet{}};
    EXPECT_EQ(FormatSetText(list), "NEW\r\n[0]\r\n0 0 1 -1 0 0 0 f 0 0 0 \r\n[2]\r\n");
}

TEST(SetFileWrite, RoundTripDropsEmptySlotsAndATrailingEmptySet) {
    TempDir dir;
    ObjSetCell a = Cell(-1, 2, 40, 65540);
    a.marks = 3, a.aniFrame = 4, a.aniTick = 9, a.alpha = true, a.light = 1, a.door = 130,
    a.doorOffset = 6;
    const SetList list{ObjectSet{a, Cell(0, 0, -1, -1)}, std::nullopt, ObjectSet{},
                       ObjectSet{Cell(5, 5, 5, 5)}, ObjectSet{}};
    // Saving and then loading into a list that already holds a set shows that loading replaces the
    // list rather than adding to it.
    ASSERT_TRUE(SaveSetFile(dir.file("a.set"), list));
    SetList back{ObjectSet{Cell(9, 9, 9, 9)}};
    ASSERT_TRUE(LoadSetFile(dir.file("a.set"), back));
    // Slot 1 is never written. The empty set at index 2 is written as a header and read back
    // because set 3 follows it, and the trailing empty set is dropped.
    const SetList expected{list[0], list[2], list[3]};
    EXPECT_EQ(back, expected);
}

TEST(SetFileLoad, MissingFileLeavesTheListAndIsSilent) {
    TempDir dir;
    SetList list{ObjectSet{Cell(1, 1, 1, 1)}};
    // A missing file counts as success, and the list is not touched.
    const FileResult r = LoadSetFile(dir.file("none.set"), list);
    EXPECT_TRUE(r);
    EXPECT_EQ(list.size(), 1u);
}

TEST(SetFileLoad, UnreadableFileKeepsTheListAndSaysWhy) {
    TempDir dir;
    // A directory in place of the file makes the read fail, unlike a missing file.
    std::filesystem::create_directory(dir.file("folder.set"));
    SetList list{ObjectSet{Cell(1, 1, 1, 1)}};
    const FileResult r = LoadSetFile(dir.file("folder.set"), list);
    EXPECT_FALSE(r);
    // The failure reason names the file.
    EXPECT_NE(r.reason.find("folder.set"), std::string::npos);
    EXPECT_EQ(list.size(), 1u);
}

TEST(SetFileSave, ReplacesAnExistingFileAndAFailedWriteKeepsIt) {
    TempDir dir;
    const std::string path = dir.file("b.set");
    WriteText(path, "old content");
    // Saving an empty list replaces the old content with only the NEW line.
    ASSERT_TRUE(SaveSetFile(path, SetList{}));
    EXPECT_EQ(ReadText(path), "NEW\r\n");

    // A save into a folder that does not exist fails with a non-empty reason.
    const FileResult r = SaveSetFile(dir.file("no/such/folder/c.set"), SetList{});
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.reason.empty());

    // Renaming over a folder fails: the folder stays and no temporary is left.
    std::filesystem::create_directory(dir.file("d.set"));
    std::filesystem::create_directory(dir.file("d.set/inner"));
    // d.set is a non-empty directory, so putting the new file in its place fails.
    EXPECT_FALSE(SaveSetFile(dir.file("d.set"), SetList{}));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("d.set")));
    int entries = 0;
    // Counts the entries in the directory; the (void)e only uses the loop variable.
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) (void)e, ++entries;
    EXPECT_EQ(entries, 2); // b.set and d.set
}
