// Recovery copies and the session: what a copy records, and restoring one.

#include "core/map/map_file.h"
#include "core/session/recovery_session.h"
#include "segment_test_host.h"

#include <filesystem>

using namespace mapedit;

namespace {

using RecoverySessionTest = test::SegmentSessionTest;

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
    doc().width = 30;
    doc().height = 20;
    doc().grid.at(3, 4).light = 1;
    ASSERT_TRUE(SaveMapFile(mapPath, doc().grid, 30, 20));
    doc().fileName = mapPath;
    doc().grid.at(3, 4).light = 2;
    doc().grid.at(29, 19).middleTile = 5;
    doc().modified = true;
    const auto savedBytes = test::ReadBytes(mapPath);
    const std::string copy = takeCopy(*session, dir.file("c.mrec"));

    // A new run of the editor.
    session = std::make_unique<EditorSession>(host);
    session->formCreate(dir.path().string());
    session->formShow();
    ASSERT_TRUE(RestoreRecoveryCopy(*session, copy));
    EXPECT_EQ(doc().width, 30);
    EXPECT_EQ(doc().height, 20);
    EXPECT_EQ(doc().grid.at(3, 4).light, 2);
    EXPECT_EQ(doc().grid.at(29, 19).middleTile, 5);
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
    doc().grid.zeroCells();
    doc().modified = false;
    ASSERT_TRUE(RestoreRecoveryCopy(*session, copy));
    EXPECT_EQ(doc().fileName, "");
    EXPECT_EQ(doc().grid.at(0, 0).light, 3);
    EXPECT_EQ(mapName(), kUnsavedText);
}

TEST_F(RecoverySessionTest, SegmentWindowComesBackEditableAtItsPlace) {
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
    EXPECT_EQ(doc().width, 120);
    EXPECT_EQ(doc().grid.at(45, 5).light, 7);
    EXPECT_EQ(session->segmentOriginX, 80);
    EXPECT_EQ(session->segmentOriginY, 40);
    EXPECT_EQ(project().windowNames[0][0], SegmentName("B", 2, 1));
    EXPECT_EQ(project().edIdent, "B"); // the project window's fields follow
    EXPECT_EQ(project().edCol, "5");
    EXPECT_EQ(project().edRow, "4");
    EXPECT_EQ(mapName(), std::string(kUnsavedText) + SegmentName("B", 2, 1));
    // Nothing was written into the segment files.
    EXPECT_FALSE(std::filesystem::exists(dir.file(SegmentName("B", 2, 1) + ".sem")));
    // Saving the window writes it back where it came from.
    ASSERT_TRUE(SaveSegments(*session));
    EXPECT_TRUE(std::filesystem::exists(dir.file(SegmentName("B", 3, 1) + ".sem")));
}

TEST_F(RecoverySessionTest, DamagedCopyLeavesTheSessionAlone) {
    test::WriteBytes(dir.file("bad.mrec"), {1, 2, 3});
    doc().grid.at(1, 1).light = 4;
    const FileResult r = RestoreRecoveryCopy(*session, dir.file("bad.mrec"));
    EXPECT_FALSE(r);
    EXPECT_EQ(doc().grid.at(1, 1).light, 4);
    EXPECT_FALSE(doc().modified);
}

TEST_F(RecoverySessionTest, SavesReportToTheHook) {
    int saved = 0;
    session->documentSavedHook = [&] { ++saved; };
    host.saveFiles.push_back(dir.file("x.map"));
    ASSERT_TRUE(session->saveAs());
    EXPECT_EQ(saved, 1);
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
    ASSERT_TRUE(session->openMapFile(dir.file("m.map")));
    EXPECT_EQ(doc().width, 12);
    EXPECT_EQ(doc().grid.at(2, 2).light, 6);
    EXPECT_EQ(doc().fileName, dir.file("m.map"));
    EXPECT_EQ(host.saveQuestions, 0);

    EXPECT_FALSE(session->openMapFile(dir.file("missing.map")));
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_NE(host.errors[0].find("missing.map"), std::string::npos);
    EXPECT_EQ(doc().fileName, dir.file("m.map"));
}

// A segment window's copy goes through the checks of a project opened by
// hand: one whose folder or identifier would lead its saves elsewhere, or
// whose window is not in its project, gives its cells back as an ordinary
// map, and nothing is written anywhere.
TEST_F(RecoverySessionTest, SegmentCopyWithAnUnsafeProjectOpensAsAnOrdinaryMap) {
    struct Case {
        const char* name;
        std::string folder, ident;
        std::string why;
        int32_t cols = 3, rows = 3, left = 0, top = 0;
    };
    const std::string here = dir.path().string() + "/";
    const std::string outside = kWindowOutsideProjectText;
    const Case cases[] = {
        {"identifier leaving the folder", here, "../x", kBadIdentText + std::string("../x")},
        {"identifier with a separator", here, "a/b", kBadIdentText + std::string("a/b")},
        {"identifier with a NUL byte", here, std::string("a\0b", 3), kBadIdentText + std::string("a\0b", 3)},
        {"relative folder", "proj/", "A", kBadProjectFolderText + std::string("proj/")},
        {"no folder", "", "A", kBadProjectFolderText},
        {"folder with a NUL byte", std::string("/tmp\0/x/", 8), "A",
         kBadProjectFolderText + std::string("/tmp\0/x/", 8)},
        {"window right of the project", here, "A", outside + "column 5, row 0 of 5 x 4 segments", 5, 4, 5, 0},
        {"window above the project", here, "A", outside + "column 0, row -1 of 5 x 4 segments", 5, 4, 0, -1},
        {"project without segments", here, "A", outside + "column 0, row 0 of 0 x 4 segments", 0, 4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session = std::make_unique<EditorSession>(host);
        session->formCreate(dir.path().string());
        session->formShow();
        host.errors.clear();
        RecoveryInfo info;
        info.kind = RecoveryKind::SegmentWindow;
        info.width = info.height = kSegmentWindowCells;
        info.segment = {c.folder, c.ident, c.cols, c.rows, c.left, c.top, {}};
        MapGrid cells;
        cells.at(7, 8).light = 5;
        RecoverySnapshot snap;
        snap.take(cells, info);
        ASSERT_TRUE(WriteRecoveryCopy(dir.file("s.mrec"), snap));
        ASSERT_TRUE(RestoreRecoveryCopy(*session, dir.file("s.mrec")));
        EXPECT_EQ(host.errors, std::vector<std::string>{kRestoredAsMapText + c.why});
        EXPECT_FALSE(doc().segmentEditing);
        EXPECT_TRUE(doc().modified);
        EXPECT_EQ(doc().grid.at(7, 8).light, 5);
        EXPECT_TRUE(project().projectDir.empty());
        EXPECT_FALSE(project().btnSaveSegsClick());
        EXPECT_TRUE(doc().modified);
    }
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
        EXPECT_NE(e.path().extension(), ".sem") << e.path();
}

TEST_F(RecoverySessionTest, SegmentCopyIdentifierIsTrimmedAsWhenOpenedByHand) {
    RecoveryInfo info;
    info.kind = RecoveryKind::SegmentWindow;
    info.width = info.height = kSegmentWindowCells;
    info.segment = {dir.path().string(), "  B ", 2, 2, 0, 0, {}}; // no separator at the end
    RecoverySnapshot snap;
    snap.take(doc().grid, info);
    ASSERT_TRUE(WriteRecoveryCopy(dir.file("s.mrec"), snap));
    ASSERT_TRUE(RestoreRecoveryCopy(*session, dir.file("s.mrec")));
    EXPECT_TRUE(host.errors.empty());
    EXPECT_TRUE(doc().segmentEditing);
    EXPECT_EQ(project().projectDir, dir.path().string() + "/");
    EXPECT_EQ(project().windowNames[1][1], "B101101");
    ASSERT_TRUE(SaveSegments(*session));
    EXPECT_TRUE(std::filesystem::exists(dir.file("B101101.sem")));
}
