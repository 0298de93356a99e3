// Every command that changes cells tells the host, as it ends, a block that
// holds every cell it changed (so the window can show them as a full repaint
// would), also the tools that redraw nothing themselves (Erase, Attrib,
// Limit, Cell Move); a command that changes nothing tells nothing.

#include "core/session/editor_session.h"
#include "recording_host.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace mapedit;
using test::RecordingHost;

namespace {

using Block = RecordingHost::Block;

// Opens a session with four objects on the map, at (0, 0), (5, 5), (13, 13) and (30, 2), for the
// cases to erase or move. Without history the host is told nothing, as ChangedCellsWithoutHistory
// shows.
struct Editor {
    explicit Editor(const std::string& folder, bool withHistory = true) {
        session.formCreate(folder);
        session.formShow();
        session.palettes().tileSetCount = 10;
        session.palettes().smallSetCount = 10;
        MapGrid& grid = session.doc().grid;
        grid.at(5, 5).frontObject = 3; // objects standing on the map
        grid.at(0, 0).frontObject = 4;
        grid.at(13, 13).frontObject = 5;
        grid.at(30, 2).frontObject = 6;
        if (withHistory) session.attachHistory(&history);
    }
    // The mode is set first because a mouse-down acts by the current mode.
    void click(int col, int row, EditMode mode, ShiftState shift = {}, MouseButton b = MouseButton::Left) {
        session.setEditMode(mode);
        session.mouseDownAtCell(b, shift, col, row);
    }

    RecordingHost host;
    EditHistory history;
    EditorSession session{host};
};

ShiftState With(bool shift, bool ctrl, bool alt) {
    ShiftState s;
    s.shift = shift;
    s.ctrl = ctrl;
    s.alt = alt;
    return s;
}

struct ChangeCase {
    const char* name;
    std::function<void(Editor&)> act;
    std::vector<Block> expected;
};

// Each expected block is the bounding box of the changed cells. The shift erase covers (-7,
// -7)..(13, 13) but changes only the objects at (0, 0), (5, 5) and (13, 13), giving {0, 0, 13,
// 13}. The brush covers (5, 6)..(9, 10) around (7, 8). The undo case expects one block for the
// erase and one for the undo.
const ChangeCase kCases[] = {
    {"erase one object", [](Editor& e) { e.click(5, 5, EditMode::Erase); }, {{5, 5, 5, 5}}},
    // Shift erases 21 x 21 cells around (3, 3); only three of them held anything.
    {"erase a square", [](Editor& e) { e.click(3, 3, EditMode::Erase, With(true, false, false)); },
     {{0, 0, 13, 13}}},
    {"erase where nothing is", [](Editor& e) { e.click(50, 50, EditMode::Erase); }, {}},
    {"background mark", [](Editor& e) { e.click(7, 8, EditMode::Attrib); }, {{7, 8, 7, 8}}},
    {"front mark brush",
     [](Editor& e) { e.click(7, 8, EditMode::Attrib, With(true, false, false), MouseButton::Right); },
     {{5, 6, 9, 10}}},
    {"brush drag",
     [](Editor& e) {
         e.session.setEditMode(EditMode::Attrib);
         ShiftState held;
         held.left = true;
         e.session.mouseMoveAtCell(held, 40, 41);
         e.session.mouseMoveAtCell(held, 40, 41); // already marked: no change, no report
     },
     {{40, 41, 40, 41}}},
    {"limit fill on a small map",
     [](Editor& e) {
         // A 4 x 3 map lets the fill reach its whole area, block {0, 0, 3, 2}.
         e.session.doc().width = 4;
         e.session.doc().height = 3;
         e.session.drawTargetItemClicked(DrawTarget::BigTile);
         e.click(1, 1, EditMode::Limit);
     },
     {{0, 0, 3, 2}}},
    {"cell move of one picture",
     [](Editor& e) { e.session.cellMoveInsert("4", "2"); }, // stored as 5: two rows down
     {{13, 13, 13, 15}}},
    {"undo of an erase",
     [](Editor& e) {
         // An undo copy is taken before the erase, so the undo has the erased object to bring
         // back.
         e.session.doc().grid.saveUndo();
         e.click(30, 2, EditMode::Erase);
         e.session.undo();
     },
     {{30, 2, 30, 2}, {30, 2, 30, 2}}},
};

} // namespace

class ChangedCells : public ::testing::TestWithParam<ChangeCase> {};

// The blocks must come in this order and no others, so a case that expects none fails on any
// report.
TEST_P(ChangedCells, TheHostLearnsTheBlockOfEveryChange) {
    test::TempDir dir;
    Editor ed(dir.path().string());
    GetParam().act(ed);
    EXPECT_EQ(ed.host.changes, GetParam().expected);
}

// Parameter names may hold only letters, digits and underscores, so every other character of a
// case name becomes '_'.
INSTANTIATE_TEST_SUITE_P(Commands, ChangedCells, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(ChangedCellsWithoutHistory, NothingIsReported) {
    test::TempDir dir;
    Editor ed(dir.path().string(), false);
    ed.click(5, 5, EditMode::Erase);
    EXPECT_EQ(ed.session.doc().grid.at(5, 5).frontObject, 0);
    EXPECT_TRUE(ed.host.changes.empty());
}

// With a budget of 1 the erase is dropped from the history at once, and the host is told the whole
// grid, 0..kGridSize - 1 in both directions.
TEST(ChangedCellsOverBudget, AnEditDroppedAtOnceMayHaveChangedAnyCell) {
    test::TempDir dir;
    Editor ed(dir.path().string());
    ed.history.setBudget(1);
    ed.click(5, 5, EditMode::Erase);
    ASSERT_TRUE(ed.history.entries().empty());
    EXPECT_EQ(ed.host.changes, std::vector<Block>({{0, 0, kGridSize - 1, kGridSize - 1}}));
}
