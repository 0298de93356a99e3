// The conflicts file: what a merge writes reads back the same, and files
// that are not ours (or were damaged) are refused, never trusted.

#include "core/merge/conflicts_file.h"
#include "merge_fixture.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace mapedit;
using namespace mapedit::test;

namespace {

// Builds three 6 x 6 maps where cell (1, 2) is changed differently on both sides, while (4, 4) is
// changed only by ours and (5, 5) only by theirs. The input names hold a quote and a backslash, so
// storing and reading them back exercises the JSON string escapes.
ConflictsFile sample() {
    FileCells base = SmallMap(6, 6), ours = SmallMap(6, 6), theirs = SmallMap(6, 6);
    ours.at(1, 2).frontObject = 0x8005; // a mark and an object
    ours.at(1, 2).objectLibrary = 3;
    theirs.at(1, 2).frontObject = 0x0006;
    theirs.at(1, 2).aniFrame = 0x84;
    theirs.at(1, 2).backTile = 0x8000; // the other mark
    ours.at(4, 4).backTile = 12;
    theirs.at(5, 5).backTile = 13;
    const MergeOutcome out = MergeCells(base, ours, theirs);
    const std::string inputs[3] = {"b \"quoted\".map", "o.map", "t\\x.map"};
    return ConflictsFileFor(out, "m.map", inputs);
}

// Compares every byte of the two cells, so a difference in any field counts.
bool sameCells(const MapCell& a, const MapCell& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

TEST(ConflictsFile, ReadsBackWhatWasWritten) {
    const ConflictsFile written = sample();
    ASSERT_EQ(written.conflicts.size(), 2u); // objects and marks of (1, 2)
    ASSERT_EQ(written.near.size(), 2u);
    TempDir dir;
    const std::string path = ConflictsPathFor(dir.file("m.map"));
    EXPECT_EQ(path, dir.file("m.map.conflicts.json"));
    ASSERT_TRUE(StoreConflictsFile(path, written).ok);
    ConflictsFile read;
    const FileResult r = ReadConflictsFile(path, read);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(read.base, written.base);
    EXPECT_EQ(read.theirs, written.theirs);
    EXPECT_EQ(read.width, 6);
    ASSERT_EQ(read.conflicts.size(), written.conflicts.size());
    ASSERT_EQ(read.near.size(), written.near.size());
    for (size_t i = 0; i < read.conflicts.size(); ++i) {
        const MergeConflict& a = read.conflicts[i];
        const MergeConflict& b = written.conflicts[i];
        // A conflict read back holds only its own layer's fields, with the rest zero, so each
        // written side is masked to those fields before the byte comparison.
        const CellBits mask = InfoOf(b.layer).fields;
        EXPECT_EQ(a.layer, b.layer);
        EXPECT_EQ(a.x, b.x);
        for (MergeSide s : {MergeSide::Base, MergeSide::Ours, MergeSide::Theirs})
            EXPECT_TRUE(sameCells(a.of(s), (CellBits::of(b.of(s)) & mask).cell())) << LayerName(b.layer);
    }
    EXPECT_EQ(read.near[1].side, MergeSide::Theirs);
    // The whole JSON text is compared as well, which catches any field the checks above do not
    // look at.
    EXPECT_EQ(ConflictsJson(read), ConflictsJson(written));
}

TEST(ConflictsFile, RefusesWhatIsNotAConflictsFile) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not JSON", "conflicts: 1"},
        {"cut short", R"({"version":1,"conflicts":[{"kind":"conflict","x":1)"},
        {"no version", R"({"conflicts":[]})"},
        {"another version", R"({"version":3,"conflicts":[]})"},
        {"size is no size", R"({"version":2,"sizes":{"ours":[1,-2]},"conflicts":[]})"},
        {"list is no list", R"({"version":1,"conflicts":{}})"},
        {"unknown kind", R"({"version":1,"conflicts":[{"kind":"x","x":1,"y":1,"layer":"lights","base":{},"ours":{},"theirs":{}}]})"},
        {"cell outside the grid", R"({"version":1,"conflicts":[{"kind":"conflict","x":1011,"y":1,"layer":"lights","base":{},"ours":{},"theirs":{}}]})"},
        {"negative cell", R"({"version":1,"conflicts":[{"kind":"conflict","x":-1,"y":1,"layer":"lights","base":{},"ours":{},"theirs":{}}]})"},
        {"unknown layer", R"({"version":1,"conflicts":[{"kind":"conflict","x":1,"y":1,"layer":"roof","base":{},"ours":{},"theirs":{}}]})"},
        {"value too large", R"({"version":1,"conflicts":[{"kind":"conflict","x":1,"y":1,"layer":"lights","base":{"Light":256},"ours":{},"theirs":{}}]})"},
        {"fraction", R"({"version":1,"conflicts":[{"kind":"conflict","x":1.5,"y":1,"layer":"lights","base":{},"ours":{},"theirs":{}}]})"},
        {"side missing", R"({"version":1,"conflicts":[{"kind":"conflict","x":1,"y":1,"layer":"lights","base":{},"ours":{}}]})"},
        {"deep nesting", std::string(200, '[') + std::string(200, ']')},
        {"text after it", R"({"version":1,"conflicts":[]} x)"},
        {"bad escape", R"({"version":1,"base":"\q","conflicts":[]})"},
    };
    // Each case is parsed into a file whose base is already set, so a parser that filled in part
    // of a file before refusing it would show up here.
    for (const auto& c : cases) {
        ConflictsFile file;
        file.base = "kept";
        EXPECT_FALSE(ParseConflicts(c.text, file).ok) << c.name;
        EXPECT_EQ(file.base, "kept") << c.name; // a refused file changes nothing
    }
    ConflictsFile file;
    // Whitespace around the object is accepted, and the escapes decode to UTF-8; the surrogate
    // pair becomes one four-byte sequence rather than two three-byte ones.
    EXPECT_TRUE(ParseConflicts(R"( {"version":1,"base":"\u00e9\ud83d\ude00","conflicts":[]} )", file).ok);
    EXPECT_EQ(file.base, "\xC3\xA9\xF0\x9F\x98\x80");
}

// A list belongs to the bytes it was written for: another file, or the same
// file changed since, is told apart by the fingerprint; an old list without
// one by the map's size.
TEST(ConflictsFile, BelongsToTheBytesItWasWrittenFor) {
    TempDir dir;
    const std::string map = dir.file("m.map");
    WriteBytes(map, {6, 0, 6, 0, 1, 2, 3});
    ConflictsFile file = sample();
    file.fingerprint = FileFingerprint(map);
    EXPECT_TRUE(ConflictsMatchFile(file, map));
    // Only the last byte changes, which is enough to make the fingerprint differ.
    WriteBytes(map, {6, 0, 6, 0, 1, 2, 4});
    EXPECT_FALSE(ConflictsMatchFile(file, map));
    file.fingerprint.clear(); // version 1: by the size only
    // With no fingerprint, the same changed bytes still match, because the check then rests only
    // on the size.
    EXPECT_TRUE(ConflictsMatchFile(file, map));
    // Changing the first byte from 6 to 7 is enough to make the size-only check fail, while
    // changing the last byte at 654 was not.
    WriteBytes(map, {7, 0, 6, 0});
    EXPECT_FALSE(ConflictsMatchFile(file, map));
    // A map that cannot be read never matches, whatever the list holds.
    EXPECT_FALSE(ConflictsMatchFile(file, dir.file("missing.map")));
}

TEST(ConflictsFile, AnEmptyListRemovesTheFileAndARefusedMergeSettlesAnOldOne) {
    TempDir dir;
    const std::string map = dir.file("m.map"), path = ConflictsPathFor(map);
    WriteBytes(map, {6, 0, 6, 0});
    ConflictsFile file = sample();
    file.fingerprint = FileFingerprint(map);
    ASSERT_TRUE(StoreConflictsFile(path, file).ok);
    // The fingerprint still fits the map, so settling leaves the list in place and reports that it
    // was kept.
    EXPECT_NE(SettleOldConflictsFile(map).find("kept"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(path));

    WriteBytes(map, {6, 0, 6, 0, 9}); // changed since: the list is someone else's past
    EXPECT_NE(SettleOldConflictsFile(map).find("removed"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path));
    // Once the list is gone, settling again has nothing to report and gives an empty text.
    EXPECT_EQ(SettleOldConflictsFile(map), "");

    ASSERT_TRUE(StoreConflictsFile(path, file).ok);
    // Storing a list with no entries deletes the file instead of writing an empty one.
    ASSERT_TRUE(StoreConflictsFile(path, ConflictsFile{}).ok);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(StoreConflictsFile(path, ConflictsFile{}).ok); // nothing there is fine
}

TEST(ConflictsFile, ReadsAnOldListAndKeepsCutCellsWithTheirSide) {
    ConflictsFile file;
    // A version 1 list carries a single "size", which is read back as the size of every side.
    ASSERT_TRUE(ParseConflicts(R"({"version":1,"base":"b","ours":"o","theirs":"t","size":[8,9],"conflicts":[
        {"kind":"conflict","x":1,"y":2,"layer":"lights","base":{"Light":1},"ours":{"Light":2},"theirs":{"Light":3}}]})",
                               file).ok);
    EXPECT_EQ(file.width, 8);
    EXPECT_EQ(file.sizeOf(MergeSide::Theirs), (CellsSize{8, 9}));
    EXPECT_EQ(file.conflicts.at(0).theirs.light, 3);

    // Theirs is only 4 x 4, so the merged map is 4 wide, and ours' change at (5, 1) falls outside
    // it.
    FileCells base = SmallMap(6, 6), ours = SmallMap(6, 6), theirs = SmallMap(4, 4);
    ours.at(5, 1).light = 7;
    const std::string inputs[3] = {"b", "o", "t"};
    const ConflictsFile written = ConflictsFileFor(MergeCells(base, ours, theirs), "m.map", inputs);
    ConflictsFile read;
    ASSERT_TRUE(ParseConflicts(ConflictsJson(written), read).ok);
    ASSERT_EQ(read.conflicts.size(), 1u);
    // The cut entry keeps the side that made the change and that side's value and size (6 x 6),
    // while the file's width is the merged one.
    EXPECT_EQ(read.conflicts[0].kind, ConflictKind::Cut);
    EXPECT_EQ(read.conflicts[0].side, MergeSide::Ours);
    EXPECT_EQ(read.conflicts[0].ours.light, 7);
    EXPECT_EQ(read.sizeOf(MergeSide::Ours), (CellsSize{6, 6}));
    EXPECT_EQ(read.width, 4);
}
