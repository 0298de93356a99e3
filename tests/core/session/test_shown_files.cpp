// The open map's file or the segment window's files written by another
// program: a map without changes is read again as one History row, one with
// changes is left alone and the change told once; Reload and Keep mine.

#include "core/map/map_file.h"
#include "core/session/edit_history.h"
#include "segment_test_host.h"

#include <sys/stat.h>

#include <filesystem>

using namespace mapedit;
using test::Mark;
using test::Same;

namespace {

class ShownFilesTest : public test::SegmentSessionTest {
protected:
    void SetUp() override {
        SegmentSessionTest::SetUp();
        session->attachHistory(&history);
    }
    ShownFiles& shown() { return session->shownFiles(); }
    // A map of `w` x `h` whose cell (x, y) has light `light`, saved by
    // another editor over `path`.
    void otherSaves(const std::string& path, int light, int w = 20, int h = 20) {
        MapGrid other;
        other.at(2, 3).light = uint8_t(light);
        ASSERT_TRUE(SaveMapFile(path, other, w, h));
    }
    void openSaved(int light) {
        otherSaves(dir.file("m.map"), light);
        host.openFile = dir.file("m.map");
        ASSERT_TRUE(session->openMap());
    }
    void paint(int x, int y, int light) {
        doc().grid.saveUndo();
        doc().grid.at(x, y).light = uint8_t(light);
        doc().modified = true;
    }
    std::string newestRow() const {
        return history.entries().empty() ? history.baseNote().tool : history.entries().back().note.tool;
    }
    void ctrlZ() { session->formKeyDown(kKeyZ, ShiftState{.ctrl = true}); }

    EditHistory history;
};

} // namespace

TEST_F(ShownFilesTest, AnUnchangedMapIsReadAgainAsOneRowThatCtrlZTakesBack) {
    openSaved(1);
    EXPECT_EQ(shown().paths(), std::vector<std::string>{dir.file("m.map")});
    EXPECT_EQ(shown().check(), ShownFiles::Change::None);
    otherSaves(dir.file("m.map"), 2, 30, 25);
    const size_t rows = history.entries().size();
    EXPECT_EQ(shown().check(), ShownFiles::Change::Reloaded);
    EXPECT_EQ(doc().grid.at(2, 3).light, 2);
    EXPECT_EQ(doc().width, 30);
    EXPECT_EQ(doc().height, 25);
    EXPECT_FALSE(doc().modified);
    EXPECT_EQ(history.entries().size(), rows + 1);
    EXPECT_EQ(newestRow(), kReloadedNote);
    EXPECT_EQ(shown().check(), ShownFiles::Change::None) << "read once";
    // Ctrl+Z shows what was shown before, which the file no longer holds.
    ctrlZ();
    EXPECT_EQ(doc().grid.at(2, 3).light, 1);
    EXPECT_TRUE(doc().modified);
}

TEST_F(ShownFilesTest, AMapWithChangesIsToldOnceAndKeptUntilReload) {
    openSaved(1);
    paint(7, 7, 9);
    otherSaves(dir.file("m.map"), 2);
    EXPECT_EQ(shown().check(), ShownFiles::Change::Told);
    EXPECT_TRUE(shown().pending());
    EXPECT_EQ(shown().changedFiles(), std::vector<std::string>{dir.file("m.map")});
    EXPECT_EQ(doc().grid.at(7, 7).light, 9);
    EXPECT_EQ(doc().grid.at(2, 3).light, 1);
    EXPECT_TRUE(doc().modified);
    EXPECT_EQ(shown().check(), ShownFiles::Change::None) << "the same change is told once";
    shown().keepMine();
    EXPECT_FALSE(shown().pending());
    EXPECT_EQ(shown().check(), ShownFiles::Change::None);
    otherSaves(dir.file("m.map"), 3);
    EXPECT_EQ(shown().check(), ShownFiles::Change::Told) << "a newer change is told again";
    ASSERT_TRUE(shown().reload());
    EXPECT_EQ(doc().grid.at(2, 3).light, 3);
    EXPECT_EQ(doc().grid.at(7, 7).light, 0);
    EXPECT_FALSE(doc().modified);
    EXPECT_EQ(newestRow(), kReloadedNote);
    ctrlZ();
    EXPECT_EQ(doc().grid.at(7, 7).light, 9) << "Ctrl+Z brings the user's work back";
    EXPECT_TRUE(doc().modified);
}

TEST_F(ShownFilesTest, OwnSavesAndMapsFromNoFileAreNoChange) {
    openSaved(1);
    paint(1, 1, 4);
    host.saveFiles = {dir.file("m.map")};
    ASSERT_TRUE(session->saveAs());
    EXPECT_EQ(shown().check(), ShownFiles::Change::None);
    host.mapSize = {{"10", "10"}};
    host.saveAnswers = {SaveAnswer::No};
    ASSERT_TRUE(session->newMap());
    EXPECT_TRUE(shown().paths().empty()) << "a new map shows no file";
    otherSaves(dir.file("m.map"), 5);
    EXPECT_EQ(shown().check(), ShownFiles::Change::None);
}

TEST_F(ShownFilesTest, ARemovedOrUnreadableFileChangesNothing) {
    openSaved(1);
    std::filesystem::remove(dir.file("m.map"));
    EXPECT_EQ(shown().check(), ShownFiles::Change::None);
    test::WriteBytes(dir.file("m.map"), {0, 0, 0, 0}); // width 0: refused
    const size_t rows = history.entries().size();
    EXPECT_EQ(shown().check(), ShownFiles::Change::Failed);
    EXPECT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(doc().grid.at(2, 3).light, 1);
    EXPECT_EQ(history.entries().size(), rows);
}

TEST_F(ShownFilesTest, ASegmentOfTheWindowSavedElsewhereIsReadAgain) {
    newSavedProject("A", "3", "3");
    ASSERT_TRUE(project().btnEditClick());
    EXPECT_EQ(shown().paths().size(), 9u);
    MapGrid other;
    other.at(4, 4).light = 6;
    ASSERT_TRUE(SaveSegment(other, 0, 0, dir.file("A101102.sem"))); // column 2, row 1
    EXPECT_EQ(shown().check(), ShownFiles::Change::Reloaded);
    EXPECT_EQ(doc().grid.at(84, 44).light, 6);
    EXPECT_FALSE(doc().modified);
    // The window read the file again: its next save asks nothing.
    doc().modified = true;
    ASSERT_TRUE(SaveSegments(*session));
    EXPECT_TRUE(host.saveOverQuestions.empty());

    // With changes of its own the window is told, and Keep mine leaves the
    // question before a save in place.
    doc().grid.at(1, 1).light = 2;
    doc().modified = true;
    other.at(4, 4).light = 7;
    ASSERT_TRUE(SaveSegment(other, 0, 0, dir.file("A101102.sem")));
    EXPECT_EQ(shown().check(), ShownFiles::Change::Told);
    EXPECT_EQ(shown().changedFiles(), std::vector<std::string>{dir.file("A101102.sem")});
    shown().keepMine();
    EXPECT_FALSE(SaveSegments(*session));
    EXPECT_EQ(host.saveOverQuestions.size(), 1u);
}
