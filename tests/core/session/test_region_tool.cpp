// The window's Select mode and paste stamp as mouse steps on cells: drags
// with and without Shift and Ctrl, clicks inside, outside and beyond the map,
// double clicks, Esc, the paste preview and stamping; then random sequences
// of those steps checked after each against a plain model of the selection.
//
// MAPEDIT_TOOL_SEQUENCES=N runs N random sequences, MAPEDIT_TOOL_SEED=S
// starts at seed S; a failure prints its seed and steps.

#include "core/session/editor_session.h"
#include "recording_host.h"
#include "regions/cell_text.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace mapedit;
using test::CellOf;
using test::Fields;

namespace {

// Fixture giving each test a fresh temporary folder, a recording host and a session on a new 20 x
// 16 map in Select mode. The members are built in declaration order, so dir and host must stay
// above s, which is constructed from host.
class ToolSession : public ::testing::Test {
public:
    ToolSession() {
        s.formCreate(dir.path().string());
        s.formShow();
        // This is the size newMap uses; tests that call newMap again set it again first.
        host.mapSize = {{"20", "16"}};
        EXPECT_TRUE(s.newMap());
        // A tree picture at (6, 6) and (9, 3) on plain ground everywhere.
        for (int x = 0; x < 20; ++x)
            for (int y = 0; y < 16; ++y) s.doc().grid.at(x, y) = CellOf("0 3 0 0 0 0 0 0 0");
        // Only these two cells hold middle tile 7, so a double click on either selects exactly 2
        // cells.
        s.doc().grid.at(6, 6).middleTile = 7;
        s.doc().grid.at(9, 3).middleTile = 7;
        // With Middle alone a drag covers exactly its cells: (2, 2) to (5, 4) is 4 columns by 3
        // rows, 12 cells.
        s.regions().setLayers(LayerSet::of(RegionLayer::Middle)); // no big-tile rounding unless asked
        tool().startSelect();
    }
    RegionTool& tool() { return s.regionTool(); }
    const CellSelection& selection() const { return s.regions().selection(); }
    // Shift and Ctrl go to press and move only, since release takes no modifiers. There is a
    // single move, so the drag box jumps straight to the end cell.
    void drag(int c0, int r0, int c1, int r1, ShiftState shift = {}) {
        tool().press(MouseButton::Left, shift, c0, r0);
        tool().move(shift, c1, r1);
        tool().release(c1, r1);
    }
    // Press and release on the same cell with no move between them, which the tool treats as a
    // click and not a drag.
    void click(int c, int r, ShiftState shift = {}) {
        tool().press(MouseButton::Left, shift, c, r);
        tool().release(c, r);
    }

    test::TempDir dir;
    test::RecordingHost host;
    EditorSession s{host};
};

// ShiftState's first field is Shift and its second Ctrl, as the random test builds it from
// st.shift and st.ctrl.
ShiftState Shift() { return ShiftState{true, false}; }
ShiftState Ctrl() { return ShiftState{false, true}; }

// Boxes are half-open, so the 12 cells have bounds right 6 and bottom 5. The Shift drag adds 2 x 2
// = 4 cells for 16. The Ctrl column crosses rows 2 to 4 of the first rectangle and removes 3 cells
// for 13.
TEST_F(ToolSession, DragsSelectAddAndRemoveRectangles) {
    drag(2, 2, 5, 4);
    EXPECT_EQ(selection().count(), 12u);
    EXPECT_EQ(selection().bounds(), (CellBox{2, 2, 6, 5}));
    // Dragged from bottom right to top left, with Shift: added.
    drag(11, 9, 10, 8, Shift());
    EXPECT_EQ(selection().count(), 16u);
    // Ctrl takes a column out of the first rectangle.
    drag(3, 0, 3, 15, Ctrl());
    EXPECT_EQ(selection().count(), 13u);
    EXPECT_FALSE(selection().contains(3, 3));
    // A plain drag starts again.
    drag(0, 0, 1, 1);
    EXPECT_EQ(selection().count(), 4u);
}

// Pressing at (3, 3) and moving to (4, 6) gives {3, 3, 5, 7}. Moving to (40, -5) clips top to 0
// and right to the map width 20, while bottom stays row 3 + 1 = 4.
TEST_F(ToolSession, DragBoxFollowsTheMouseAndTheBigTileRule) {
    EXPECT_FALSE(tool().dragBox());
    tool().press(MouseButton::Left, {}, 3, 3);
    tool().move({}, 4, 6);
    EXPECT_EQ(*tool().dragBox(), (CellBox{3, 3, 5, 7}));
    // Beyond the map's edges: clipped.
    tool().move({}, 40, -5);
    EXPECT_EQ(*tool().dragBox(), (CellBox{3, 0, 20, 4}));
    tool().release(40, -5);
    EXPECT_FALSE(tool().dragBox());
    EXPECT_EQ(selection().bounds(), (CellBox{3, 0, 20, 4}));
    // With background chosen the box holds whole big tiles.
    s.regions().setLayers(LayerSet::all());
    tool().press(MouseButton::Left, {}, 3, 3);
    tool().move({}, 4, 4);
    EXPECT_EQ(*tool().dragBox(), (CellBox{2, 2, 6, 6}));
}

// One row of the click table: the test name, the clicked cell, the modifiers and the expected
// count.
struct ClickCase {
    const char* name;
    int col, row;
    ShiftState shift;
    size_t count; // selected cells afterwards, starting from (2, 2)..(5, 4)
};

class ClickTable : public ToolSession, public ::testing::WithParamInterface<ClickCase> {};

// Every case starts from the 12-cell rectangle. A click inside keeps it, and a plain click
// elsewhere, on or off the map, clears it. Shift adds the one cell for 13, Ctrl removes (3, 3) for
// 11, and Shift off the map leaves all 12.
TEST_P(ClickTable, ClickOnOneCell) {
    const ClickCase& c = GetParam();
    drag(2, 2, 5, 4);
    click(c.col, c.row, c.shift);
    EXPECT_EQ(selection().count(), c.count);
}

// Each case's name becomes the test's suffix, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(Clicks, ClickTable,
                         ::testing::Values(ClickCase{"InsideKeeps", 3, 3, {}, 12},
                                           ClickCase{"OutsideClears", 8, 8, {}, 0},
                                           ClickCase{"BeyondTheMapClears", 30, 3, {}, 0},
                                           ClickCase{"LeftOfTheMapClears", -2, 3, {}, 0},
                                           ClickCase{"ShiftAddsTheCell", 8, 8, Shift(), 13},
                                           ClickCase{"CtrlRemovesTheCell", 3, 3, Ctrl(), 11},
                                           ClickCase{"ShiftBeyondTheMapAddsNothing", 30, 3, Shift(), 12}),
                         [](const auto& info) { return std::string(info.param.name); });

// A right-button press, move and release leave the 12 cells as they were.
TEST_F(ToolSession, OnlyTheLeftButtonSelects) {
    drag(2, 2, 5, 4);
    tool().press(MouseButton::Right, {}, 8, 8);
    tool().move({}, 9, 9);
    tool().release(9, 9);
    EXPECT_EQ(selection().count(), 12u);
}

// A double click selects every cell whose middle tile equals the clicked one. Tile 7 gives (6, 6)
// and (9, 3), and with Shift the 318 ground cells of tile 3 join them, for 20 x 16.
TEST_F(ToolSession, DoubleClickSelectsTheSamePicture) {
    tool().doubleClick(MouseButton::Left, {}, 6, 6);
    EXPECT_EQ(selection().count(), 2u);
    EXPECT_TRUE(selection().contains(9, 3));
    // With Shift the ground's cells join them: every cell of the map.
    tool().doubleClick(MouseButton::Left, Shift(), 0, 0);
    EXPECT_EQ(selection().count(), 20u * 16u);
    // Nothing chosen is filled there: a beep, nothing changed.
    s.doc().grid.at(1, 1).middleTile = 0;
    tool().doubleClick(MouseButton::Left, {}, 1, 1);
    EXPECT_EQ(host.beeps, 1);
    EXPECT_EQ(selection().count(), 20u * 16u);
}

// escape reports whether it did anything. The first call empties the selection, and the second
// finds nothing and returns false.
TEST_F(ToolSession, EscapeEmptiesTheSelectionOrEndsThePaste) {
    drag(2, 2, 5, 4);
    EXPECT_TRUE(tool().escape());
    EXPECT_TRUE(selection().empty());
    EXPECT_FALSE(tool().escape()); // nothing left to do
    EXPECT_EQ(tool().mode(), RegionToolMode::Select);
}

// With no clipboard, startPaste fails and the tool stays in Select mode.
TEST_F(ToolSession, PasteNeedsAClipboard) {
    EXPECT_EQ(tool().startPaste(), RegionResult::EmptyClipboard);
    EXPECT_EQ(tool().mode(), RegionToolMode::Select);
}

// The 2 x 2 copy from (6, 6) holds the tree in its top left cell. The stamp at (2, 1) therefore
// puts 7 at (2, 1) and the ground's 3 from (7, 7) at (3, 2). The tool stays in Paste mode until
// Esc.
TEST_F(ToolSession, PastePreviewFollowsTheMouseAndClicksStamp) {
    drag(6, 6, 7, 7);
    ASSERT_EQ(s.regions().copy(), RegionResult::Done);
    ASSERT_EQ(tool().startPaste(), RegionResult::Done);
    EXPECT_EQ(tool().mode(), RegionToolMode::Paste);
    EXPECT_FALSE(tool().previewBox()); // not over the map yet
    tool().move({}, 12, 10);
    EXPECT_EQ(*tool().previewBox(), (CellBox{12, 10, 14, 12}));
    tool().press(MouseButton::Left, {}, 12, 10);
    tool().release(12, 10);
    tool().move({}, 2, 1);
    tool().press(MouseButton::Left, {}, 2, 1);
    tool().release(2, 1);
    EXPECT_EQ(s.doc().grid.at(12, 10).middleTile, 7);
    EXPECT_EQ(s.doc().grid.at(2, 1).middleTile, 7);
    EXPECT_EQ(s.doc().grid.at(3, 2).middleTile, 3);
    EXPECT_EQ(tool().mode(), RegionToolMode::Paste); // a stamp
    // Esc goes back to Select mode, without a preview.
    EXPECT_TRUE(tool().escape());
    EXPECT_EQ(tool().mode(), RegionToolMode::Select);
    EXPECT_FALSE(tool().previewBox());
}

// Over (7, 5) the preview's top left cell rounds down to even, (6, 4), so a big tile lands on
// big-tile boundaries.
TEST_F(ToolSession, PastePreviewKeepsTheBigTileParity) {
    s.regions().setLayers(LayerSet::all());
    drag(2, 2, 3, 3); // one big tile
    ASSERT_EQ(s.regions().copy(), RegionResult::Done);
    ASSERT_EQ(tool().startPaste(), RegionResult::Done);
    tool().move({}, 7, 5);
    EXPECT_EQ(*tool().previewBox(), (CellBox{6, 4, 8, 6}));
}

// Only the objects layer is copied, so the empty neighbour (7, 6) carries front object 0. The loop
// runs skip = true first, while (11, 2) still holds 9. The later false run overwrites it with 0,
// which is why the order matters.
TEST_F(ToolSession, SkipEmptyLeavesTheGround) {
    // A cell with a tree only in the objects layer, copied with its empty
    // neighbour.
    s.regions().setLayers(LayerSet::of(RegionLayer::Objects));
    s.doc().grid.at(6, 6).frontObject = 5;
    drag(6, 6, 7, 6);
    ASSERT_EQ(s.regions().copy(), RegionResult::Done);
    s.doc().grid.at(11, 2).frontObject = 9;
    ASSERT_EQ(tool().startPaste(), RegionResult::Done);
    for (const bool skip : {true, false}) {
        tool().setSkipEmpty(skip);
        tool().press(MouseButton::Left, {}, 10, 2);
        tool().release(10, 2);
        EXPECT_EQ(s.doc().grid.at(10, 2).frontObject, 5);
        EXPECT_EQ(s.doc().grid.at(11, 2).frontObject, skip ? 9 : 0);
    }
}

// In Select mode the focus is one cell. Area mode uses the object set's two rectangles and takes
// the tool out of action, but the 12-cell selection survives. A tile detail click also ends the
// tool.
TEST_F(ToolSession, AnotherModeEndsTheToolAndItsCursorRule) {
    drag(2, 2, 5, 4);
    // An object set of two cells: its outline is the cursor of the
    // specified modes, one cell is Select mode's.
    s.drawTargetItemClicked(DrawTarget::ObjectSet);
    s.tools().selRects[0] = CellRect{0, 0, 1, 1};
    s.tools().selRects[1] = CellRect{1, 0, 2, 1};
    EXPECT_EQ(s.focusRects(3, 3).size(), 1u);
    s.setEditMode(EditMode::Area);
    EXPECT_FALSE(tool().active());
    EXPECT_EQ(s.focusRects(3, 3).size(), 2u);
    EXPECT_EQ(selection().count(), 12u); // the selection stays
    tool().startSelect();
    s.tileDetailClick(0, 0);
    EXPECT_FALSE(tool().active());
}

// The first move draws the focus at (4, 5). The second move draws (4, 5) again before drawing (6,
// 5).
TEST_F(ToolSession, MovesShowTheCellAndTheCursor) {
    host.focusDraws.clear();
    tool().move({}, 4, 5);
    EXPECT_EQ(host.status[int(StatusPanel::Coord)], "(x:4, y:5)");
    tool().move({}, 6, 5);
    EXPECT_EQ(host.focusDraws, (std::vector<std::pair<int, int>>{{4, 5}, {4, 5}, {6, 5}}));
}

// cellAt divides by the cell size and rounds down, not toward zero. So -1 gives -1, -25 / 24 gives
// -2 and 100000 / 16 gives 6250, even far outside the paint box.
TEST_F(ToolSession, CellAtCoversPixelsOutsideThePaintBox) {
    s.view().zoomRate = 0.5; // cells of 24 x 16 pixels
    EXPECT_EQ(tool().cellAt(0, 0), (std::pair{0, 0}));
    EXPECT_EQ(tool().cellAt(23, 15), (std::pair{0, 0}));
    EXPECT_EQ(tool().cellAt(24, 16), (std::pair{1, 1}));
    EXPECT_EQ(tool().cellAt(-1, -1), (std::pair{-1, -1}));
    EXPECT_EQ(tool().cellAt(-25, 100000), (std::pair{-2, 6250}));
}

// A new map during a drag cancels it. The later release selects nothing and leaves no drag box.
TEST_F(ToolSession, ALoadedMapEndsADrag) {
    tool().press(MouseButton::Left, {}, 2, 2);
    tool().move({}, 5, 5);
    host.mapSize = {{"20", "16"}};
    ASSERT_TRUE(s.newMap());
    tool().release(5, 5);
    EXPECT_TRUE(selection().empty());
    EXPECT_FALSE(tool().dragBox());
}

// --- Random sequences -------------------------------------------------------

struct Step {
    // The enum order must match the names array in text(), which indexes it by kind.
    enum Kind { Drag, Click, Double, Escape, Copy, Paste, Stop, Select, Layers } kind;
    int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    bool shift = false, ctrl = false;
    std::string text() const {
        std::ostringstream out;
        const char* names[] = {"drag", "click", "double", "escape", "copy", "paste", "stop", "select", "layers"};
        out << names[kind] << ' ' << c0 << ' ' << r0 << ' ' << c1 << ' ' << r1 << (shift ? " shift" : "")
            << (ctrl ? " ctrl" : "");
        return out.str();
    }
};

using CellSet = std::set<std::pair<int, int>>;

// Builds the expected cells of a drag between two corners in either order. The corners become a
// half-open box, and with big tiles left and top round down and right and bottom up to even
// numbers. The result is clipped to the w x h map, so 3 to 4 becomes 2 to 6, as in the drag box
// test.
CellSet Rect(int x0, int y0, int x1, int y1, bool big, int w, int h) {
    int left = std::min(x0, x1), top = std::min(y0, y1), right = std::max(x0, x1) + 1, bottom = std::max(y0, y1) + 1;
    if (big) {
        left = int(EvenFloor(left));
        top = int(EvenFloor(top));
        right = int(-EvenFloor(-right));
        bottom = int(-EvenFloor(-bottom));
    }
    CellSet cells;
    for (int x = std::max(left, 0); x < std::min(right, w); ++x)
        for (int y = std::max(top, 0); y < std::min(bottom, h); ++y) cells.insert({x, y});
    return cells;
}

TEST_F(ToolSession, RandomSequencesKeepTheSelectionModel) {
    // The default is 300 sequences from seed 1. A non-numeric value makes atoi return 0, which
    // runs no sequences.
    const int sequences = std::getenv("MAPEDIT_TOOL_SEQUENCES") ? std::atoi(std::getenv("MAPEDIT_TOOL_SEQUENCES")) : 300;
    const unsigned first = std::getenv("MAPEDIT_TOOL_SEED") ? unsigned(std::atoi(std::getenv("MAPEDIT_TOOL_SEED"))) : 1;
    const int w = 20, h = 16;
    // Each seed builds its own generator, so a failing seed printed below replays exactly on its
    // own.
    for (unsigned seed = first; seed < first + unsigned(sequences); ++seed) {
        std::mt19937 random(seed);
        // Both bounds are inclusive.
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
        // Selection, layers and mode are reset for each sequence, but the clipboard is not. clip
        // therefore starts from whatever an earlier sequence left.
        s.regions().selectNone();
        s.regions().setLayers(LayerSet::of(RegionLayer::Middle));
        tool().startSelect();
        CellSet model;
        bool big = false;
        bool clip = !s.regions().clipboard().empty();
        // mode is the mode the tool must report, and beforePaste the mode Escape returns to from
        // Paste.
        RegionToolMode mode = RegionToolMode::Select, beforePaste = RegionToolMode::Select;
        std::vector<std::string> log;
        for (int i = 0; i < 40; ++i) {
            // The initializers of a braced list run left to right, so one seed always gives the
            // same steps. Coordinates reach 3 cells past every edge. Shift comes 1 time in 4 and
            // Ctrl 1 in 5.
            Step st{Step::Kind(pick(0, 8)), pick(-3, 23), pick(-3, 19), pick(-3, 23), pick(-3, 19),
                    pick(0, 3) == 0, pick(0, 4) == 0};
            log.push_back(st.text());
            const ShiftState shift{st.shift, st.ctrl};
            // Taken before the step runs. With mode Off, neither branch below applies and a drag
            // changes nothing.
            const bool selecting = mode == RegionToolMode::Select;
            switch (st.kind) {
            case Step::Drag:
                tool().press(MouseButton::Left, shift, st.c0, st.r0);
                tool().move(shift, st.c1, st.r1);
                tool().release(st.c1, st.r1);
                // In Paste mode a drag stamps at the press cell, and the selection becomes the
                // pasted cells. Each clipboard cell moves by the paste origin minus the box's top
                // left, and cells off the map are dropped.
                if (mode == RegionToolMode::Paste) {
                    model.clear();
                    const CellBox& b = s.regions().clipboard().box;
                    const PastePoint at = s.regions().pasteOrigin(st.c0, st.r0);
                    s.regions().clipboard().forEachCell([&](int x, int y, const MapCell&) {
                        const int tx = int(at.x) + x - b.left, ty = int(at.y) + y - b.top;
                        if (tx >= 0 && tx < w && ty >= 0 && ty < h) model.insert({tx, ty});
                    });
                } else if (selecting) {
                    // The model of Select mode. Ctrl removes the rectangle, Shift adds it and a
                    // moved plain drag replaces the selection. An unmoved plain press outside the
                    // selection clears it, and one inside keeps it.
                    const bool moved = st.c0 != st.c1 || st.r0 != st.r1;
                    const CellSet rect = Rect(st.c0, st.r0, st.c1, st.r1, big, w, h);
                    const bool inSel = model.count({st.c0, st.r0}) > 0;
                    if (st.ctrl) {
                        for (const auto& c : rect) model.erase(c);
                    } else if (st.shift) {
                        model.insert(rect.begin(), rect.end());
                    } else if (moved) {
                        model = rect;
                    } else if (!inSel) {
                        model.clear();
                    }
                }
                break;
            case Step::Click:
                // The right button never selects, so the model stays unchanged.
                tool().press(MouseButton::Right, shift, st.c0, st.r0);
                tool().release(st.c0, st.r0);
                break;
            case Step::Double:
                if (mode != RegionToolMode::Select) break; // a stamp is covered by Drag
                tool().doubleClick(MouseButton::Left, shift, st.c0, st.r0);
                // A double click off the map changes nothing. On the map it selects, after a clear
                // unless Shift is held, every cell sharing the clicked middle tile.
                if (st.c0 >= 0 && st.c0 < w && st.r0 >= 0 && st.r0 < h) {
                    if (!st.shift) model.clear();
                    const int value = s.doc().grid.at(st.c0, st.r0).middleTile;
                    for (int x = 0; x < w; ++x)
                        for (int y = 0; y < h; ++y)
                            if (s.doc().grid.at(x, y).middleTile == value) model.insert({x, y});
                }
                break;
            case Step::Escape:
                tool().escape();
                // Escape in Paste mode keeps the selection and restores the earlier mode. In any
                // other mode it empties the selection.
                if (mode == RegionToolMode::Paste)
                    mode = beforePaste;
                else
                    model.clear();
                break;
            case Step::Copy:
                if (s.regions().copy() == RegionResult::Done) clip = true;
                break;
            case Step::Paste:
                if (tool().startPaste() == RegionResult::Done) {
                    EXPECT_TRUE(clip);
                    // beforePaste is kept when already pasting, so Escape returns to the mode
                    // before the first paste.
                    if (mode != RegionToolMode::Paste) beforePaste = mode;
                    mode = RegionToolMode::Paste;
                }
                break;
            case Step::Stop:
                tool().stop();
                mode = RegionToolMode::Off;
                break;
            case Step::Select:
                tool().startSelect();
                mode = RegionToolMode::Select;
                break;
            case Step::Layers:
                // Toggles between Middle alone and all layers, which switches big-tile rounding in
                // Rect.
                big = !big;
                s.regions().setLayers(big ? LayerSet::all() : LayerSet::of(RegionLayer::Middle));
                break;
            }
            CellSet actual;
            // Each run is column x with rows a up to but not including b.
            selection().forEachRun([&](int x, int a, int b) {
                for (int y = a; y < b; ++y) actual.insert({x, y});
            });
            std::ostringstream steps;
            for (const std::string& line : log) steps << "  " << line << "\n";
            ASSERT_EQ(actual, model) << "seed " << seed << " after:\n" << steps.str();
            ASSERT_EQ(tool().mode(), mode) << "seed " << seed << " after:\n" << steps.str();
            // Every step releases what it pressed, so no drag box may remain.
            ASSERT_FALSE(tool().dragBox()) << "seed " << seed;
            for (const auto& [x, y] : actual) ASSERT_TRUE(x >= 0 && x < w && y >= 0 && y < h);
        }
    }
}

} // namespace
