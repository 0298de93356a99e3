// Step Back and Step Forward walk the History one row at a time; Paint
// Selection and Pick work through the tools a click runs.

#include "core/session/editor_session.h"
#include "core/images/orb_writer.h"
#include "core/util/random.h"
#include "recording_host.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace mapedit;

namespace {

// A working folder with small big-tile, small-tile and object libraries, so
// that Block has pictures to put and Pick pictures to take.
struct Libraries : test::TempDir {
    Libraries() {
        auto pictures = [](int n) { return std::vector<OrbPicture>(size_t(n), OrbPicture{2, 2, 0, 0, {1, 2, 3, 4}}); };
        EXPECT_TRUE(WriteOrbLibrary(file("Tiles.orb"), pictures(200), OrbFormat::Rgb565));
        EXPECT_TRUE(WriteOrbLibrary(file("SmTiles.Orb"), pictures(240), OrbFormat::Rgb565));
        EXPECT_TRUE(WriteOrbLibrary(file("Objects.orb"), pictures(10), OrbFormat::Rgb565));
    }
};

struct Editor {
    explicit Editor(const std::string& folder) {
        session.formCreate(folder);
        session.formShow();
        session.palettes().tileSetCount = 10;
        session.palettes().smallSetCount = 10;
        session.attachHistory(&history);
    }
    std::vector<MapCell> cells() const {
        const MapCell* c = std::as_const(session).doc().grid.cells();
        return {c, c + kGridCells};
    }
    void area(int col, int row, int set) {
        session.tools().curTileSet = set;
        session.drawTargetItemClicked(DrawTarget::BigTile);
        session.setEditMode(EditMode::Area);
        session.mouseDownAtCell(MouseButton::Left, {}, col, row);
    }
    bool back() { return session.historySteps().stepBack(); }
    bool forward() { return session.historySteps().stepForward(); }
    test::RecordingHost host;
    EditHistory history;
    EditorSession session{host};
};

bool Same(const std::vector<MapCell>& a, const std::vector<MapCell>& b) {
    return std::memcmp(a.data(), b.data(), kGridBytes) == 0;
}

} // namespace

TEST(HistorySteps, BackToTheStartAndForwardToTheEnd) {
    Libraries dir;
    Editor e(dir.path().string());
    std::vector<std::vector<MapCell>> states{e.cells()};
    for (int i = 0; i < 4; ++i) {
        e.area(8 * i, 8, i + 1);
        states.push_back(e.cells());
    }
    EXPECT_FALSE(e.session.historySteps().canStepForward());
    for (int i = 3; i >= 0; --i) {
        ASSERT_TRUE(e.session.historySteps().canStepBack());
        ASSERT_TRUE(e.back());
        EXPECT_TRUE(Same(e.cells(), states[size_t(i)])) << "back to state " << i;
    }
    EXPECT_FALSE(e.session.historySteps().canStepBack());
    EXPECT_FALSE(e.back()) << "nothing before the first row";
    for (int i = 1; i <= 4; ++i) {
        ASSERT_TRUE(e.forward());
        EXPECT_TRUE(Same(e.cells(), states[size_t(i)])) << "forward to state " << i;
    }
    EXPECT_FALSE(e.forward()) << "forward stops where the walk began";
    // Ctrl+Z after a step takes back that step only, as after any jump.
    ASSERT_TRUE(e.back());
    e.session.formKeyDown(kKeyZ, ShiftState{.ctrl = true});
    EXPECT_TRUE(Same(e.cells(), states[4]));
}

// A new edit after stepping back starts a new branch: Step Forward has
// nowhere to go, Step Back returns to the state the edit was made on, and the
// abandoned rows stay in the History.
TEST(HistorySteps, AnEditAfterSteppingBackKeepsTheAbandonedRows) {
    Libraries dir;
    Editor e(dir.path().string());
    e.area(0, 0, 1);
    e.area(8, 0, 2);
    const uint64_t abandoned = e.history.currentSerial();
    const std::vector<MapCell> afterSecond = e.cells();
    ASSERT_TRUE(e.back());
    const std::vector<MapCell> steppedTo = e.cells();
    e.area(16, 16, 3);
    EXPECT_FALSE(e.session.historySteps().canStepForward());
    EXPECT_FALSE(e.forward());
    ASSERT_TRUE(e.history.find(abandoned));
    ASSERT_TRUE(e.back());
    EXPECT_TRUE(Same(e.cells(), steppedTo));
    ASSERT_TRUE(e.forward());
    EXPECT_EQ(std::as_const(e.session).doc().grid.at(16, 16).backTile != 0, true);
    // The abandoned state is still one History jump away.
    ASSERT_TRUE(e.session.jumpToHistory(abandoned));
    EXPECT_TRUE(Same(e.cells(), afterSecond));
}

TEST(HistorySteps, NothingWithoutAHistory) {
    test::RecordingHost host;
    EditorSession session(host);
    Libraries dir;
    session.formCreate(dir.path().string());
    EXPECT_FALSE(session.historySteps().stepBack());
    EXPECT_FALSE(session.historySteps().stepForward());
}

// Paint Selection gives what clicks at each selected cell (or once per
// block) give, as one undo snapshot and one History row.
TEST(PaintSelection, SameAsClicksAtEveryCellOrBlock) {
    struct Case {
        const char* name;
        EditMode mode;
        DrawTarget target;
        int block; // the clicks land once per block of this size
    } cases[] = {
        {"big tile area", EditMode::Area, DrawTarget::BigTile, 4},
        {"big tile block", EditMode::Block, DrawTarget::BigTile, 2},
        {"small tile area", EditMode::Area, DrawTarget::SmallTile, 1},
        {"attrib", EditMode::Attrib, DrawTarget::BigTile, 1},
        {"erase", EditMode::Erase, DrawTarget::Object, 1},
    };
    Libraries dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor byHand(dir.path().string()), bySelection(dir.path().string());
        for (Editor* e : {&byHand, &bySelection}) {
            for (int x = 0; x < 30; x += 3) e->session.doc().grid.setObject(x, 5, 2);
            e->session.tools().curTileSet = 2;
            e->session.tools().curSmallSet = 1;
            e->session.tileDetailClick(3, 1);
            e->session.drawTargetItemClicked(c.target);
            e->session.setEditMode(c.mode);
            e->session.restartHistory();
        }
        // Columns 5..13 and rows 3..9, minus one column: row order, left to right.
        bySelection.session.regions().select(5, 3, 9, 7, SelectOp::Set);
        bySelection.session.regions().select(9, 3, 1, 7, SelectOp::Remove);
        const CellSelection& sel = bySelection.session.regions().selection();
        ASSERT_FALSE(sel.empty());
        std::vector<std::pair<int, int>> done;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                if (!sel.contains(x, y)) continue;
                const std::pair<int, int> at{x / c.block * c.block, y / c.block * c.block};
                if (std::find(done.begin(), done.end(), at) != done.end()) continue;
                done.push_back(at);
            }
        std::sort(done.begin(), done.end(), [](auto a, auto b) { return std::pair(a.second, a.first) < std::pair(b.second, b.first); });
        // The same random pieces for both.
        ResetRandom(7);
        for (const auto& [x, y] : done) byHand.session.mouseDownAtCell(MouseButton::Left, {}, x, y);
        ResetRandom(7);
        const std::vector<MapCell> undoBefore = [&] {
            const MapCell* u = bySelection.session.doc().grid.undoCells();
            return std::vector<MapCell>(u, u + kGridCells);
        }();
        const std::vector<MapCell> before = bySelection.cells();
        ASSERT_TRUE(bySelection.session.paintSelection());
        EXPECT_TRUE(Same(bySelection.cells(), byHand.cells())) << "not what the clicks give";
        EXPECT_FALSE(Same(bySelection.cells(), before));
        EXPECT_TRUE(bySelection.session.doc().modified);
        ASSERT_EQ(bySelection.history.entries().size(), 1u);
        EXPECT_EQ(bySelection.history.entries().back().note.tool, "Paint Selection");
        const bool snapshot = c.mode != EditMode::Erase && c.mode != EditMode::Attrib;
        if (snapshot) {
            bySelection.session.formKeyDown(kKeyZ, ShiftState{.ctrl = true});
            EXPECT_TRUE(Same(bySelection.cells(), before)) << "one snapshot before it all";
        } else {
            EXPECT_TRUE(Same(std::vector<MapCell>(bySelection.session.doc().grid.undoCells(),
                                                  bySelection.session.doc().grid.undoCells() + kGridCells),
                             undoBefore));
        }
    }
}

TEST(PaintSelection, RefusesWithoutSelectionOrForDialogTools) {
    Libraries dir;
    Editor e(dir.path().string());
    EXPECT_FALSE(e.session.paintSelection()) << "empty selection";
    e.session.regions().select(2, 2, 4, 4, SelectOp::Set);
    for (DrawTarget t : {DrawTarget::Light, DrawTarget::Door, DrawTarget::ObjectSet}) {
        e.session.drawTargetItemClicked(t);
        e.session.setEditMode(EditMode::Area);
        EXPECT_FALSE(e.session.paintSelection());
    }
    e.session.drawTargetItemClicked(DrawTarget::BigTile);
    e.session.setEditMode(EditMode::Fill);
    EXPECT_FALSE(e.session.paintSelection());
    EXPECT_TRUE(e.history.entries().empty());
    EXPECT_FALSE(e.session.doc().modified);
}

// Pick takes the draw target's layer when the cell has it, else the first
// of object, small tile, big tile; the next click paints the same.
TEST(Pick, TakesTheCellsPictureIntoThePalettesAndTheTarget) {
    Libraries dir;
    Editor e(dir.path().string());
    MapGrid& g = e.session.doc().grid;
    g.setBackTile(4, 6, 2 * 50 + 7 + 1); // set 2, picture 107
    g.setMiddleTile(5, 7, 60 * 3 + 4 + 1); // small set 3
    e.session.drawTargetItemClicked(DrawTarget::BigTile);
    ASSERT_TRUE(e.session.pickAt(5, 7)) << "the big tile of the cell's block";
    EXPECT_EQ(e.session.tools().drawTarget, DrawTarget::BigTile);
    EXPECT_EQ(e.session.tools().curTileSet, 2);
    EXPECT_EQ(e.session.selectedTile(), 107);
    e.session.setDrawTarget(DrawTarget::Light);
    ASSERT_TRUE(e.session.pickAt(5, 7)) << "no light target: the small tile comes first";
    EXPECT_EQ(e.session.tools().drawTarget, DrawTarget::SmallTile);
    EXPECT_EQ(e.session.tools().curSmallSet, 3);
    EXPECT_FALSE(e.session.pickAt(50, 50)) << "an empty cell";
    EXPECT_EQ(e.session.tools().drawTarget, DrawTarget::SmallTile);
    EXPECT_FALSE(e.session.pickAt(-1, 3));
    EXPECT_FALSE(e.session.pickAt(5000, 3));
    g.setObject(5, 7, 3); // picture 2 of the first library
    e.session.setDrawTarget(DrawTarget::SmallTile);
    ASSERT_TRUE(e.session.pickAt(5, 7)) << "the small tile: the target's layer first";
    EXPECT_EQ(e.session.tools().drawTarget, DrawTarget::SmallTile);
    e.session.setDrawTarget(DrawTarget::Door);
    ASSERT_TRUE(e.session.pickAt(5, 7)) << "the object comes first";
    EXPECT_EQ(e.session.tools().drawTarget, DrawTarget::Object);
    EXPECT_EQ(e.session.objectBrowser().selectedObjectNumber(), 2);
    g.setObject(5, 7, 0);

    // In Pick mode the next press picks, changes nothing, and ends the mode.
    e.session.setDrawTarget(DrawTarget::BigTile);
    e.session.setEditMode(EditMode::Block);
    e.session.setPickMode(true);
    const std::vector<MapCell> before = e.cells();
    e.session.pressAtCell(MouseButton::Left, {}, 4, 6);
    EXPECT_FALSE(e.session.pickMode());
    EXPECT_TRUE(Same(e.cells(), before));
    EXPECT_TRUE(e.history.entries().empty());
    // The next click puts the same picture.
    e.session.pressAtCell(MouseButton::Left, {}, 20, 20);
    e.session.mapPaintMouseUp();
    EXPECT_EQ(std::as_const(e.session).doc().grid.getBackImage(20, 20), 107);
    e.session.setPickMode(true);
    e.session.pressAtCell(MouseButton::Left, {}, 90, 90);
    EXPECT_EQ(e.host.beeps, 1) << "nothing to pick there";
    // Select mode takes the map's clicks: a waiting Pick ends.
    e.session.setPickMode(true);
    e.session.regionTool().startSelect();
    EXPECT_FALSE(e.session.pickMode());
}

// The strip of recent picks: what a press paints with, newest first, no
// twice, at most kMax; taking one back makes the next click paint the same.
TEST(RecentPicksTest, PaintedPicksComeBackAsTheyWere) {
    Libraries libs;
    Editor e(libs.path().string());
    e.session.setEditMode(EditMode::Block);
    e.session.drawTargetItemClicked(DrawTarget::BigTile);
    e.session.tileDetailClick(21, 2); // picture 107
    e.session.pressAtCell(MouseButton::Left, {}, 2, 2);
    e.session.mapPaintMouseUp();
    e.session.smallPalClick(3);
    e.session.setEditMode(EditMode::Area);
    e.session.pressAtCell(MouseButton::Left, {}, 10, 10);
    e.session.mapPaintMouseUp();
    e.session.setEditMode(EditMode::Erase);
    e.session.pressAtCell(MouseButton::Left, {}, 10, 10); // erasing paints with nothing
    e.session.mapPaintMouseUp();
    const std::vector<RecentPick> want{{DrawTarget::SmallTile, 180}, {DrawTarget::BigTile, 107}};
    EXPECT_EQ(e.session.recentPicks().items(), want);

    e.session.setEditMode(EditMode::Block);
    ASSERT_TRUE(e.session.takePick({DrawTarget::BigTile, 107}));
    EXPECT_EQ(e.session.tools().drawTarget, DrawTarget::BigTile);
    e.session.pressAtCell(MouseButton::Left, {}, 30, 30);
    e.session.mapPaintMouseUp();
    EXPECT_EQ(std::as_const(e.session).doc().grid.getBackImage(30, 30), 107);
    EXPECT_EQ(e.session.recentPicks().items().front(), (RecentPick{DrawTarget::BigTile, 107}));
    EXPECT_EQ(e.session.recentPicks().items().size(), 2u) << "moved to the front, not added twice";
    EXPECT_FALSE(e.session.takePick({DrawTarget::BigTile, 5000})) << "beyond the library";
    EXPECT_FALSE(e.session.takePick({DrawTarget::Object, 40 * kObjectMultiplier})) << "a library not loaded";
    EXPECT_EQ(e.session.tools().drawTarget, DrawTarget::BigTile);
}

// Random notes against a plain model of the list.
TEST(RecentPicksTest, RandomNotesKeepTheNewestDistinctPicks) {
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        std::mt19937_64 rng(seed);
        RecentPicks picks;
        std::vector<RecentPick> model;
        std::string steps;
        for (int i = 0; i < 60; ++i) {
            const RecentPick p{DrawTarget(rng() % 3), int(rng() % 20)};
            steps += std::to_string(int(p.target)) + ":" + std::to_string(p.value) + " ";
            const uint64_t before = picks.version();
            const bool same = !model.empty() && model.front() == p;
            picks.note(p);
            std::erase(model, p);
            model.insert(model.begin(), p);
            if (model.size() > RecentPicks::kMax) model.pop_back();
            ASSERT_EQ(picks.items(), model) << "seed " << seed << ": " << steps;
            ASSERT_EQ(picks.version() == before, same) << "seed " << seed << ": " << steps;
        }
    }
}
