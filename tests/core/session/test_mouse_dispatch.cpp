/*
 * Drives EditorSession's mouse and key handlers one cell at a time against a recording host. Each
 * test checks the map grid, its single undo snapshot, the modified flag, the status text and the
 * focus drawing the host records. Every test gets a fresh session over an empty temporary folder,
 * so no picture libraries load and the palettes are given ten sets by hand. Whether a press took
 * an undo snapshot is read from a marker written into the snapshot's first cell beforehand. Pixel
 * checks rest on 48 by 32 pixel cells scaled by the view's zoom, which is 0.4 unless a test sets
 * it.
 */
#include "core/session/editor_session.h"
#include "recording_host.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace mapedit;
using test::RecordingHost;

namespace {
const ShiftState kNone{};
// Builds the mouse-button flags a move reports as held; Ctrl, Alt and the rest stay false.
ShiftState held(bool left, bool right = false) { return ShiftState{.left = left, .right = right}; }
} // namespace

class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        session = std::make_unique<EditorSession>(host);
        session->formCreate(dir.path().string());
        session->formShow();
        // No libraries here: give the palettes sets so that clicks select them.
        session->palettes().tileSetCount = 10;
        session->palettes().smallSetCount = 10;
    }
    MapGrid& grid() { return session->doc().grid; }
    bool snapshotEqualsGrid() {
        return std::memcmp(grid().cells(), grid().undoCells(), kGridBytes) == 0;
    }
    // Writes 77 into the first snapshot cell's light. Any snapshot copies the grid over it, so
    // snapshotTaken sees the 77 gone; this relies on grid cell 0 not holding light 77 itself.
    void markUndoDifferent() { grid().undoCells()[0].light = 77; }
    bool snapshotTaken() { return grid().undoCells()[0].light != 77; }
    void click(int col, int row, MouseButton b = MouseButton::Left, ShiftState s = {}) {
        session->mouseDownAtCell(b, s, col, row);
    }

    test::TempDir dir;
    RecordingHost host;
    std::unique_ptr<EditorSession> session;
};

TEST_F(DispatchTest, MouseToCellTruncatesTwoDivisions) {
    // At zoom 0.4, 100 pixels is 250 map pixels; 250/48 gives column 5 and 250/32 gives row 7,
    // with the fractions dropped.
    EXPECT_EQ(session->mouseToCell(100, 100), std::make_pair(5, 7));
    // A drag left of the view: -1 is taken as 65535.
    EXPECT_EQ(session->mouseToCell(-1, 0).first, 3413);
    session->view().zoomRate = 1.0;
    // At zoom 1, 47/48 is still column 0, while 32/32 reaches row 1.
    EXPECT_EQ(session->mouseToCell(47, 32), std::make_pair(0, 1));
}

TEST_F(DispatchTest, AreaMoveShowsSnappedCellAndDrawsCursorThere) {
    session->setEditMode(EditMode::Area);
    // Area mode snaps the cell down to a multiple of four, so (7,5) is shown and outlined as
    // (4,4).
    session->mouseMoveAtCell(kNone, 7, 5);
    EXPECT_EQ(session->statusText(StatusPanel::Coord), "(x:4, y:4)");
    ASSERT_EQ(host.focusDraws.size(), 1u);
    EXPECT_EQ(host.focusDraws[0], std::make_pair(4, 4));
    EXPECT_TRUE(session->tools().focusShown);
    session->mouseMoveAtCell(kNone, 9, 9);
    // erased at the old cell, drawn at the new one
    EXPECT_EQ(host.focusDraws, (std::vector<std::pair<int, int>>{{4, 4}, {4, 4}, {8, 8}}));
    click(9, 9, MouseButton::Right);
    EXPECT_EQ(host.focusDraws.size(), 4u); // the click erases and does not redraw
    EXPECT_FALSE(session->tools().focusShown);
}

TEST_F(DispatchTest, SegmentEditingShowsWholeMapCoordinates) {
    session->doc().segmentEditing = true;
    // The status text adds the segment origin to the cell (3+80, 2+40), while the outline stays at
    // the local cell.
    session->segmentOriginX = 80;
    session->segmentOriginY = 40;
    session->mouseMoveAtCell(kNone, 3, 2);
    EXPECT_EQ(session->statusText(StatusPanel::Coord), "(x:83, y:42)");
    EXPECT_EQ(host.focusDraws.back(), std::make_pair(3, 2));
}

// What they change counts as an edit all the same (the save prompt guards it).
TEST_F(DispatchTest, EraseAndAttribTakeNoSnapshotButSetModified) {
    grid().at(3, 3).frontObject = 5;
    for (EditMode mode : {EditMode::Erase, EditMode::Attrib}) {
        session->setEditMode(mode);
        markUndoDifferent();
        session->doc().modified = false;
        // Both modes change the map in place without copying it into the undo snapshot first, yet
        // both still mark the document modified.
        click(3, 3);
        EXPECT_FALSE(snapshotTaken());
        EXPECT_TRUE(session->doc().modified);
    }
    // Erase cleared the object, and Attrib's left press set the high bit of the back tile.
    EXPECT_EQ(grid().at(3, 3).frontObject, 0);
    EXPECT_NE(grid().at(3, 3).backTile & 0x8000, 0);
}

TEST_F(DispatchTest, AttribMoveShowsNoStatusAndNoCursor) {
    session->mouseMoveAtCell(kNone, 2, 2);
    // The move above, made before switching to Attrib, gives the status text and draw count to
    // compare against.
    const std::string before = session->statusText(StatusPanel::Coord);
    const size_t draws = host.focusDraws.size();
    session->setEditMode(EditMode::Attrib);
    // With only the right button held, an Attrib drag marks the high bit of the front object.
    session->mouseMoveAtCell(held(false, true), 6, 6);
    EXPECT_EQ(session->statusText(StatusPanel::Coord), before);
    EXPECT_EQ(host.focusDraws.size(), draws + 1); // only the erase
    EXPECT_NE(grid().at(6, 6).frontObject & 0x8000, 0);
    session->mouseMoveAtCell(held(true, true), 7, 7); // right wins
    EXPECT_NE(grid().at(7, 7).frontObject & 0x8000, 0);
    EXPECT_EQ(grid().at(7, 7).backTile & 0x8000, 0);
}

// Outside Limit mode, the right button paints nothing in Area, Block or Fill, and takes no
// snapshot.
TEST_F(DispatchTest, RightClickPaintsNothingOutsideLimit) {
    for (EditMode mode : {EditMode::Area, EditMode::Block, EditMode::Fill}) {
        session->setEditMode(mode);
        markUndoDifferent();
        click(8, 8, MouseButton::Right);
        EXPECT_FALSE(snapshotTaken());
    }
    EXPECT_EQ(grid().at(8, 8).backTile, 0);
    EXPECT_FALSE(session->doc().modified);
}

TEST_F(DispatchTest, LimitFillsFrontMarksWithRightAndNothingWithMiddle) {
    // A 6 by 6 map lets the fill be checked right up to its edge.
    host.mapSize = {{"6", "6"}};
    ASSERT_TRUE(session->newMap());
    session->setEditMode(EditMode::Limit);
    markUndoDifferent();
    // The middle press takes a snapshot and sets modified, though it changes no front object.
    click(2, 2, MouseButton::Middle);
    EXPECT_TRUE(snapshotTaken());
    EXPECT_TRUE(session->doc().modified);
    EXPECT_EQ(grid().at(2, 2).frontObject, 0);
    // The right press marks every front object inside the map; (6,0), one past the width, stays 0.
    click(2, 2, MouseButton::Right);
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y) ASSERT_EQ(grid().at(x, y).frontObject, 0x8000) << x << y;
    EXPECT_EQ(grid().at(6, 0).frontObject, 0);
}

TEST_F(DispatchTest, AreaClickSnapsToFourAndSnapshotsFirst) {
    session->setEditMode(EditMode::Area);
    session->mainPalClick(3);
    // (10,9) snaps down to the block at (8,8), which gets set 3.
    click(10, 9);
    EXPECT_EQ(grid().getBackSet(8, 8), 3);
    EXPECT_LE(grid().getBackInSet(8, 8), 4);
    EXPECT_EQ(grid().getBackInSet(6, 6), 5);
    EXPECT_TRUE(session->doc().modified);
    // Ctrl+Z copies back the snapshot taken before the paint.
    session->formKeyDown(kKeyZ, ShiftState{.ctrl = true});
    EXPECT_EQ(grid().at(8, 8).backTile, 0);
}

TEST_F(DispatchTest, CtrlDragRepeatsTheClickWithItsOwnSnapshot) {
    session->setEditMode(EditMode::Area);
    session->mainPalClick(2);
    // Each Ctrl+left move is handled as a click, snapshot included, so one undo removes only the
    // paint at (20,8).
    session->mouseMoveAtCell(ShiftState{.ctrl = true, .left = true}, 8, 8);
    session->mouseMoveAtCell(ShiftState{.ctrl = true, .left = true}, 20, 8);
    EXPECT_EQ(grid().getBackSet(20, 8), 2);
    session->undo();
    EXPECT_EQ(grid().getBackSet(20, 8), 0); // only the last step is undone
    EXPECT_EQ(grid().getBackSet(8, 8), 2);
    session->mouseMoveAtCell(ShiftState{.left = true}, 40, 40); // no Ctrl: nothing
    EXPECT_EQ(grid().at(40, 40).backTile, 0);
}

TEST_F(DispatchTest, BlockDragsPaintWithCtrlAndClearWithAlt) {
    // Tile detail cell 0/1 is picture 1 only when the library has it; without
    // libraries SelectedTile is -1 and Block places nothing.
    session->tileDetailClick(0, 1);
    // Clicking the tile detail also switches the edit mode to Block.
    EXPECT_EQ(session->tools().editMode, EditMode::Block);
    session->mouseMoveAtCell(ShiftState{.ctrl = true, .left = true}, 4, 4);
    EXPECT_EQ(session->tools().curTileImage, -1);
    // Picture 156 with the high bit set. An Alt drag at (5,5) lands on the same two-cell block,
    // clearing the picture but keeping the bit.
    grid().at(4, 4).backTile = 0x8000 | 156;
    session->mouseMoveAtCell(ShiftState{.alt = true, .left = true}, 5, 5);
    EXPECT_EQ(grid().at(4, 4).backTile, 0x8000);
    EXPECT_TRUE(session->doc().modified);
}

TEST_F(DispatchTest, SmallTileAreaOnlyAndCtrlDrag) {
    session->smallPalClick(2);
    EXPECT_EQ(session->tools().drawTarget, DrawTarget::SmallTile);
    session->setEditMode(EditMode::Block);
    // Small tiles are placed only in Area mode, so a Block click leaves the middle tile empty.
    click(5, 5);
    EXPECT_EQ(grid().at(5, 5).middleTile, 0);
    session->setEditMode(EditMode::Area);
    session->mouseMoveAtCell(ShiftState{.ctrl = true, .left = true}, 5, 5);
    // Only a range is checked, since the picture placed within set 2 may vary.
    EXPECT_GE(grid().getMiddleImage(5, 5), 120);
    EXPECT_LE(grid().getMiddleImage(5, 5), 127);
    EXPECT_TRUE(session->doc().modified);
}

TEST_F(DispatchTest, UnnamedTargetDoesNothing) {
    // A click with an unnamed target neither takes a snapshot nor sets modified.
    session->tools().drawTarget = DrawTarget::Unnamed2;
    markUndoDifferent();
    click(4, 4);
    EXPECT_FALSE(snapshotTaken());
    EXPECT_FALSE(session->doc().modified);
}

TEST_F(DispatchTest, LightWithAltBeepsOnCellWithoutLightButStillSnapshots) {
    session->drawTargetItemClicked(DrawTarget::Light);
    markUndoDifferent();
    // Alt on a cell without a light beeps, yet the press still takes a snapshot and sets modified.
    click(4, 4, MouseButton::Left, ShiftState{.alt = true});
    EXPECT_EQ(host.beeps, 1);
    EXPECT_TRUE(snapshotTaken());
    EXPECT_TRUE(session->doc().modified);
    // A plain click opens the light dialog, and the host answers it with the text set here.
    host.lightAnswered = true;
    host.lightText = "260";
    click(4, 4);
    EXPECT_EQ(grid().at(4, 4).light, 4);
}

TEST_F(DispatchTest, UndoTwiceEqualsOnceAndCtrlF11IsUndo) {
    grid().at(1, 1).light = 1;
    grid().saveUndo();
    grid().at(1, 1).light = 2;
    // Z without Ctrl is not undo.
    session->formKeyDown(kKeyZ, kNone); // Z without Ctrl
    EXPECT_EQ(grid().at(1, 1).light, 2);
    session->formKeyDown(kKeyF11, ShiftState{.ctrl = true});
    EXPECT_EQ(grid().at(1, 1).light, 1);
    // A second undo copies the same snapshot back, so the light stays 1 rather than returning to
    // 2.
    session->formKeyDown(kKeyZ, ShiftState{.ctrl = true});
    EXPECT_EQ(grid().at(1, 1).light, 1);
    const int repaints = host.repaints;
    // F5 asks the host for exactly one repaint.
    session->formKeyDown(kKeyF5, kNone);
    EXPECT_EQ(host.repaints, repaints + 1);
}

TEST_F(DispatchTest, DrawTargetItemsAreRadioItemsThatUncheck) {
    session->drawTargetItemClicked(DrawTarget::Object);
    EXPECT_EQ(session->checkedDrawTargetItem(), DrawTarget::Object);
    session->drawTargetItemClicked(DrawTarget::Door);
    EXPECT_EQ(session->checkedDrawTargetItem(), DrawTarget::Door);
    // Clicking the checked item again unchecks it, but Door stays the target.
    session->drawTargetItemClicked(DrawTarget::Door);
    EXPECT_FALSE(session->checkedDrawTargetItem().has_value());
    EXPECT_EQ(session->tools().drawTarget, DrawTarget::Door);
    session->mainPalClick(4); // palettes leave the check marks alone
    EXPECT_EQ(session->tools().drawTarget, DrawTarget::BigTile);
    EXPECT_EQ(session->tools().curTileSet, 4);
    EXPECT_FALSE(session->checkedDrawTargetItem().has_value());
    session->mainPalClick(10); // beyond the sets: only the target changes
    EXPECT_EQ(session->tools().curTileSet, 4);
}

TEST_F(DispatchTest, FocusOutlinesAnObjectSetUpTo300Cells) {
    session->view().zoomRate = 1.0;
    // At zoom 1, cell (2,3) spans 96..144 across and 96..128 down, which is 48 by 32 pixels.
    EXPECT_EQ(session->focusRects(2, 3), (std::vector<PixelRect>{{96, 96, 144, 128}}));
    std::vector<EditorSession::SelectionCell> cells;
    // 301 object cells are laid out 20 to a row as offsets from the hovered cell, with one cell
    // that has no object put first.
    for (int i = 0; i < 301; ++i) cells.push_back({i % 20, i / 20, true});
    cells.insert(cells.begin(), {5, 5, false}); // no object: not outlined
    session->setSelection(&cells);
    session->tools().drawTarget = DrawTarget::ObjectSet;
    auto rects = session->focusRects(2, 3);
    // The cell without an object is skipped, and the outlines stop at 300.
    ASSERT_EQ(rects.size(), 300u);
    EXPECT_EQ(rects[0], (PixelRect{96, 96, 144, 128}));
    // rects[21] is selection cell 21 at offset (1,1), so it sits one cell right of and one cell
    // below (2,3).
    EXPECT_EQ(rects[21], (PixelRect{96 + 48, 96 + 32, 144 + 48, 128 + 32}));
    // Erase mode, and later a cleared selection, each bring back the single outline.
    session->setEditMode(EditMode::Erase);
    EXPECT_EQ(session->focusRects(2, 3).size(), 1u);
    session->setSelection(nullptr);
    session->setEditMode(EditMode::Area);
    EXPECT_EQ(session->focusRects(2, 3).size(), 1u);
}

TEST_F(DispatchTest, FocusRectUsesTruncatedPositionAndRoundedSize) {
    // zoom 0.4: cell 5 starts at 96 (96.0), width 19 (19.2), height 13 (12.8)
    EXPECT_EQ(session->focusRects(5, 7), (std::vector<PixelRect>{{96, 89, 115, 102}}));
}

// The window pans with the middle button only where a middle press does
// nothing: every mode and target against what the dispatch does with it.
TEST_F(DispatchTest, MiddleButtonIsFreeExactlyWhereItDoesNothing) {
    // acts mirrors the dispatch: a middle press does something in Erase and Attrib, and in Limit
    // only with the big tile target.
    const EditMode modes[] = {EditMode::Area, EditMode::Block, EditMode::Fill,
                              EditMode::Limit, EditMode::Attrib, EditMode::Erase};
    const DrawTarget targets[] = {DrawTarget::BigTile, DrawTarget::SmallTile, DrawTarget::Object,
                                  DrawTarget::ObjectSet, DrawTarget::Light, DrawTarget::Door};
    for (EditMode mode : modes)
        for (DrawTarget target : targets) {
            session->setEditMode(mode);
            session->setDrawTarget(target);
            const bool acts = mode == EditMode::Erase || mode == EditMode::Attrib ||
                              (mode == EditMode::Limit && target == DrawTarget::BigTile);
            EXPECT_EQ(session->middleButtonFree(), !acts) << int(mode) << " " << int(target);
        }
    session->setEditMode(EditMode::Erase);
    // While the region tool is selecting, the middle button is free even in Erase.
    session->regionTool().startSelect();
    EXPECT_TRUE(session->middleButtonFree()) << "the region tool answers the left button only";
}
