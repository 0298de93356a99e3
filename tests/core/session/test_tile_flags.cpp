/*
 * Tests TileFlags, which holds one flag byte per tile set and reads and writes them as a text file
 * in a folder. Each test gets its own empty folder, named from the test name and the process id,
 * and removes it afterwards. The cases show how the pieces fit together: loadSetFlags replaces the
 * entries with one per line, where only an exact "1" counts as flagged. growForSetCount pads with
 * zeros, flip toggles one entry, and saveSetFlags writes every entry as a CRLF line to "Tile.Atr".
 * findFlagFile picks the file whatever the case of its name.
 */
#include "core/session/tile_flags.h"

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

using namespace mapedit;
namespace fs = std::filesystem;

namespace {

class TileFlagsTest : public ::testing::Test {
protected:
    // The process id in the name keeps separate processes running the same test from sharing a
    // folder, and remove_all first clears anything a crashed earlier run left behind.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              (std::string("mapedit_tile_flags_") + info->name() + "_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    void write(const std::string& name, const std::string& bytes) {
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before any later read.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        // istreambuf_iterator copies raw bytes without skipping whitespace, so CR characters
        // survive for the exact comparisons.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // directory_iterator gives no fixed order; the tests only compare listings that hold a single
    // name.
    std::vector<std::string> namesInDir() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        return names;
    }

    fs::path dir;
    TileFlags flags;
};

// The four lines give entries 1,0,0,1, because "x" is not an exact "1".
TEST_F(TileFlagsTest, F1OnSetOneRewritesTheWholeList) {
    write("Tile.atr", "1\r\n0\r\nx\r\n1\r\n");
    ASSERT_TRUE(flags.loadSetFlags(dir.string()));
    flags.growForSetCount(20);
    // Growing for 20 sets gives 21 entries, one for each set number from 0 to 20.
    ASSERT_EQ(flags.count(), 21);
    for (int set = 0; set < 21; ++set) EXPECT_EQ(flags.isFlagged(set), set == 0 || set == 3) << set;

    ASSERT_TRUE(flags.flip(1));
    ASSERT_TRUE(flags.saveSetFlags(dir.string()));

    std::string expected = "1\r\n1\r\n0\r\n1\r\n";
    // 21 entries minus the four written above leaves 17 zero lines.
    for (int i = 0; i < 17; ++i) expected += "0\r\n";
    EXPECT_EQ(read("Tile.Atr"), expected);
}

// A file's raw bytes and the entries a load is expected to produce from them.
struct LineCase {
    const char* name;
    const char* bytes;
    std::vector<uint8_t> entries;
};

// Test names in listings show the case's name, not its bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class TileFlagsLineTest : public TileFlagsTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(TileFlagsLineTest, OnlyAnExactOneFlags) {
    write("Tile.atr", GetParam().bytes);
    ASSERT_TRUE(flags.loadSetFlags(dir.string()));
    EXPECT_EQ(flags.entries(), GetParam().entries);
}

// Together the cases show that a line ends at LF, and a single CR just before it is dropped. In
// "1\r\r\n" the line is "1\r", which is not a flag. Empty lines still count as entries, a last
// line without an ending still counts, and an empty file gives no entries.
INSTANTIATE_TEST_SUITE_P(
    Cases, TileFlagsLineTest,
    ::testing::Values(LineCase{"CrLf", "1\r\n0\r\n1\r\n", {1, 0, 1}},
                      LineCase{"Lf", "0\n1\n", {0, 1}},
                      LineCase{"LastLineWithoutEnding", "1\r\n1", {1, 1}},
                      LineCase{"SpacesAroundOne", " 1\r\n1 \r\n\t1\r\n", {0, 0, 0}},
                      LineCase{"OtherTexts", "01\r\n11\r\n2\r\n-1\r\n1.0\r\n", {0, 0, 0, 0, 0}},
                      LineCase{"EmptyLinesCount", "\r\n\r\n1\r\n", {0, 0, 1}},
                      LineCase{"LoneCrIsPartOfTheLine", "1\r\r\n", {0}},
                      LineCase{"EmptyFile", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed load returns false and changes nothing: the count stays 0, and later the four grown
// entries survive a load from a folder that does not exist.
TEST_F(TileFlagsTest, MissingFileLeavesTheListAsItIs) {
    EXPECT_FALSE(flags.loadSetFlags(dir.string()));
    EXPECT_EQ(flags.count(), 0);
    flags.growForSetCount(3);
    EXPECT_FALSE(flags.loadSetFlags((dir / "nowhere").string()));
    EXPECT_EQ(flags.entries(), (std::vector<uint8_t>{0, 0, 0, 0}));
}

// A successful load discards the six grown entries instead of merging with them.
TEST_F(TileFlagsTest, LoadingReplacesEarlierEntries) {
    flags.growForSetCount(5);
    write("Tile.atr", "1\r\n");
    ASSERT_TRUE(flags.loadSetFlags(dir.string()));
    EXPECT_EQ(flags.entries(), (std::vector<uint8_t>{1}));
}

// Each case is {lines in the file, set count, expected count}. The list grows to sets + 1 only
// when it holds fewer entries than the set count. So 19 lines with 20 sets give 21, while exactly
// 20 lines stay at 20 and a negative set count changes nothing.
TEST_F(TileFlagsTest, GrowsOnlyWhenShorterThanTheSetCount) {
    const struct {
        int lines, sets, expected;
    } cases[] = {{0, 0, 0}, {0, 20, 21}, {4, 20, 21}, {19, 20, 21}, {20, 20, 20}, {25, 20, 25},
                 {3, -1, 3}};
    for (const auto& c : cases) {
        std::string text;
        for (int i = 0; i < c.lines; ++i) text += "1\r\n";
        write("Tile.atr", text);
        // A fresh object per case, so entries from an earlier case cannot carry over.
        TileFlags f;
        f.loadSetFlags(dir.string());
        f.growForSetCount(c.sets);
        EXPECT_EQ(f.count(), c.expected) << c.lines << " lines, " << c.sets << " sets";
        // Entries added by growing are never flagged.
        for (int i = c.lines; i < f.count(); ++i) EXPECT_FALSE(f.isFlagged(i));
    }
}

// growForSetCount(2) gives entries 0..2. Indexes outside that range, negative ones included, are
// refused by flip and read as unflagged.
TEST_F(TileFlagsTest, FlipTogglesExistingEntriesOnly) {
    flags.growForSetCount(2);
    EXPECT_TRUE(flags.flip(0));
    EXPECT_TRUE(flags.isFlagged(0));
    EXPECT_TRUE(flags.flip(0));
    EXPECT_FALSE(flags.isFlagged(0));
    EXPECT_FALSE(flags.flip(3));
    EXPECT_FALSE(flags.flip(-1));
    EXPECT_EQ(flags.entries(), (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_FALSE(flags.isFlagged(-1));
    EXPECT_FALSE(flags.isFlagged(99));
}

// Each case lists the files present and the one expected. An exact "Tile.atr" wins over other
// spellings. Without it, "Tile.Atr" beats "tile.atr" and "TILE.atr" beats "tile.atr". Names that
// only start or end like the flag file match nothing, and the result is then an empty string.
TEST_F(TileFlagsTest, FlagFileNameIsFoundWhateverItsCase) {
    const struct {
        std::vector<const char*> present;
        const char* chosen;
    } cases[] = {
        {{"Tile.atr"}, "Tile.atr"},
        {{"Tile.Atr"}, "Tile.Atr"},
        {{"TILE.ATR"}, "TILE.ATR"},
        {{"Tile.Atr", "Tile.atr", "tile.atr"}, "Tile.atr"},
        {{"tile.atr", "Tile.Atr"}, "Tile.Atr"},
        {{"tile.atr", "TILE.atr"}, "TILE.atr"},
        {{"Tile.atr.bak", "Tile.at"}, nullptr},
    };
    for (const auto& c : cases) {
        // The folder is rebuilt for each case so files from earlier cases cannot compete.
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const char* name : c.present) write(name, "1\r\n");
        const std::string found = TileFlags::findFlagFile(dir.string());
        // The failure message shows the number of files present, which tells the cases apart.
        EXPECT_EQ(found, c.chosen ? (dir / c.chosen).string() : std::string()) << c.present.size();
    }
}

// An entry with the flag file's name that is a directory is not read as the flag file.
TEST_F(TileFlagsTest, ADirectoryOfThatNameIsNoFlagFile) {
    fs::create_directories(dir / "Tile.atr");
    EXPECT_FALSE(flags.loadSetFlags(dir.string()));
}

// Three sets give entries 0,0,1,0 after the flip. Saving into an empty folder creates exactly one
// file, and a fresh load finds the same four entries.
TEST_F(TileFlagsTest, SavedFileIsReadBackUnderItsWrittenName) {
    flags.growForSetCount(3);
    flags.flip(2);
    ASSERT_TRUE(flags.saveSetFlags(dir.string()));
    EXPECT_EQ(namesInDir(), (std::vector<std::string>{"Tile.Atr"}));
    TileFlags again;
    ASSERT_TRUE(again.loadSetFlags(dir.string()));
    EXPECT_EQ(again.entries(), flags.entries());
}

TEST_F(TileFlagsTest, SaveReplacesALongerFile) {
    write("Tile.Atr", "1\r\n1\r\n1\r\n1\r\n1\r\n");
    flags.growForSetCount(1);
    ASSERT_TRUE(flags.saveSetFlags(dir.string()));
    // The two entries replace all five old lines, so the save truncates the file.
    EXPECT_EQ(read("Tile.Atr"), "0\r\n0\r\n");
}

// A non-empty directory occupies the file name, so the save cannot put its file there. The result
// converts to false and carries a reason. The directory and its content are kept, and no other
// entry is left in the folder.
TEST_F(TileFlagsTest, FailedSaveKeepsWhatWasThereAndLeavesNoTemporaryFile) {
    fs::create_directories(dir / "Tile.Atr" / "inside");
    flags.growForSetCount(2);
    const FileResult r = flags.saveSetFlags(dir.string());
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.reason.empty());
    EXPECT_TRUE(fs::is_directory(dir / "Tile.Atr" / "inside"));
    EXPECT_EQ(namesInDir(), (std::vector<std::string>{"Tile.Atr"}));

    // A save into a folder that does not exist fails as well.
    EXPECT_FALSE(flags.saveSetFlags((dir / "missing" / "folder").string()));
}

} // namespace
