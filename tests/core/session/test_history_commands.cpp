/*
 * Checks the EditHistory attached to an EditorSession. Each change of the grid adds one entry
 * whose note names the tool and cell, and a jump to an entry is itself an edit that Ctrl+Z takes
 * back. New, Open and a restored recovery copy start the history again. Editor bundles a
 * RecordingHost, a history and a session, so a test can drive clicks, key presses and commands and
 * then read the entries. The history is only meant to watch: a test runs the same edits with and
 * without it and expects the same grid, undo copy and random draws. A randomized test mixes
 * pastes, painting, Ctrl+Z and jumps, and checks every recorded state.
 */
#include "core/map/map_file.h"
#include "core/map/recovery_copy.h"
#include "core/session/recovery_session.h"
#include "core/session/editor_session.h"
#include "core/util/random.h"
#include "recording_host.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace mapedit;
using test::RecordingHost;

namespace {

// copyOf takes every cell of a grid, and same compares kGridBytes byte for byte with such a copy.
std::vector<MapCell> copyOf(const MapCell* cells) { return {cells, cells + kGridCells}; }
bool same(const MapCell* cells, const std::vector<MapCell>& state) {
    return std::memcmp(cells, state.data(), kGridBytes) == 0;
}

// host and history are declared before session, so both are built before the session that is given
// the host. Reordering these members would hand the session an unbuilt object.
struct Editor {
    explicit Editor(const std::string& folder, bool withHistory) {
        session.formCreate(folder);
        session.formShow();
        session.palettes().tileSetCount = 10;
        session.palettes().smallSetCount = 10;
        // Without a history, the session runs as it does for scripts.
        if (withHistory) session.attachHistory(&history);
    }
    void click(int col, int row, MouseButton b = MouseButton::Left, ShiftState s = {}) {
        session.mouseDownAtCell(b, s, col, row);
    }
    // Selects BigTile and Area mode on every call, so the click paints the same way whatever mode
    // an earlier step left. The AreaAtSnappedCell case records a click at (7,6) as (4,4).
    void areaClick(int col, int row) {
        session.drawTargetItemClicked(DrawTarget::BigTile);
        session.setEditMode(EditMode::Area);
        click(col, row);
    }
    const MapCell* cells() { return session.doc().grid.cells(); }
    std::vector<std::string> tools() const {
        std::vector<std::string> out;
        // Tool names of all entries, oldest first.
        for (const auto& e : history.entries()) out.push_back(e.note.tool);
        return out;
    }

    RecordingHost host;
    EditHistory history;
    EditorSession session{host};
};

class HistorySession : public ::testing::Test {
protected:
    test::TempDir dir;
    // dir is declared first, so its folder exists before ed is created there.
    Editor ed{dir.path().string(), true};
};

// One parameter per kind of change: act makes exactly one change, and col and row are −1 for
// commands that have no cell.
struct HistoryCase {
    const char* name;
    std::function<void(Editor&)> act;
    const char* tool;
    int col, row;
};

} // namespace

class HistoryEntryKinds : public ::testing::TestWithParam<HistoryCase> {};

TEST_P(HistoryEntryKinds, EachChangeOfTheGridIsOneEntry) {
    test::TempDir dir;
    Editor ed(dir.path().string(), true);
    // The object at (20,20) gives Erase something to remove. restartHistory makes it part of the
    // starting state, so it is not counted as an entry.
    ed.session.doc().grid.at(20, 20).frontObject = 9;
    ed.session.restartHistory();
    GetParam().act(ed);
    ASSERT_EQ(ed.history.entries().size(), 1u);
    const EditNote& n = ed.history.entries().back().note;
    EXPECT_EQ(n.tool, GetParam().tool);
    EXPECT_EQ(n.col, GetParam().col);
    EXPECT_EQ(n.row, GetParam().row);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, HistoryEntryKinds,
    ::testing::Values(
        HistoryCase{"AreaAtSnappedCell", [](Editor& e) { e.areaClick(7, 6); }, "Area", 4, 4},
        HistoryCase{"Erase", [](Editor& e) {
                     e.session.setEditMode(EditMode::Erase);
                     e.click(20, 20);
                 }, "Erase", 20, 20},
        HistoryCase{"AttribDrag", [](Editor& e) {
                     e.session.setEditMode(EditMode::Attrib);
                     // A move with the left button held paints in Attrib mode, with no press
                     // before it.
                     e.session.mouseMoveAtCell(ShiftState{.left = true}, 2, 3);
                 }, "Attrib", 2, 3},
        HistoryCase{"Undo", [](Editor& e) {
                     // Changing the undo copy makes Ctrl+Z alter the grid, which is what produces
                     // the single Undo entry.
                     e.session.doc().grid.undoCells()[0].light = 5;
                     e.session.formKeyDown(kKeyZ, ShiftState{.ctrl = true});
                 }, "Undo", -1, -1},
        HistoryCase{"ClearEdited", [](Editor& e) { e.session.clearEdited(); }, "Clear Edited", -1, -1},
        HistoryCase{"MapScroll", [](Editor& e) {
                     e.host.shiftX = "3";
                     e.session.mapScroll();
                 }, "Map Scroll", -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// A right click in Area mode, an erase on an empty cell and a move with no button held all leave
// the grid as it was, so none of them adds an entry.
TEST_F(HistorySession, ClicksThatChangeNothingAddNoEntry) {
    ed.session.setEditMode(EditMode::Area);
    ed.click(5, 5, MouseButton::Right);
    ed.session.setEditMode(EditMode::Erase);
    ed.click(50, 50);
    ed.session.setEditMode(EditMode::Attrib);
    ed.session.mouseMoveAtCell({}, 1, 1);
    EXPECT_TRUE(ed.history.entries().empty());
}

TEST_F(HistorySession, JumpIsAnEditThatCtrlZTakesBack) {
    ed.areaClick(0, 0);
    const auto afterFirst = copyOf(ed.cells());
    ed.areaClick(8, 0);
    ed.areaClick(0, 8);
    const auto afterThird = copyOf(ed.cells());
    ed.session.doc().modified = false;
    const int repaints = ed.host.repaints;

    // The entries are numbered 1 to 3 by serial. Jumping to the first adds "Back to #1" as serial
    // 4, restores that state, sets modified, repaints once and takes an undo snapshot of the state
    // before the jump.
    ASSERT_TRUE(ed.session.jumpToHistory(ed.history.entries().front().serial));
    EXPECT_TRUE(same(ed.cells(), afterFirst));
    EXPECT_TRUE(same(ed.session.doc().grid.undoCells(), afterThird)) << "snapshot before the jump";
    EXPECT_TRUE(ed.session.doc().modified);
    EXPECT_EQ(ed.host.repaints, repaints + 1);
    EXPECT_EQ(ed.tools(), (std::vector<std::string>{"Area", "Area", "Area", "Back to #1"}));

    ed.session.formKeyDown(kKeyZ, ShiftState{.ctrl = true});
    EXPECT_TRUE(same(ed.cells(), afterThird));
    // The undo copy still holds the state before the jump, so a second Ctrl+Z changes nothing.
    ed.session.formKeyDown(kKeyZ, ShiftState{.ctrl = true});
    EXPECT_TRUE(same(ed.cells(), afterThird)) << "one step of undo, as always";

    // Every entry stays reachable, also the jump and the state it left.
    ASSERT_TRUE(ed.session.jumpToHistory(4));
    EXPECT_TRUE(same(ed.cells(), afterFirst));
    // A jump to the state the map is already in, or to a serial that does not exist, returns
    // false.
    EXPECT_FALSE(ed.session.jumpToHistory(ed.history.entries().back().serial)) << "already there";
    EXPECT_FALSE(ed.session.jumpToHistory(999));
}

TEST_F(HistorySession, NewOpenAndSegmentLoadsStartAgain) {
    ed.areaClick(0, 0);
    ed.host.mapSize = {{"50", "50"}};
    ed.session.doc().modified = false;
    // The map is unmodified, so New goes ahead without a save prompt.
    ASSERT_TRUE(ed.session.newMap());
    EXPECT_TRUE(ed.history.entries().empty());

    ed.areaClick(0, 0);
    ASSERT_TRUE(SaveMapFile(dir.file("a.map"), ed.session.doc().grid, 50, 50));
    // Painting after the save makes the grid differ from a.map, so the open below really changes
    // the grid.
    ed.areaClick(8, 8);
    ed.session.doc().modified = false;
    ed.host.openFile = dir.file("a.map");
    ASSERT_TRUE(ed.session.openMap());
    EXPECT_TRUE(ed.history.entries().empty());
    ed.areaClick(8, 8);
    // The same click repeated on the opened map counts as a change, because the comparison is
    // against the opened cells.
    ASSERT_EQ(ed.history.entries().size(), 1u) << "compared with the opened map";
}

// Scripts run without a history; the window runs with one. Both must leave
// the same grid, undo copy and MapModified after the same clicks, since the
// history only watches (and draws nothing from the random generator).
TEST(HistoryObservesOnly, SameEditsGiveTheSameMapWithOrWithoutHistory) {
    test::TempDir dir;
    std::vector<std::vector<MapCell>> results;
    std::vector<uint32_t> seeds;
    for (bool withHistory : {false, true}) {
        // Both runs start from the same seed, so equal seeds at the end mean the same number of
        // draws.
        ResetRandom();
        Editor ed(dir.path().string(), withHistory);
        ed.areaClick(4, 4);
        ed.session.setEditMode(EditMode::Fill);
        ed.click(30, 30);
        ed.session.drawTargetItemClicked(DrawTarget::SmallTile);
        ed.session.setEditMode(EditMode::Area);
        ed.session.mouseMoveAtCell(ShiftState{.ctrl = true, .left = true}, 12, 12);
        ed.session.setEditMode(EditMode::Erase);
        ed.click(5, 5, MouseButton::Left, ShiftState{.shift = true});
        ed.session.formKeyDown(kKeyZ, ShiftState{.ctrl = true});
        ed.areaClick(16, 0);
        // Each run pushes the grid and then the undo copy, so indices 0 and 2 are the two grids,
        // and 1 and 3 the two undo copies.
        results.push_back(copyOf(ed.cells()));
        results.push_back(copyOf(ed.session.doc().grid.undoCells()));
        EXPECT_TRUE(ed.session.doc().modified);
        seeds.push_back(RandomSeed());
    }
    EXPECT_EQ(seeds[0], seeds[1]) << "the same number of random draws";
    EXPECT_TRUE(same(results[0].data(), results[2])) << "grid";
    EXPECT_TRUE(same(results[1].data(), results[3])) << "undo copy";
}

TEST_F(HistorySession, FirstRowStandsForTheStateTheHistoryBeganWith) {
    ASSERT_TRUE(SaveMapFile(dir.file("a.map"), ed.session.doc().grid, 40, 40));
    ed.host.openFile = dir.file("a.map");
    ASSERT_TRUE(ed.session.openMap());
    // The base note names the command that started the history again.
    EXPECT_EQ(ed.history.baseNote().tool, "Open");
    const auto opened = copyOf(ed.cells());
    ed.areaClick(0, 0);
    ed.areaClick(8, 8);

    // kStartSerial stands for the base state, before every entry.
    ASSERT_TRUE(ed.session.jumpToHistory(EditHistory::kStartSerial));
    EXPECT_TRUE(same(ed.cells(), opened)) << "the state before the oldest entry";
    EXPECT_EQ(ed.tools().back(), "Back to start");
}

TEST_F(HistorySession, JumpThatChangesNothingKeepsTheUndoOfTheLastJump) {
    ed.areaClick(0, 0);
    ed.areaClick(8, 0);
    const auto afterSecond = copyOf(ed.cells());
    ASSERT_TRUE(ed.session.jumpToHistory(1));
    ed.session.doc().modified = false;
    const size_t rows = ed.history.entries().size();

    // The map is already in row 1's state, so the second jump returns false, adds no entry, leaves
    // modified as it was and takes no new undo snapshot.
    EXPECT_FALSE(ed.session.jumpToHistory(1)) << "a second click on the same row";
    EXPECT_FALSE(ed.session.doc().modified);
    EXPECT_EQ(ed.history.entries().size(), rows);
    ed.session.formKeyDown(kKeyZ, ShiftState{.ctrl = true});
    EXPECT_TRUE(same(ed.cells(), afterSecond)) << "Ctrl+Z still takes the first jump back";
}

TEST_F(HistorySession, FailedOpenKeepsMapAndHistory) {
    ed.areaClick(0, 0);
    ed.areaClick(8, 0);
    const auto before = copyOf(ed.cells());
    const uint64_t generation = ed.history.generation();
    // Four 0xff bytes form a file that Open rejects, as does a missing file; neither failure may
    // restart the history.
    test::WriteBytes(dir.file("bad.map"), {0xff, 0xff, 0xff, 0xff});
    for (const char* name : {"bad.map", "missing.map"}) {
        ed.session.doc().modified = false;
        ed.host.openFile = dir.file(name);
        EXPECT_FALSE(ed.session.openMap()) << name;
        EXPECT_TRUE(same(ed.cells(), before)) << name;
        // An unchanged generation shows that the history was not started again.
        EXPECT_EQ(ed.history.generation(), generation) << name;
        EXPECT_EQ(ed.history.entries().size(), 2u) << name;
    }
    ASSERT_TRUE(ed.session.jumpToHistory(1)) << "the History still reaches back";
}

TEST_F(HistorySession, RestoredCopyIsWhereCtrlZAndTheHistoryStart) {
    ed.areaClick(0, 0);
    ed.session.doc().width = 30;
    ed.session.doc().height = 20;
    RecoverySnapshot snapshot;
    // The snapshot records the painted grid and the 30 by 20 size before the grid is cleared.
    snapshot.take(ed.session.doc().grid, DescribeForRecovery(ed.session, 1));
    ASSERT_TRUE(WriteRecoveryCopy(dir.file("c.mrec"), snapshot));
    const auto copied = copyOf(ed.cells());
    ed.session.clearEdited();

    // The restore starts an empty history with the base note "Restore" and leaves the undo copy
    // equal to the restored grid.
    ASSERT_TRUE(RestoreRecoveryCopy(ed.session, dir.file("c.mrec")));
    EXPECT_TRUE(same(ed.cells(), copied));
    EXPECT_TRUE(ed.history.entries().empty());
    EXPECT_EQ(ed.history.baseNote().tool, "Restore");
    ed.session.formKeyDown(kKeyZ, ShiftState{.ctrl = true});
    EXPECT_TRUE(same(ed.cells(), copied)) << "Ctrl+Z after a restore changes nothing";
    ed.session.clearEdited();
    ASSERT_TRUE(ed.session.jumpToHistory(EditHistory::kStartSerial));
    EXPECT_TRUE(same(ed.cells(), copied)) << "the History reaches the restored map";
}

// A Resize is a row: no undo snapshot, the modified flag as it was, and a
// jump across it brings back the size together with the cells.
TEST_F(HistorySession, ResizeIsARowWhoseJumpBringsTheSizeBack) {
    ed.areaClick(150, 150);
    const std::vector<MapCell> painted = copyOf(ed.cells());
    const uint64_t paintedRow = ed.history.currentSerial();
    // Kept to show that Resize leaves the undo copy as it was.
    const std::vector<MapCell> undo = copyOf(ed.session.doc().grid.undoCells());
    ed.session.doc().modified = false;
    ed.host.mapSize = {{"100", "80"}};
    ASSERT_TRUE(ed.session.resize());
    EXPECT_EQ(ed.tools(), (std::vector<std::string>{"Area", "Resize"}));
    EXPECT_FALSE(ed.session.doc().modified);
    EXPECT_TRUE(same(ed.session.doc().grid.undoCells(), undo)) << "Resize takes no snapshot";
    const uint64_t resizedRow = ed.history.currentSerial();
    ed.host.mapSize = {{"100", "80"}};
    ASSERT_TRUE(ed.session.resize());
    // A resize to the current size changes nothing and adds no entry.
    EXPECT_EQ(ed.history.entries().size(), 2u) << "the same size again is no row";

    ASSERT_TRUE(ed.session.jumpToHistory(paintedRow));
    // Jumping back across the resize brings back the 200 by 200 size and its paint box, not just
    // the cells, and it marks the map modified.
    EXPECT_EQ(ed.session.doc().width, 200);
    EXPECT_EQ(ed.session.doc().height, 200);
    EXPECT_EQ(ed.session.paintBoxWidth(), 3841);
    EXPECT_TRUE(same(ed.cells(), painted));
    EXPECT_TRUE(ed.session.doc().modified);
    ASSERT_TRUE(ed.session.jumpToHistory(resizedRow));
    EXPECT_EQ(ed.session.doc().width, 100);
    EXPECT_EQ(ed.session.doc().height, 80);
    EXPECT_FALSE(ed.session.jumpToHistory(resizedRow)) << "already in that state";
    ASSERT_TRUE(ed.session.jumpToHistory(EditHistory::kStartSerial));
    EXPECT_EQ(ed.session.doc().width, 200);
    // The start state comes before the paint at (150,150), so that cell is empty there.
    EXPECT_EQ(ed.session.doc().grid.at(150, 150).backTile, 0);
}

// One press to its release is one row, whatever the drag painted on the way;
// Ctrl+Z still takes back only the last step of the drag.
TEST_F(HistorySession, AStrokeIsOneRow) {
    struct Case {
        const char* name;
        EditMode mode;
        DrawTarget target;
        ShiftState held;
        const char* tool;
    } cases[] = {
        {"area ctrl-drag", EditMode::Area, DrawTarget::BigTile, ShiftState{.ctrl = true, .left = true}, "Area"},
        {"block alt-drag", EditMode::Block, DrawTarget::BigTile, ShiftState{.alt = true, .left = true}, "Block"},
        {"small tile drag", EditMode::Area, DrawTarget::SmallTile, ShiftState{.ctrl = true, .left = true},
         "Small Tile"},
        {"erase drag", EditMode::Erase, DrawTarget::BigTile, ShiftState{.left = true}, "Erase"},
        {"attrib drag", EditMode::Attrib, DrawTarget::BigTile, ShiftState{.left = true}, "Attrib"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ed.host.mapSize = {{"60", "60"}};
        // The previous case left the map modified, so New is answered No.
        ed.host.saveAnswers = {SaveAnswer::No};
        ASSERT_TRUE(ed.session.newMap());
        // The area clicks and the objects give the clearing tools something to remove along the
        // drag's path.
        for (int x = 0; x < 40; x += 4) ed.areaClick(x, 8); // something to clear
        for (int x = 0; x < 30; ++x) ed.session.doc().grid.setObject(x, 8 + x % 3, 2); // and to erase
        ed.session.restartHistory();
        const size_t rows = ed.history.entries().size();
        const std::vector<MapCell> beforeStroke = copyOf(ed.cells());
        ed.session.drawTargetItemClicked(c.target);
        ed.session.setEditMode(c.mode);
        const ShiftState pressed{.ctrl = c.held.ctrl, .alt = c.held.alt};
        ed.session.pressAtCell(MouseButton::Left, pressed, 0, 8);
        std::vector<MapCell> beforeLast;
        for (int x = 1; x < 30; ++x) {
            // Taken before each move, so after the loop it holds the state before the last step of
            // the drag.
            beforeLast = copyOf(ed.cells());
            ed.session.mouseMoveAtCell(c.held, x, 8 + x % 3);
        }
        ed.session.mapPaintMouseUp();
        ASSERT_EQ(ed.history.entries().size(), rows + 1);
        EXPECT_EQ(ed.history.entries().back().note.tool, c.tool);
        EXPECT_EQ(ed.history.entries().back().note.col, 0) << "the row names the press";
        const std::vector<MapCell> afterStroke = copyOf(ed.cells());
        const uint64_t strokeRow = ed.history.currentSerial();
        // Ctrl+Z: the undo copy as the specified dispatch leaves it.
        ed.session.formKeyDown(kKeyZ, ShiftState{.ctrl = true});
        // Erase and Attrib are left out of the Ctrl+Z check.
        if (c.mode != EditMode::Erase && c.mode != EditMode::Attrib)
            EXPECT_TRUE(same(ed.cells(), beforeLast)) << "Ctrl+Z takes back the last step only";
        ASSERT_TRUE(ed.session.jumpToHistory(strokeRow));
        EXPECT_TRUE(same(ed.cells(), afterStroke));
        // baseSerial is the state set by restartHistory, which is the state just before the
        // stroke.
        ASSERT_TRUE(ed.session.jumpToHistory(ed.history.baseSerial()));
        EXPECT_TRUE(same(ed.cells(), beforeStroke)) << "the row before the stroke is the state before it";
        // The next press is a row of its own.
        const size_t now = ed.history.entries().size();
        ed.session.pressAtCell(MouseButton::Left, pressed, 40, 20);
        ed.session.mouseMoveAtCell(c.held, 44, 24);
        ed.session.mapPaintMouseUp();
        ed.session.pressAtCell(MouseButton::Left, pressed, 50, 40);
        ed.session.mapPaintMouseUp();
        // Nothing to erase or clear there; every other tool paints.
        const bool clearing = c.mode == EditMode::Erase || c.held.alt;
        EXPECT_EQ(ed.history.entries().size(), now + (clearing ? 0 : 2));
    }
}

// A command during a drag (Ctrl+Z from the keyboard) ends the row the drag
// was filling: what the drag paints afterwards is a row of its own.
TEST_F(HistorySession, ACommandDuringAStrokeStartsANewRow) {
    ed.session.drawTargetItemClicked(DrawTarget::BigTile);
    ed.session.setEditMode(EditMode::Area);
    const ShiftState held{.ctrl = true, .left = true};
    ed.session.pressAtCell(MouseButton::Left, {.ctrl = true}, 0, 0);
    ed.session.mouseMoveAtCell(held, 8, 0);
    // The Ctrl+Z ends the Area row the drag opened. Moves after it open a new Area row, and the
    // release closes that row.
    ed.session.formKeyDown(kKeyZ, ShiftState{.ctrl = true, .left = true});
    ed.session.mouseMoveAtCell(held, 16, 0);
    ed.session.mouseMoveAtCell(held, 24, 0);
    ed.session.mapPaintMouseUp();
    EXPECT_EQ(ed.tools(), (std::vector<std::string>{"Area", "Undo", "Area"}));
}

// Pastes over a whole narrow, tall map (where the History lends its copy of
// the grid as the paste's undo copy and keeps that copy as the row) mixed
// with painting, Ctrl+Z and History jumps, in random order: after every
// step Ctrl+Z's copy is the state before the last edit that took one, and
// a jump to any kept row brings back exactly the state that row stands for
// (then Ctrl+Z takes the jump back). A failure prints the seed and steps.
// Only the map's columns (and two beyond) are compared.
TEST(HistoryLargePastes, UndoAndEveryRowStayExact) {
    // A map 4 columns wide and 999 rows tall. Since cells are stored column by column, only the
    // first kW + 2 columns need to be copied for each comparison.
    constexpr int kW = 4, kH = 999;
    const auto firstColumns = [](const MapCell* cells) { return std::vector<MapCell>(cells, cells + size_t(kW + 2) * kGridSize); };
    const auto sameColumns = [](const std::vector<MapCell>& a, const std::vector<MapCell>& b) {
        return std::memcmp(a.data(), b.data(), a.size() * sizeof(MapCell)) == 0;
    };
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        test::TempDir dir;
        Editor ed(dir.path().string(), true);
        {
            auto grid = std::make_unique<MapGrid>();
            for (int x = 0; x < kW; ++x)
                for (int y = 0; y < kH; ++y) grid->at(x, y).light = uint8_t((x + y) % 3);
            ASSERT_TRUE(SaveMapFile(dir.file("tall.map"), *grid, kW, kH));
        }
        ed.host.openFile = dir.file("tall.map");
        ASSERT_TRUE(ed.session.openMap());
        std::mt19937 rng(seed);
        // Each history serial is mapped to the columns it stands for, starting with the opened
        // map. Reads go through the const grid.
        std::map<uint64_t, std::vector<MapCell>> states{{ed.history.currentSerial(), firstColumns(std::as_const(ed.session.doc().grid).cells())}};
        std::string log;
        int lent = 0;
        // Records the current state under the current serial after every step. This way every row
        // a later jump can pick already has a state.
        const auto note = [&] { states[ed.history.currentSerial()] = firstColumns(std::as_const(ed.session.doc().grid).cells()); };
        for (int step = 0; step < 40; ++step) {
            const std::vector<MapCell> before = firstColumns(std::as_const(ed.session.doc().grid).cells());
            const uint64_t undoGeneration = ed.session.doc().grid.undoGeneration();
            // Each step picks one of four actions: paint, paste over the whole map, Ctrl+Z, or a
            // jump to a random row.
            switch (rng() % 4) {
            case 0: {
                const int col = int(rng() % kW), row = int(rng() % kH);
                log += " paint " + std::to_string(col) + "," + std::to_string(row);
                ed.areaClick(col, row);
                break;
            }
            case 1: {
                // The paste origin is 0 or 2 across and 0, 2 or 4 down, so part of the pasted map
                // lands outside the 4 columns that are checked.
                const int x = 2 * int(rng() % 2), y = 2 * int(rng() % 3);
                log += " paste " + std::to_string(x) + "," + std::to_string(y);
                ed.session.regions().selectAll();
                ed.session.regions().copy();
                ed.session.regions().paste(x, y);
                // The path under test: the row holds the very copy Ctrl+Z reads.
                const auto& entries = ed.history.entries();
                // Counts pastes whose new row holds the very copy the grid uses as its undo copy.
                lent += !entries.empty() && entries.back().whole &&
                        entries.back().whole.get() == std::as_const(ed.session.doc().grid).undoCells();
                break;
            }
            case 2:
                log += " undo";
                ed.session.formKeyDown(kKeyZ, ShiftState{.ctrl = true});
                break;
            default: {
                std::vector<uint64_t> rows{ed.history.baseSerial()};
                for (const auto& e : ed.history.entries()) rows.push_back(e.serial);
                const uint64_t row = rows[rng() % rows.size()];
                log += " jump " + std::to_string(row);
                ed.session.jumpToHistory(row);
                ASSERT_TRUE(states.count(row)) << "seed " << seed << ":" << log;
                ASSERT_TRUE(sameColumns(firstColumns(std::as_const(ed.session.doc().grid).cells()), states[row])) << "seed " << seed << ":" << log;
                break;
            }
            }
            note();
            // Only a step that took a new undo snapshot is checked: its undo copy must equal the
            // state before that step.
            if (ed.session.doc().grid.undoGeneration() != undoGeneration)
                ASSERT_TRUE(sameColumns(firstColumns(std::as_const(ed.session.doc().grid).undoCells()), before))
                    << "the undo copy, seed " << seed << ":" << log;
        }
        // Every seed has to reach the shared-copy path at least once.
        EXPECT_GT(lent, 0) << "seed " << seed << ": no paste lent the History's copy:" << log;
        // Every kept row, one jump each, taken back by Ctrl+Z.
        std::vector<uint64_t> rows{ed.history.baseSerial()};
        for (const auto& e : ed.history.entries()) rows.push_back(e.serial);
        // Each kept row is jumped to once, and then Ctrl+Z must bring back the state from before
        // that jump.
        for (const uint64_t row : rows) {
            const std::vector<MapCell> now = firstColumns(std::as_const(ed.session.doc().grid).cells());
            const bool jumped = ed.session.jumpToHistory(row); // none to the state the map is in
            ASSERT_TRUE(sameColumns(firstColumns(std::as_const(ed.session.doc().grid).cells()), states[row])) << "row " << row << ", seed " << seed << ":" << log;
            if (jumped) ed.session.formKeyDown(kKeyZ, ShiftState{.ctrl = true});
            ASSERT_TRUE(sameColumns(firstColumns(std::as_const(ed.session.doc().grid).cells()), now)) << "Ctrl+Z after row " << row << ", seed " << seed;
            note();
        }
    }
}
