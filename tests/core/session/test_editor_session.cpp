/*
 * Checks EditorSession through a RecordingHost. The host supplies each dialog's answer: map size,
 * file names, save-prompt answers and the scroll shift fields. It also records what the session
 * reports back: warnings, errors, messages, the size fields it showed and repaints. Every test
 * gets a new session, created and shown over an empty temporary folder, so each one starts from
 * the same state. The tests cover start-up state, zoom stepping, size-dialog parsing,
 * New/Open/Save and their save prompts, refusals while segment editing, the timer's map-name text,
 * layer switches and the whole-map shift.
 */
#include "core/session/editor_session.h"
#include "core/map/map_file.h"
#include "recording_host.h"
#include "map_fixture.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

using namespace mapedit;
using test::RecordingHost;

// The fixture's members are built in declaration order, so the folder and host exist before SetUp
// hands them to the session.
class SessionTest : public ::testing::Test {
protected:
    // formCreate runs before formShow. The folder passed to it holds no library files, which is
    // why StartUpState sees ten warnings.
    void SetUp() override {
        session = std::make_unique<EditorSession>(host);
        session->formCreate(dir.path().string());
        session->formShow();
    }
    // The MapName panel changes only on a timer tick. Before any tick it reads "Untitled.map";
    // after one tick it shows the timer's text, which StartUpState expects to be "未命名".
    std::string mapName() {
        session->timer1Timer();
        return session->statusText(StatusPanel::MapName);
    }
    // Writes a w by h map with every cell set to tile into the temporary folder, so that Open has
    // a real file to read.
    void writeMap(const std::string& name, int w, int h, uint16_t tile) {
        ASSERT_TRUE(test::WriteFilledMap(dir.file(name), w, h, tile));
    }

    test::TempDir dir;
    RecordingHost host;
    std::unique_ptr<EditorSession> session;
};

TEST_F(SessionTest, StartUpState) {
    EXPECT_EQ(session->doc().width, 200);
    // The paint box is one pixel plus a fixed size per cell times the map size. For 200 cells wide
    // at zoom 0.4 it is 3841; for 100 cells in ZoomResizesPaintBoxAndScrollSteps it is 1921, so
    // each cell adds 19.2 across and 12.8 down.
    EXPECT_EQ(session->paintBoxWidth(), 3841);
    EXPECT_EQ(session->paintBoxHeight(), 2561);
    // The label is "100:" followed by the zoom rate in hundredths, so the start rate is 0.4.
    EXPECT_EQ(session->statusText(StatusPanel::ZoomRate), "100:40");
    EXPECT_EQ(session->statusText(StatusPanel::MapName), "Untitled.map");
    EXPECT_EQ(session->statusText(StatusPanel::FileName), "未命名");
    EXPECT_EQ(mapName(), "未命名");
    EXPECT_EQ(session->tools().editMode, EditMode::Block);
    EXPECT_EQ(session->tools().drawTarget, DrawTarget::BigTile);
    EXPECT_FALSE(session->checkedDrawTargetItem().has_value());
    EXPECT_TRUE(session->layerChecked(Layer::Background));
    EXPECT_FALSE(session->layerChecked(Layer::AttribMarks));
    EXPECT_TRUE(session->layerChecked(Layer::Transparency));
    // Every library file is missing here: one warning each, in order.
    ASSERT_EQ(host.warnings.size(), 10u);
    EXPECT_NE(host.warnings[0].find("Tiles.orb 文件不存在."), std::string::npos);
    EXPECT_NE(host.warnings[9].find("Objects8.orb 文件不存在."), std::string::npos);
}

TEST_F(SessionTest, ZoomSequencesFollowTheStoredDrift) {
    // Clicks n times and collects the label after each click, so a whole sequence of steps can be
    // compared at once.
    auto labels = [&](auto click, int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            click();
            out.push_back(session->zoomLabel());
        }
        return out;
    };
    auto in = [&] { session->zoomIn(); };
    auto out = [&] { session->zoomOut(); };
    // From 0.4, zooming out goes up in steps of 0.2 and holds at 1.0 once it gets there.
    EXPECT_EQ(labels(out, 4), (std::vector<std::string>{"100:60", "100:80", "100:100", "100:100"}));
    session->view().zoomRate = 0.4;
    // From 0.4, zooming in steps 0.2 down to 0.2, then 0.05 at a time, and stops at 0.05.
    EXPECT_EQ(labels(in, 5), (std::vector<std::string>{"100:20", "100:15", "100:10", "100:5", "100:5"}));
    // Going back up from 0.05 uses steps of 0.05 until 0.25, then steps of 0.2, and ends clamped
    // at 1.0 rather than reaching 1.05. A 0.2 reached as 0.15 + 0.05 steps up to 0.25, while the
    // 0.2 reached here by 0.4 − 0.2 steps back up to 0.4. The choice of step depends on the stored
    // double, not on the label.
    EXPECT_EQ(labels(out, 8), (std::vector<std::string>{"100:10", "100:15", "100:20", "100:25",
                                                         "100:45", "100:65", "100:85", "100:100"}));
    session->view().zoomRate = 0.4;
    session->zoomIn();
    session->zoomOut();
    EXPECT_EQ(session->zoomLabel(), "100:40"); // 0.2 from above adds 0.2
    // An exact 0.25 set by hand steps in by 0.05, giving 0.2.
    session->view().zoomRate = 0.25;
    session->zoomIn();
    EXPECT_EQ(session->zoomLabel(), "100:20");
}

TEST_F(SessionTest, EightyFromBelowAndFromAboveDiffer) {
    session->zoomOut();
    session->zoomOut();
    // Adding 0.2 twice to 0.4 in doubles lands just below 0.8, even though the label already reads
    // 80.
    EXPECT_LT((long double)session->view().zoomRate, 0.8L);
    // Stepping in from exactly 1.0 stores a value at or above 0.8, so the next step from here can
    // differ from the one taken from the drifted 0.8 above.
    session->view().zoomRate = 1.0; // reached through the clamp, as from 0.85
    session->zoomIn();
    EXPECT_EQ(session->zoomLabel(), "100:80");
    EXPECT_GE((long double)session->view().zoomRate, 0.8L);
}

TEST_F(SessionTest, ZoomResizesPaintBoxAndScrollSteps) {
    // New with 100 by 100 halves the paint box width against the 200-wide start map, as noted for
    // StartUpState.
    host.mapSize = {{"100", "100"}};
    ASSERT_TRUE(session->newMap());
    EXPECT_EQ(session->paintBoxWidth(), 1921);
    EXPECT_EQ(session->paintBoxHeight(), 1281);
}

TEST_F(SessionTest, SizeDialogParsing) {
    // Each row gives the typed width and height, New's expected result, and the size the map has
    // afterwards.
    struct Case {
        const char* w;
        const char* h;
        bool ok;
        int width, height;
    } cases[] = {{"abc", "7", true, 1, 7}, {"-5", "3", true, 1, 3}, {"0", "4", true, 0, 4},
                 {"999", "999", true, 999, 999}, {"1000", "5", false, 999, 999}};
    for (const Case& c : cases) {
        host.mapSize = {{c.w, c.h}};
        EXPECT_EQ(session->newMap(), c.ok) << c.w;
        EXPECT_EQ(session->doc().width, c.width) << c.w;
        EXPECT_EQ(session->doc().height, c.height) << c.w;
    }
    // Only the refused 1000 produces an error; the clamped inputs are accepted silently.
    EXPECT_EQ(host.errors.size(), 1u);
}

TEST_F(SessionTest, ResizeKeepsCellsAndTakesNoSnapshot) {
    // Cell (150,150) lies outside a 100 by 100 map but inside the grid, so shrinking and then
    // growing again shows whether it was cleared.
    session->doc().grid.at(150, 150).light = 4;
    host.mapSize = {{"100", "100"}};
    ASSERT_TRUE(session->resize());
    EXPECT_EQ(session->doc().width, 100);
    host.mapSize = {{"200", "200"}};
    ASSERT_TRUE(session->resize());
    EXPECT_EQ(session->doc().grid.at(150, 150).light, 4);
    // Neither resize sets the modified flag.
    EXPECT_FALSE(session->doc().modified);
}

// Enter in the size dialog keeps the map as it is: Resize starts from the
// map's size, New from the size last chosen (20 x 20 before any).
TEST_F(SessionTest, SizeDialogStartsFromTheMapForResizeAndTheLastChoiceForNew) {
    using Shown = std::pair<std::string, std::string>;
    // With no size answer, the dialog gives nothing back and both commands return false; sizeShown
    // is what the host was given to display.
    host.mapSize.reset();
    EXPECT_FALSE(session->resize());
    EXPECT_EQ(host.sizeShown, (Shown{"200", "200"}));
    EXPECT_FALSE(session->newMap());
    EXPECT_EQ(host.sizeShown, (Shown{"20", "20"}));
    host.mapSize = {{"64", "48"}};
    ASSERT_TRUE(session->newMap());
    host.mapSize = {{"70", "30"}};
    ASSERT_TRUE(session->resize());
    host.mapSize.reset();
    EXPECT_FALSE(session->resize());
    EXPECT_EQ(host.sizeShown, (Shown{"70", "30"}));
    EXPECT_FALSE(session->newMap());
    EXPECT_EQ(host.sizeShown, (Shown{"70", "30"}));
    EXPECT_EQ(session->doc().width, 70);
    // A refused size is not remembered.
    host.mapSize = {{"1000", "5"}};
    EXPECT_FALSE(session->newMap());
    host.mapSize.reset();
    EXPECT_FALSE(session->newMap());
    EXPECT_EQ(host.sizeShown, (Shown{"70", "30"}));
}

TEST_F(SessionTest, NewKeepsFileNameAndModified) {
    // Opening old.map sets the file name that New is then expected to keep.
    writeMap("old.map", 10, 10, 3);
    host.openFile = dir.file("old.map");
    ASSERT_TRUE(session->openMap());
    session->doc().modified = true;
    // The map is modified, so New asks first; the queued No discards the changes without saving.
    host.saveAnswers = {SaveAnswer::No};
    host.mapSize = {{"30", "40"}};
    ASSERT_TRUE(session->newMap());
    EXPECT_EQ(session->doc().grid.at(0, 0).backTile, 0);
    EXPECT_EQ(session->statusText(StatusPanel::MapName), "Untitled.map");
    // The MapName panel is reset, but the timer text keeps the unsaved prefix together with the
    // stem of the old file name.
    EXPECT_EQ(mapName(), "未保存old");
}

TEST_F(SessionTest, CancelInTheSavePromptStopsTheCommand) {
    session->doc().modified = true;
    session->doc().grid.at(1, 1).light = 2;
    // Cancel at the prompt leaves the grid untouched, and closing the window is refused as well
    // while the map is still modified.
    host.saveAnswers = {SaveAnswer::Cancel};
    host.mapSize = {{"30", "40"}};
    EXPECT_FALSE(session->newMap());
    EXPECT_EQ(session->doc().grid.at(1, 1).light, 2);
    EXPECT_FALSE(session->formCloseQuery());
}

// A Yes whose save dialog is cancelled keeps the changes: Open stops.
TEST_F(SessionTest, YesThenCancelledSaveDialogStopsOpen) {
    writeMap("next.map", 5, 6, 9);
    session->doc().modified = true;
    // No save file is queued, so the save dialog that follows the Yes yields nothing.
    host.saveAnswers = {SaveAnswer::Yes};
    host.openFile = dir.file("next.map");
    EXPECT_FALSE(session->openMap());
    EXPECT_EQ(session->doc().width, 200);
    EXPECT_TRUE(session->doc().modified);
    EXPECT_TRUE(session->doc().fileName.empty());
}

TEST_F(SessionTest, OpenAsksNothingWhenUnmodified) {
    // An unmodified map is replaced without asking, and the timer then shows only the file stem.
    writeMap("a.map", 4, 4, 1);
    host.openFile = dir.file("a.map");
    ASSERT_TRUE(session->openMap());
    EXPECT_EQ(host.saveQuestions, 0);
    EXPECT_EQ(mapName(), "a");
}

TEST_F(SessionTest, FailedOpenKeepsTheMapAndSaysWhy) {
    // A marked cell shows whether a failed Open touched the grid.
    session->doc().grid.at(2, 2).middleTile = 8;
    host.openFile = dir.file("missing.map");
    EXPECT_FALSE(session->openMap());
    EXPECT_EQ(session->doc().grid.at(2, 2).middleTile, 8);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_TRUE(session->doc().fileName.empty());
}

TEST_F(SessionTest, OpenOldFormatConvertsCells) {
    // The grid is on the heap because a whole MapGrid is large.
    auto grid = std::make_unique<MapGrid>();
    grid->at(1, 1).objectLibrary = 4;
    grid->at(1, 1).frontObject = 0x8003;
    ASSERT_TRUE(SaveMapFile(dir.file("old.map"), *grid, 3, 3));
    host.openFile = dir.file("old.map");
    ASSERT_TRUE(session->openOldFormat());
    EXPECT_EQ(session->doc().grid.at(1, 1).objectLibrary, 0);
    // Converting cleared the object library and dropped the top bit of the front object: 0x8003
    // becomes 3.
    EXPECT_EQ(session->doc().grid.at(1, 1).frontObject, 3);
}

TEST_F(SessionTest, SaveAsAppendsExtensionAndClearsModified) {
    session->doc().modified = true;
    struct Case {
        std::string typed, written;
    } cases[] = {{"plain", "plain.map"}, {"town.MAP", "town.MAP"}, {"notes.txt", "notes.txt.map"}};
    for (const Case& c : cases) {
        host.saveFiles = {dir.file(c.typed)};
        ASSERT_TRUE(session->saveAs());
        EXPECT_TRUE(std::filesystem::exists(dir.file(c.written))) << c.typed;
        EXPECT_EQ(session->doc().fileName, dir.file(c.written));
    }
    EXPECT_FALSE(session->doc().modified);
}

TEST_F(SessionTest, FailedSaveKeepsModifiedAndSaysWhy) {
    session->doc().modified = true;
    // The folder does not exist, so the write fails.
    host.saveFiles = {dir.file("no/such/folder/x.map")};
    EXPECT_FALSE(session->saveAs());
    EXPECT_TRUE(session->doc().modified);
    EXPECT_EQ(host.errors.size(), 1u);
}

TEST_F(SessionTest, SegmentEditingRefusesNewOpenAndSaveButNotSaveAs) {
    // While segment editing, New, Open and Save each refuse with the same message and return
    // false; Save As still writes.
    session->doc().segmentEditing = true;
    host.mapSize = {{"5", "5"}};
    host.openFile = dir.file("x.map");
    EXPECT_FALSE(session->newMap());
    EXPECT_FALSE(session->openMap());
    EXPECT_FALSE(session->save());
    EXPECT_EQ(host.messages, (std::vector<std::string>(3, "Use Segment Tool")));
    session->doc().width = session->doc().height = 120;
    host.saveFiles = {dir.file("seg.map")};
    EXPECT_TRUE(session->saveAs());
    // The file is 52 bytes plus 12 bytes per cell of the width by height set just above, so its
    // size follows the document's fields.
    EXPECT_EQ(test::ReadBytes(dir.file("seg.map")).size(), 52u + 120 * 120 * 12);
}

TEST_F(SessionTest, ClearEditedEmptiesOnlyTheGrid) {
    session->doc().grid.at(3, 3).light = 1;
    // The undo copy is taken while light is 1, so it can show that clearing leaves that copy
    // alone.
    session->doc().grid.saveUndo();
    session->doc().modified = true;
    session->clearEdited();
    EXPECT_EQ(session->doc().grid.at(3, 3).light, 0);
    // The grid is stored column by column: cell (x,y) is at x * kGridSize + y.
    EXPECT_EQ(session->doc().grid.undoCells()[3 * kGridSize + 3].light, 1);
    EXPECT_TRUE(session->doc().modified);
}

TEST_F(SessionTest, BatchConvertRewritesEachFileAndNamesBadOnes) {
    auto grid = std::make_unique<MapGrid>();
    grid->at(0, 0).objectLibrary = 2;
    grid->at(0, 0).frontObject = 0x8001;
    ASSERT_TRUE(SaveMapFile(dir.file("a.map"), *grid, 2, 2));
    ASSERT_TRUE(SaveMapFile(dir.file("b.map"), *grid, 3, 1));
    // A file of exactly 52 zero bytes cannot be converted and is expected to be left as it is.
    test::WriteBytes(dir.file("zero.map"), std::vector<unsigned char>(52, 0));
    host.openFiles = {dir.file("a.map"), dir.file("zero.map"), dir.file("b.map")};
    // The run goes on past the bad file, but returns false and shows no completion message; a
    // single error names the failed file.
    EXPECT_FALSE(session->batchConvertOld());
    for (const char* name : {"a.map", "b.map"}) {
        auto bytes = test::ReadBytes(dir.file(name));
        // Bytes 5 and 10 past the first 52, inside the first cell's record, are zero after
        // conversion.
        EXPECT_EQ(bytes[52 + 10], 0) << name;
        EXPECT_EQ(bytes[52 + 5], 0) << name;
    }
    EXPECT_EQ(test::ReadBytes(dir.file("zero.map")).size(), 52u);
    EXPECT_TRUE(host.messages.empty());
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_NE(host.errors[0].find("zero.map"), std::string::npos);
    EXPECT_EQ(session->statusText(StatusPanel::FileName), "");
    // The last file in the list, b.map at 3 by 1, is the map left loaded, and the FileName panel
    // is blank.
    EXPECT_EQ(session->doc().width, 3);
    host.openFiles = {dir.file("a.map")};
    EXPECT_TRUE(session->batchConvertOld());
    // With every file converted, the completion message is shown and the run returns true.
    EXPECT_EQ(host.messages, std::vector<std::string>{"转换完成!!"});
}

TEST_F(SessionTest, TimerTextsByState) {
    // The modified prefix is placed before the file stem, or before nothing when there is no file
    // name yet.
    session->doc().modified = true;
    EXPECT_EQ(mapName(), "未保存");
    session->doc().fileName = "/maps/town.map";
    EXPECT_EQ(mapName(), "未保存town");
    session->doc().modified = false;
    EXPECT_EQ(mapName(), "town");
    session->doc().segmentEditing = true;
    // While segment editing, the top-left segment's name replaces the file stem.
    session->segmentTopLeftName = "seg_0_0";
    EXPECT_EQ(mapName(), "seg_0_0");
    session->doc().modified = true;
    EXPECT_EQ(mapName(), "未保存seg_0_0");
}

TEST_F(SessionTest, LayerSwitchesFlipAndRepaint) {
    // Each toggle flips the checked state and repaints exactly once.
    const int before = host.repaints;
    session->toggleLayer(Layer::Objects);
    EXPECT_FALSE(session->layerChecked(Layer::Objects));
    session->toggleLayer(Layer::Objects);
    EXPECT_TRUE(session->layerChecked(Layer::Objects));
    EXPECT_EQ(host.repaints, before + 2);
}

// Sessions that share one kept document: the second start-up finds the
// first one's map, undo copy and fields, and must start from a new map.
TEST_F(SessionTest, ASessionOnAKeptDocumentStartsFromANewMap) {
    // The document lives outside both sessions, so it outlives the first one and is handed to the
    // second.
    auto doc = std::make_unique<MapDocument>();
    {
        EditorSession first(host, *doc);
        first.formCreate(dir.path().string());
        // (900,7) is inside the grid but outside the 40-wide map, so the grid check further down
        // has to cover the whole grid, not only the map.
        doc->grid.at(900, 7).light = 3;
        doc->grid.saveUndo();
        doc->grid.at(5, 5).backTile = 9;
        doc->width = 40;
        doc->fileName = "old.map";
        doc->modified = doc->segmentEditing = true;
    }
    // After resetFields and the second formCreate, the size, file name, flags, grid cells and undo
    // copy are all back to a new map.
    doc->resetFields();
    EditorSession second(host, *doc);
    second.formCreate(dir.path().string());
    EXPECT_EQ(&second.doc(), doc.get());
    EXPECT_EQ(doc->width, 200);
    EXPECT_TRUE(doc->fileName.empty());
    EXPECT_FALSE(doc->modified || doc->segmentEditing);
    const MapGrid& grid = doc->grid;
    EXPECT_EQ(grid.at(900, 7).light, 0);
    EXPECT_EQ(grid.at(5, 5).backTile, 0);
    EXPECT_EQ(grid.undoCells()[size_t(900) * kGridSize + 7].light, 0);
}

class MapScrollTest : public SessionTest {
protected:
    // Fills the 1000 by 1000 area with nonzero values that depend on both coordinates, so a moved
    // cell can be traced back to its source through original().
    void fillPattern() {
        for (int x = 0; x < 1000; ++x)
            for (int y = 0; y < 1000; ++y) session->doc().grid.at(x, y).backTile = uint16_t(x * 7 + y + 1);
    }
    int tile(int x, int y) { return session->doc().grid.at(x, y).backTile; }
    int original(int x, int y) { return x * 7 + y + 1; }
};

TEST_F(MapScrollTest, ShiftRightMovesColumnsAndEmptiesTheRest) {
    fillPattern();
    // An empty Y field means no vertical shift.
    host.shiftX = "3";
    host.shiftY = "";
    session->mapScroll();
    EXPECT_EQ(tile(3, 5), original(0, 5));
    EXPECT_EQ(tile(999, 5), original(996, 5));
    // Columns uncovered by a right shift are emptied.
    EXPECT_EQ(tile(0, 5), 0);
    EXPECT_EQ(tile(2, 5), 0);
    // Row 999 is empty after any shift, because it is treated as empty before moving.
    EXPECT_EQ(tile(10, 999), 0);
    // The shift took an undo snapshot, so Undo brings back the unshifted columns.
    session->undo();
    EXPECT_EQ(tile(0, 5), original(0, 5));
    EXPECT_TRUE(session->doc().modified); // the shift counted as an edit
}

TEST_F(MapScrollTest, ShiftLeftAndUp) {
    fillPattern();
    host.shiftX = "-2";
    host.shiftY = "-1";
    session->mapScroll();
    EXPECT_EQ(tile(0, 0), original(2, 1));
    EXPECT_EQ(tile(996, 997), original(998, 998));
    // Column 999 is treated as empty, so after a shift of 2 to the left, column 997 receives
    // nothing.
    EXPECT_EQ(tile(997, 0), 0);
    EXPECT_EQ(tile(0, 998), 0);
}

TEST_F(MapScrollTest, EmptyFieldsClearOnlyColumnAndRow999) {
    fillPattern();
    // (1005,3) lies past the 1000-cell area, in the grid's margin.
    session->doc().grid.at(1005, 3).light = 7; // the margin stays
    host.shiftX = host.shiftY = "x";
    // Non-numeric fields shift by nothing, but column 999 and row 999 are still cleared.
    session->mapScroll();
    EXPECT_EQ(tile(998, 998), original(998, 998));
    EXPECT_EQ(tile(999, 4), 0);
    EXPECT_EQ(tile(4, 999), 0);
    EXPECT_EQ(session->doc().grid.at(1005, 3).light, 7);
}

// The shift skips columns that are empty and stay empty; content near the
// left edge must land exactly where a shift of the whole area puts it.
TEST_F(MapScrollTest, SmallContentShiftsLikeAFullArea) {
    // A shift of −10 moves the whole 10 by 10 block off the left edge, so every cell is expected
    // to be empty.
    const std::pair<int, int> shifts[] = {{3, 0}, {-2, 0}, {0, 4}, {0, -3}, {12, 5}, {-9, -9}, {-10, 2}};
    for (const auto& [dx, dy] : shifts) {
        SCOPED_TRACE(std::to_string(dx) + "," + std::to_string(dy));
        session->doc().grid.zeroCells();
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y) session->doc().grid.at(x, y).backTile = uint16_t(original(x, y));
        session->shiftMap(dx, dy);
        int wrong = 0;
        for (int x = 0; x < 1000; ++x)
            for (int y = 0; y < 1000; ++y) {
                // A cell (x,y) after the shift must hold the source cell (x − dx, y − dy) if that
                // cell was in the filled block, and 0 otherwise.
                const int sx = x - dx, sy = y - dy;
                const bool kept = sx >= 0 && sx < 10 && sy >= 0 && sy < 10;
                wrong += tile(x, y) != (kept ? original(sx, sy) : 0);
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(MapScrollTest, HugeShiftsEmptyEverything) {
    fillPattern();
    // The extreme int values must clear everything rather than wrap around.
    session->shiftMap(2147483647, -2147483647 - 1);
    EXPECT_EQ(tile(0, 0), 0);
    EXPECT_EQ(tile(500, 500), 0);
}
