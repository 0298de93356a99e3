// What each command that changes the map does to the map, its size, the
// modified flag and the History, from one starting state: two painted
// patches and one saved-looking (unmodified) map.

#include "core/session/editor_session.h"
#include "recording_host.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace mapedit;

namespace {

// Editor builds the shared starting state: History is attached before the two big-tile area clicks
// at (8,8) and (40,8), so those clicks become the two rows checked below. The direct grid write at
// (30,30) adds no row of its own, and clearing modified makes every case start from an unmodified
// map.
struct Editor {
    explicit Editor(const std::string& folder) {
        session.formCreate(folder);
        session.formShow();
        session.palettes().tileSetCount = 10;
        session.attachHistory(&history);
        session.drawTargetItemClicked(DrawTarget::BigTile);
        session.setEditMode(EditMode::Area);
        session.mouseDownAtCell(MouseButton::Left, {}, 8, 8);
        session.doc().grid.setObject(30, 30, 7); // picture 6
        session.mouseDownAtCell(MouseButton::Left, {}, 40, 8);
        session.doc().modified = false;
    }
    // Copies all kGridCells cells through the const doc(), so a copy taken before a command stays
    // a fixed snapshot while the live grid changes.
    std::vector<MapCell> cells() const {
        const MapCell* c = std::as_const(session).doc().grid.cells();
        return {c, c + kGridCells};
    }
    // Gives each History entry's tool text, oldest first; these strings are what newRows is
    // matched against.
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (const auto& e : history.entries()) out.push_back(e.note.tool);
        return out;
    }
    test::RecordingHost host;
    EditHistory history;
    // Declared after host and history because members are built in declaration order, and the
    // session takes host while it is constructed.
    EditorSession session{host};
};

// Same and Changed compare whole-grid snapshots; AsAtStart only checks that both painted cells
// have backTile 0 again.
enum class Cells { Same, Changed, AsAtStart };

struct Case {
    const char* name;
    // Returns true when the command behaved as the case expects, so the cancelled and refused
    // cases negate the session's result.
    std::function<bool(Editor&)> run;
    Cells cells;
    int width, height;
    bool modified;
    std::vector<std::string> newRows; // rows added, oldest first
};

} // namespace

TEST(DocumentCommandRows, EachCommandsMapSizeFlagAndRows) {
    const Case cases[] = {
        {"Resize", [](Editor& e) { e.host.mapSize = {{"100", "80"}}; return e.session.resize(); },
         Cells::Same, 100, 80, false, {"Resize"}},
        {"Resize cancelled", [](Editor& e) { e.host.mapSize.reset(); return !e.session.resize(); },
         Cells::Same, 200, 200, false, {}},
        {"Clear Edited", [](Editor& e) { return e.session.clearEdited(); }, Cells::Changed, 200, 200, false,
         {"Clear Edited"}},
        {"Map Scroll", [](Editor& e) { e.host.shiftX = "3"; e.host.shiftY = "0"; e.session.mapScroll(); return true; },
         Cells::Changed, 200, 200, true, {"Map Scroll"}},
        {"Cell Move", [](Editor& e) { return e.session.cellMoveInsert("6", "2"); }, Cells::Changed, 200, 200,
         false, {"Cell Move"}},
        {"History jump to the start", [](Editor& e) { return e.session.jumpToHistory(EditHistory::kStartSerial); },
         Cells::AsAtStart, 200, 200, true, {"Back to start"}},
        {"Step Back", [](Editor& e) { return e.session.historySteps().stepBack(); }, Cells::Changed, 200, 200,
         true, {"Step Back to #1"}},
        {"Step Back twice, Step Forward",
         [](Editor& e) {
             // && short-circuits: if a step back fails, the later steps are skipped and the
             // ASSERT_TRUE below fails the case.
             return e.session.historySteps().stepBack() && e.session.historySteps().stepBack() &&
                    e.session.historySteps().stepForward();
         },
         Cells::Changed, 200, 200, true, {"Step Back to #1", "Step Back to start", "Step Forward to #1"}},
        {"Step Forward with nothing stepped back", [](Editor& e) { return !e.session.historySteps().stepForward(); },
         Cells::Same, 200, 200, false, {}},
        {"Resize, then Step Back",
         [](Editor& e) {
             // The host supplies the width and height strings that resize reads; the cancelled
             // case resets mapSize so resize returns false. Stepping back lands on row #2,
             // restoring 200 by 200 but leaving the map modified.
             e.host.mapSize = {{"50", "60"}};
             return e.session.resize() && e.session.historySteps().stepBack();
         },
         Cells::Same, 200, 200, true, {"Resize", "Step Back to #2"}},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh Editor, so no case sees another's edits; they all share one
        // temporary folder.
        Editor e(dir.path().string());
        const std::vector<MapCell> before = e.cells();
        const std::vector<std::string> rowsBefore = e.rows();
        ASSERT_EQ(rowsBefore.size(), 2u);
        ASSERT_TRUE(c.run(e));
        const std::vector<MapCell> after = e.cells();
        const bool same = std::memcmp(before.data(), after.data(), kGridBytes) == 0;
        switch (c.cells) {
        case Cells::Same: EXPECT_TRUE(same); break;
        case Cells::Changed: EXPECT_FALSE(same); break;
        case Cells::AsAtStart:
            EXPECT_EQ(std::as_const(e.session).doc().grid.at(8, 8).backTile, 0);
            EXPECT_EQ(std::as_const(e.session).doc().grid.at(40, 8).backTile, 0);
            break;
        }
        EXPECT_EQ(e.session.doc().width, c.width);
        EXPECT_EQ(e.session.doc().height, c.height);
        EXPECT_EQ(e.session.doc().modified, c.modified);
        const std::vector<std::string> rows = e.rows();
        // Skips the two starting rows, so only the rows this command added remain; for "Resize,
        // then Step Back" these are rows 3 and 4.
        const std::vector<std::string> added(rows.begin() + std::ptrdiff_t(rowsBefore.size()), rows.end());
        EXPECT_EQ(added, c.newRows);
    }
}
