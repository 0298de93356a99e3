// Recovery copies and the session: what a copy records, and restoring one.

#include "core/map/map_file.h"
#include "core/session/recovery_session.h"
#include "segment_test_host.h"

#include <filesystem>

using namespace mapedit;

namespace {

using RecoverySessionTest = test::SegmentSessionTest;

// Snapshots the grid with the session's recovery description at time now, writes the copy and
// returns the path so a test can hold on to it. A failed write is reported through EXPECT and the
// test goes on.
std::string takeCopy(EditorSession& session, const std::string& path, int64_t now = 1234) {
    RecoverySnapshot snap;
    snap.take(session.doc().grid, DescribeForRecovery(session, now));
    EXPECT_TRUE(WriteRecoveryCopy(path, snap));
    return path;
}

} // namespace

TEST_F(RecoverySessionTest, RestoredMapIsModifiedUnderItsOriginalNameAndTheFileIsUntouched) {
    // A saved map, then changes that were never saved.
    const std::string mapPath = dir.file("town.map");
    // The map is saved at 30 x 20 with light 1. The changes after the save exist only in memory
    // and in the copy.
    doc().width = 30;
    doc().height = 20;
    doc().grid.at(3, 4).light = 1;
    ASSERT_TRUE(SaveMapFile(mapPath, doc().grid, 30, 20));
    doc().fileName = mapPath;
    doc().grid.at(3, 4).light = 2;
    doc().grid.at(29, 19).middleTile = 5;
    doc().modified = true;
    // Kept to prove that restoring never writes into the saved map file.
    const auto savedBytes = test::ReadBytes(mapPath);
    const std::string copy = takeCopy(*session, dir.file("c.mrec"));

    // A new run of the editor.
    session = std::make_unique<EditorSession>(host);
    // A fresh session stands for a new run of the editor. From here on, the unsaved changes can
    // only come from the copy.
    session->formCreate(dir.path().string());
    session->formShow();
    ASSERT_TRUE(RestoreRecoveryCopy(*session, copy));
    EXPECT_EQ(doc().width, 30);
    EXPECT_EQ(doc().height, 20);
    EXPECT_EQ(doc().grid.at(3, 4).light, 2);
    EXPECT_EQ(doc().grid.at(29, 19).middleTile, 5);
    // The restored map counts as unsaved, keeps the path it was saved under, and shows
    // kUnsavedText before the file's base name without its extension.
    EXPECT_TRUE(doc().modified);
    EXPECT_FALSE(doc().segmentEditing);
    EXPECT_EQ(doc().fileName, mapPath);
    EXPECT_EQ(session->statusText(StatusPanel::FileName), mapPath);
    EXPECT_EQ(mapName(), std::string(kUnsavedText) + "town");
    EXPECT_EQ(test::ReadBytes(mapPath), savedBytes);
    EXPECT_GT(host.repaints, 0);
}

TEST_F(RecoverySessionTest, UntitledMapStaysUntitled) {
    doc().grid.at(0, 0).light = 3;
    doc().modified = true;
    const std::string copy = takeCopy(*session, dir.file("c.mrec"));
    // Wiping the grid and the flag shows that the light value and the modified state both come
    // back from the copy.
    doc().grid.zeroCells();
    doc().modified = false;
    ASSERT_TRUE(RestoreRecoveryCopy(*session, copy));
    // A map that never had a file comes back without a name, and its title is kUnsavedText alone.
    EXPECT_EQ(doc().fileName, "");
    EXPECT_EQ(doc().grid.at(0, 0).light, 3);
    EXPECT_EQ(mapName(), kUnsavedText);
}

TEST_F(RecoverySessionTest, SegmentWindowComesBackEditableAtItsPlace) {
    // A project "B" of 5 x 4 segments. The window is scrolled to column 2, row 1 before it is
    // loaded for editing, and the description records that place.
    newSavedProject("B", "5", "4");
    project().scrollTo(2, 1);
    ASSERT_TRUE(project().btnEditClick());
    doc().grid.at(45, 5).light = 7;
    doc().modified = true;
    const RecoveryInfo info = DescribeForRecovery(*session, 99);
    EXPECT_EQ(info.kind, RecoveryKind::SegmentWindow);
    EXPECT_EQ(info.segment.ident, "B");
    EXPECT_EQ(info.segment.leftCol, 2);
    EXPECT_EQ(info.segment.topRow, 1);
    const std::string copy = takeCopy(*session, dir.file("s.mrec"));

    session = std::make_unique<EditorSession>(host);
    session->formCreate(dir.path().string());
    session->formShow();
    ASSERT_TRUE(RestoreRecoveryCopy(*session, copy));
    EXPECT_TRUE(doc().segmentEditing);
    EXPECT_TRUE(doc().modified);
    // A 120-wide window at column 2, row 1 with origin (80, 40) fits 40 cells per segment: 2 x 40
    // = 80 and 1 x 40 = 40.
    EXPECT_EQ(doc().width, 120);
    EXPECT_EQ(doc().grid.at(45, 5).light, 7);
    EXPECT_EQ(session->segmentOriginX, 80);
    EXPECT_EQ(session->segmentOriginY, 40);
    EXPECT_EQ(project().windowNames[0][0], SegmentName("B", 2, 1));
    // The project window's edit fields come back as the project's identifier and size, not as the
    // window's place.
    EXPECT_EQ(project().edIdent, "B"); // the project window's fields follow
    EXPECT_EQ(project().edCol, "5");
    EXPECT_EQ(project().edRow, "4");
    EXPECT_EQ(mapName(), std::string(kUnsavedText) + SegmentName("B", 2, 1));
    // Nothing was written into the segment files.
    EXPECT_FALSE(std::filesystem::exists(dir.file(SegmentName("B", 2, 1) + ".sem")));
    // Saving the window writes it back where it came from.
    ASSERT_TRUE(SaveSegments(*session));
    // Cell (45, 5) lies in the window's second column (45 / 40 = 1), so the save writes segment
    // column 2 + 1 = 3, row 1.
    EXPECT_TRUE(std::filesystem::exists(dir.file(SegmentName("B", 3, 1) + ".sem")));
}

TEST_F(RecoverySessionTest, DamagedCopyLeavesTheSessionAlone) {
    // Three bytes cannot be a recovery copy. The restore fails, the marker light stays at 4 and
    // the map stays unmodified.
    test::WriteBytes(dir.file("bad.mrec"), {1, 2, 3});
    doc().grid.at(1, 1).light = 4;
    const FileResult r = RestoreRecoveryCopy(*session, dir.file("bad.mrec"));
    EXPECT_FALSE(r);
    EXPECT_EQ(doc().grid.at(1, 1).light, 4);
    EXPECT_FALSE(doc().modified);
}

// A segment window's record that its project cannot hold, or whose
// identifier names files outside the folder, is refused before anything
// changes: restored, the window would sit elsewhere and save into other
// segments' files.
TEST_F(RecoverySessionTest, SegmentWindowsOutsideTheirProjectAreRefused) {
    // One record to refuse: the recovery info's segment ref, and text that the failure reason must
    // contain.
    struct Case {
        const char* name;
        SegmentWindowRef window;
        const char* reason;
    };
    // Column 5 in a 5-column project is one past the last. The other cases are a huge row, a
    // negative column, zero columns, more rows than a project may hold (row 900 of 901), and
    // identifiers that climb out of the folder.
    const Case cases[] = {
        {"column beyond the project", {"/p/", "A", 5, 4, 5, 1}, "lies outside its project of 5 x 4 segments"},
        {"row far beyond the project", {"/p/", "A", 5, 4, 2, 67108865}, "(column 2, row 67108865)"},
        {"negative column", {"/p/", "A", 5, 4, -1, 0}, "lies outside"},
        {"no columns", {"/p/", "A", 0, 4, 0, 0}, "project of 0 x 4 segments"},
        {"more rows than a project holds", {"/p/", "A", 5, 901, 0, 900}, "lies outside"},
        {"identifier with a separator", {"/p/", "../A", 5, 4, 0, 0}, kBadIdentText},
        {"identifier \"..\"", {"/p/", "..", 5, 4, 0, 0}, kBadIdentText},
    };
    // Width 7 and light 4 at (1, 1) are markers that every refused restore must leave alone.
    doc().width = 7;
    doc().height = 6;
    doc().grid.at(1, 1).light = 4;
    const std::string path = dir.file("w.mrec");
    for (const Case& c : cases) {
        RecoveryInfo info;
        info.kind = RecoveryKind::SegmentWindow;
        info.width = info.height = 120;
        info.segment = c.window;
        MapGrid cells;
        // Light 9 at (0, 0) would show up if a refused copy's cells leaked into the map.
        cells.at(0, 0).light = 9;
        RecoverySnapshot snap;
        snap.take(cells, info);
        ASSERT_TRUE(WriteRecoveryCopy(path, snap)) << c.name;
        const FileResult r = RestoreRecoveryCopy(*session, path);
        EXPECT_FALSE(r) << c.name;
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << c.name << ": " << r.reason;
        EXPECT_NE(r.reason.find(path), std::string::npos) << c.name;
        EXPECT_EQ(doc().grid.at(1, 1).light, 4) << c.name;
        EXPECT_EQ(doc().grid.at(0, 0).light, 0) << c.name;
        EXPECT_EQ(doc().width, 7) << c.name;
        EXPECT_FALSE(doc().segmentEditing) << c.name;
        EXPECT_FALSE(doc().modified) << c.name;
    }
    // The last column and row of the project are a place like any other.
    RecoveryInfo info;
    // Column 4 and row 3 are the last place in a 5 x 4 project and must be accepted. Describing
    // the restored session gives back the same segment ref.
    info.kind = RecoveryKind::SegmentWindow;
    info.width = info.height = 120;
    info.segment = {"/p/", "A", 5, 4, 4, 3};
    RecoverySnapshot snap;
    snap.take(doc().grid, info);
    ASSERT_TRUE(WriteRecoveryCopy(path, snap));
    ASSERT_TRUE(RestoreRecoveryCopy(*session, path));
    EXPECT_EQ(DescribeForRecovery(*session, 0).segment, info.segment);
}

TEST_F(RecoverySessionTest, SavesReportToTheHook) {
    int saved = 0;
    // The hook runs once per completed save.
    session->documentSavedHook = [&] { ++saved; };
    host.saveFiles.push_back(dir.file("x.map"));
    ASSERT_TRUE(session->saveAs());
    EXPECT_EQ(saved, 1);
    // A nullopt file choice cancels the dialog: saveAs fails and the hook is not called.
    host.saveFiles.push_back(std::nullopt); // a cancelled dialog is no save
    EXPECT_FALSE(session->saveAs());
    EXPECT_EQ(saved, 1);
}

TEST_F(RecoverySessionTest, OpenMapFileOpensLikeOpenAndReportsFailures) {
    doc().width = 12;
    doc().height = 9;
    doc().grid.at(2, 2).light = 6;
    ASSERT_TRUE(SaveMapFile(dir.file("m.map"), doc().grid, 12, 9));
    doc().grid.zeroCells();
    doc().width = doc().height = 200;
    // Opening a given path goes through no dialog. It takes the width, cells and file name from
    // the file, and asks no question about saving.
    ASSERT_TRUE(session->openMapFile(dir.file("m.map")));
    EXPECT_EQ(doc().width, 12);
    EXPECT_EQ(doc().grid.at(2, 2).light, 6);
    EXPECT_EQ(doc().fileName, dir.file("m.map"));
    EXPECT_EQ(host.saveQuestions, 0);

    // A missing file is reported in one error that names it, and the session keeps the map it
    // already had open.
    EXPECT_FALSE(session->openMapFile(dir.file("missing.map")));
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_NE(host.errors[0].find("missing.map"), std::string::npos);
    EXPECT_EQ(doc().fileName, dir.file("m.map"));
}
