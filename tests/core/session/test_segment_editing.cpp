// Editing a segment window in the session's grid.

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

using SegmentEditTest = test::SegmentSessionTest;

} // namespace

// Opening the window clears the grid first, which is why (100, 100), in a block outside the 2 x 2
// project, is empty afterwards. Each of the four blocks gets its segment's mark at its top left
// cell, and the other five stay empty.
TEST_F(SegmentEditTest, ATwoByTwoProjectFillsOnlyItsFourBlocks) {
    newSavedProject("A", "2", "2");
    MapGrid source;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            // The same grid is reused, and each save writes the current block's mark at (0, 0).
            source.at(0, 0) = Mark(i, j);
            ASSERT_TRUE(SaveSegment(source, 0, 0, dir.file(SegmentName("A", i, j) + ".sem")));
        }
    doc().grid.at(100, 100).light = 9;
    ASSERT_TRUE(project().btnEditClick());
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const MapCell& c = doc().grid.at(40 * i, 40 * j);
            if (i < 2 && j < 2)
                EXPECT_TRUE(Same(c, Mark(i, j))) << i << "," << j;
            else
                EXPECT_TRUE(Empty(c)) << i << "," << j;
        }
    EXPECT_TRUE(Empty(doc().grid.at(100, 100)));

    // Removing the files lets the count below see only what this save writes: exactly four files
    // of the full segment size.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().extension() == ".sem") std::filesystem::remove(e.path());
    doc().modified = true;
    ASSERT_TRUE(project().btnSaveSegsClick());
    EXPECT_FALSE(doc().modified);
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().extension() == ".sem") {
            ++files;
            EXPECT_EQ(std::filesystem::file_size(e.path()), kSegmentFileSize);
        }
    EXPECT_EQ(files, 4);
}

// Moving left at the left edge reloads the same window. A No answer drops the change, so the light
// reads 0. A Yes writes it first, so it reads 3. Each move asks exactly one save question.
TEST_F(SegmentEditTest, MovingAsksAndSavesOnlyOnYes) {
    newSavedProject("A", "4", "3");
    ASSERT_TRUE(project().btnEditClick());
    struct Case {
        SaveAnswer answer;
        bool kept;
    };
    // Cancel stops the move (see test_segment_safety.cpp); No and Yes go on.
    const Case cases[] = {{SaveAnswer::No, false}, {SaveAnswer::Yes, true}};
    for (const Case& c : cases) {
        doc().grid.at(5, 6).light = 3;
        doc().modified = true;
        host.saveAnswers = {c.answer};
        const int asked = host.saveQuestions;
        EXPECT_TRUE(project().moveWindow(SegmentDirection::Left)); // at the edge: reload
        EXPECT_EQ(host.saveQuestions, asked + 1);
        EXPECT_FALSE(doc().modified);
        EXPECT_EQ(doc().grid.at(5, 6).light, c.kept ? 3 : 0) << int(c.answer);
    }
    // The saved change travels with its segment.
    ASSERT_TRUE(project().moveWindow(SegmentDirection::Right));
    EXPECT_EQ(doc().grid.at(5, 6).light, 0);
    ASSERT_TRUE(project().moveWindow(SegmentDirection::Left));
    EXPECT_EQ(doc().grid.at(5, 6).light, 3);
}

TEST_F(SegmentEditTest, YesWritesThePreviousWindowBeforeMoving) {
    newSavedProject("A", "4", "3");
    ASSERT_TRUE(project().btnEditClick());
    doc().grid.at(0, 0).light = 2; // segment A100100
    doc().modified = true;
    host.saveAnswers = {SaveAnswer::Yes};
    ASSERT_TRUE(project().moveWindow(SegmentDirection::Right));
    const std::vector<unsigned char> bytes = ReadBytes(dir.file("A100100.sem"));
    ASSERT_EQ(bytes.size(), kSegmentFileSize);
    // A segment file is a 52-byte header then 12 bytes per cell. Light is byte 11 of a cell, so 52
    // + 11 is the light of cell (0, 0).
    EXPECT_EQ(bytes[52 + 11], 2);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "A100103.sem"));
}

TEST_F(SegmentEditTest, TheSavePromptSavesTheSegmentWindow) {
    newSavedProject("A", "3", "3");
    ASSERT_TRUE(project().btnEditClick());
    doc().grid.at(119, 119).light = 1;
    doc().modified = true;
    host.saveAnswers = {SaveAnswer::Yes};
    EXPECT_TRUE(session->askSave());
    EXPECT_FALSE(doc().modified);
    // (119, 119) is the last cell of block (2, 2), so its light is the last byte of that segment's
    // file.
    EXPECT_EQ(ReadBytes(dir.file("A102102.sem")).back(), 1);
    EXPECT_TRUE(host.saveFiles.empty()); // no Save As
}

TEST_F(SegmentEditTest, DocumentCommandsDuringEditing) {
    newSavedProject("A", "3", "3");
    ASSERT_TRUE(project().btnEditClick());
    host.mapSize = {"10", "10"};
    host.openFile = dir.file("x.map");
    EXPECT_FALSE(session->newMap());
    EXPECT_FALSE(session->openMap());
    EXPECT_FALSE(session->save());
    // New, Open and Save are each refused with the same message while a window is edited.
    EXPECT_EQ(host.messages, std::vector<std::string>(3, kUseSegmentToolText));
    // Save As writes the 120 x 120 window, converting library 7 as any map.
    doc().grid.at(2, 2).objectLibrary = 7;
    doc().grid.at(2, 2).frontObject = 6;
    // The segments are saved before Save As, so the segment file keeps library 7 at byte 10 of
    // cell (2, 2). Save As then leaves the grid's value at 6.
    ASSERT_TRUE(SaveSegments(*session));
    host.saveFiles.push_back(dir.file("whole.map"));
    EXPECT_TRUE(session->saveAs());
    EXPECT_EQ(ReadBytes(dir.file("whole.map")).size(), 52u + 120u * 120u * 12u);
    EXPECT_EQ(ReadBytes(dir.file("A100100.sem"))[52 + (2 * 40 + 2) * 12 + 10], 7);
    EXPECT_EQ(doc().grid.at(2, 2).objectLibrary, 6);
}

TEST_F(SegmentEditTest, SavingWithoutAFolderIsRefused) {
    newSavedProject("A", "3", "3");
    ASSERT_TRUE(project().btnEditClick());
    // A new project leaves no folder to save the old window into. Both SaveSegments and the
    // prompt's Yes fail and keep the modified flag.
    project().btnNewClick(); // a new project while the old window is edited
    doc().modified = true;
    EXPECT_FALSE(SaveSegments(*session));
    EXPECT_EQ(host.messages, std::vector<std::string>{kSaveProjectFirstText});
    EXPECT_TRUE(doc().modified);
    // The prompt's Yes tries the same and, as nothing was saved, stops the command.
    host.saveAnswers = {SaveAnswer::Yes};
    EXPECT_FALSE(session->askSave());
    EXPECT_TRUE(doc().modified);
}
