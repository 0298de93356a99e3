// The object set palette inside the session: "qor.set" at the first showing,
// row clicks into the tool state, the file buttons and the Object Tile Set
// tool reached through the mouse dispatch.

#include "core/session/editor_session.h"
#include "core/objects/object_set_file.h"
#include "recording_host.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>

using namespace mapedit;

namespace {

// Test host whose set-file dialogs return whatever path the test stores in setOpen or setSave;
// leaving the optional empty makes the dialog count as cancelled.
struct SetFileHost : test::RecordingHost {
    std::optional<std::string> setOpen, setSave;
    std::optional<std::string> chooseSetFileToOpen() override { return setOpen; }
    std::optional<std::string> chooseSetFileToSave() override { return setSave; }
};

// Two sets with CRLF line endings, [0] with two rows and [1] with one. Saving is compared against
// this text byte for byte, so reading and writing must keep it unchanged, CRLFs and trailing
// spaces included.
const char kQorSet[] = "NEW\r\n[0]\r\n0 0 -1 7 0 0 0 f 0 0 0 \r\n1 0 -1 8 0 0 0 f 0 0 0 \r\n"
                       "[1]\r\n0 0 4 -1 0 0 0 f 0 0 0 \r\n";

class ObjectSetSessionTest : public ::testing::Test {
protected:
    // qor.set must be on disk before formShow, because the first showing is what loads it from the
    // working folder handed to formCreate.
    void SetUp() override {
        // Written in binary so the CRLF pairs reach the file unchanged.
        std::ofstream(dir.file("qor.set"), std::ios::binary) << kQorSet;
        session = std::make_unique<EditorSession>(host);
        session->formCreate(dir.path().string());
        session->formShow();
    }
    MapCell& cell(int x, int y) { return session->doc().grid.at(x, y); }

    test::TempDir dir;
    SetFileHost host;
    std::unique_ptr<EditorSession> session;
};

} // namespace

TEST_F(ObjectSetSessionTest, FirstShowingLoadsQorSetFromTheWorkingFolder) {
    EXPECT_EQ(session->objectSets().count(), 2);
    // Two sets give three rows: the palette keeps an empty last row after the sets.
    EXPECT_EQ(session->objectSets().rowCount(), 3);
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(ObjectSetSessionTest, RowClickSetsTheTargetAndOutlinesObjectCells) {
    session->objectSetGridClick(0);
    EXPECT_EQ(session->tools().drawTarget, DrawTarget::ObjectSet);
    const auto& rects = session->tools().selRects;
    // Both rows of set [0] have -1 in the third field and get outlines, one cell wide each, at x 0
    // and x 1. An empty rectangle in rects[2] ends the list.
    EXPECT_EQ(rects[0].left, 0);
    EXPECT_EQ(rects[0].right, 1);
    EXPECT_EQ(rects[1].left, 1);
    EXPECT_EQ(rects[1].bottom, 1);
    EXPECT_TRUE(rects[2].empty());

    // A set without objects, and the empty last row, clear the outline.
    session->objectSetGridClick(1);
    // Set [1] has a tile in the third field and -1 in the fourth, so nothing is outlined.
    EXPECT_TRUE(session->tools().selRects[0].empty());
    session->objectSetGridClick(0);
    session->objectSetGridClick(2);
    // The empty last row clears the outline but leaves the draw target on ObjectSet.
    EXPECT_TRUE(session->tools().selRects[0].empty());
    EXPECT_EQ(session->tools().drawTarget, DrawTarget::ObjectSet);
}

// The outline list stops at 300 rectangles: the 301st object cell gets no outline, and focusRects
// reports exactly 300.
TEST_F(ObjectSetSessionTest, At301ObjectCellsOnly300AreOutlined) {
    ObjectSet big;
    for (int i = 0; i < 301; ++i) {
        ObjSetCell c;
        c.x = i;
        c.tileImage = -1;
        c.objectNum = i;
        big.push_back(c);
    }
    // Inserting at row 0 pushes the sets from qor.set down, so row 0 now holds the 301-cell set.
    session->objectSets().insertSet(0, big);
    session->objectSetGridClick(0);
    const auto& rects = session->tools().selRects;
    EXPECT_EQ(rects[299].left, 299);
    EXPECT_EQ(session->focusRects(0, 0).size(), 300u);
}

TEST_F(ObjectSetSessionTest, ClickOnTheMapPlacesTheSetCurrentAtThatMoment) {
    session->objectSetGridClick(1);
    session->objectSetGridClick(0); // the last row clicked decides
    // Placing set [0] at (10, 10) writes its two cells at x 10 and x 11. The front objects 8 and 9
    // are one above the 7 and 8 in the set's rows.
    session->mouseDownAtCell(MouseButton::Left, {}, 10, 10);
    EXPECT_EQ(cell(10, 10).frontObject, 8);
    EXPECT_EQ(cell(11, 10).frontObject, 9);
    EXPECT_TRUE(session->doc().modified);

    // A conflict beeps; the dispatch still takes its snapshot and marks the map.
    session->doc().modified = false;
    // At (9, 10) the set's second cell would land on the object already at (10, 10): the host
    // beeps and (9, 10) stays empty. The undo snapshot was still taken at this click, so undo
    // returns to the map after the first placement, not to the empty map.
    session->mouseDownAtCell(MouseButton::Left, {}, 9, 10);
    EXPECT_EQ(host.beeps, 1);
    EXPECT_EQ(cell(9, 10).frontObject, 0);
    EXPECT_TRUE(session->doc().modified);
    session->undo();
    EXPECT_EQ(cell(10, 10).frontObject, 8);

    // Changing the set after the row click changes what is placed.
    session->objectSets().replaceSet(0, ObjectSet{});
    // The tool reads the set when the map is clicked, not when the row was clicked, so an emptied
    // set places nothing.
    session->mouseDownAtCell(MouseButton::Left, {}, 50, 50);
    EXPECT_EQ(cell(50, 50).frontObject, 0);
}

TEST_F(ObjectSetSessionTest, AttribAndEraseModesAndOtherButtonsDoNotPlace) {
    session->objectSetGridClick(0);
    // Attrib mode with the left button and Area mode with the right button place nothing. Only the
    // left button in Area mode places set [0].
    session->setEditMode(EditMode::Attrib);
    session->mouseDownAtCell(MouseButton::Left, {}, 10, 10);
    session->setEditMode(EditMode::Area);
    session->mouseDownAtCell(MouseButton::Right, {}, 10, 10);
    EXPECT_EQ(cell(10, 10).frontObject, 0);
    session->mouseDownAtCell(MouseButton::Left, {}, 10, 10);
    EXPECT_EQ(cell(10, 10).frontObject, 8);
}

TEST_F(ObjectSetSessionTest, LoadAndSaveButtonsGoThroughTheDialogs) {
    host.setSave = dir.file("out.set");
    // Saving what was loaded from qor.set must give back exactly the same bytes.
    ASSERT_TRUE(session->objectSetSaveClick());
    std::ifstream in(dir.file("out.set"), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(text, kQorSet);

    // LF endings and a row with only four fields still load, as one set.
    std::ofstream(dir.file("one.set")) << "NEW\n[0]\n0 0 -1 3\n";
    host.setOpen = dir.file("one.set");
    ASSERT_TRUE(session->objectSetLoadClick());
    EXPECT_EQ(session->objectSets().count(), 1);

    // Cancelled dialogs change nothing.
    host.setOpen.reset();
    // Both dialogs cancelled: the clicks report success and the loaded set stays.
    host.setSave.reset();
    EXPECT_TRUE(session->objectSetLoadClick());
    EXPECT_TRUE(session->objectSetSaveClick());
    EXPECT_EQ(session->objectSets().count(), 1);
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(ObjectSetSessionTest, FailedFilesAreReported) {
    // The folder does not exist, so the write fails. That gives one error and leaves the two sets
    // in memory.
    host.setSave = dir.file("missing/folder/x.set");
    EXPECT_FALSE(session->objectSetSaveClick());
    EXPECT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(session->objectSets().count(), 2);

    // A directory with a .set name cannot be read as a set file.
    std::filesystem::create_directory(dir.file("folder.set"));
    host.setOpen = dir.file("folder.set");
    EXPECT_FALSE(session->objectSetLoadClick());
    EXPECT_EQ(host.errors.size(), 2u);
    EXPECT_EQ(session->objectSets().count(), 2); // a file that cannot be read changes nothing
}

TEST_F(ObjectSetSessionTest, F5InThePaletteRepaintsTheMap) {
    const int before = host.repaints;
    // F5 in the palette asks the host for one map repaint and reports RepaintMap.
    EXPECT_EQ(session->objectSetKeyDown(kSetKeyF5, {}), SetKeyAction::RepaintMap);
    EXPECT_EQ(host.repaints, before + 1);
    session->objectSets().setCurrentRow(2);
    // Insert on the empty last row adds a set, so the count goes from two to three, and only the
    // palette is repainted.
    EXPECT_EQ(session->objectSetKeyDown(kKeyInsert, {}), SetKeyAction::Repaint);
    EXPECT_EQ(session->objectSets().count(), 3);
}
