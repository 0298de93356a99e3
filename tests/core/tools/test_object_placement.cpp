// The Object tool: placing the browser's picture, Ctrl's flipped bit 15 and
// the old front mark, Alt's removal, no selection, cells outside the map, and
// the dispatch around it.

#include "core/session/editor_session.h"
#include "core/tools/object_placement.h"
#include "core/images/orb_writer.h"
#include "recording_host.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace mapedit;

namespace {

struct ObjectRedrawHost : test::RecordingHost {
    // Each redrawObject call is recorded as (x, y), so tests can count redraws per placement.
    std::vector<std::pair<int, int>> objectRedraws;
    void redrawObject(int x, int y) override { objectRedraws.emplace_back(x, y); }
};

// Bit 15 of frontObject is the front mark.
constexpr int kMark = 0x8000;
const ShiftState kNone{};
const ShiftState kCtrl{.ctrl = true};
const ShiftState kAlt{.alt = true};
const ShiftState kCtrlAlt{.ctrl = true, .alt = true};

} // namespace

class ObjectPlacementTest : public ::testing::Test {
protected:
    void put(int col, int row, const ShiftState& shift, int n) {
        // A fresh context is built on each call, bound to the fixture's members.
        ToolContext ctx{doc, tools, host};
        PutObjectAt(ctx, col, row, shift, n);
    }
    MapCell& cell(int x, int y) { return doc.grid.at(x, y); }

    MapDocument doc;
    ToolState tools;
    ObjectRedrawHost host;
};

TEST_F(ObjectPlacementTest, StoredWordAndLibraryForEachModifier) {
    struct Case {
        const char* what;
        int selected;
        ShiftState shift;
        uint16_t oldFront;
        uint8_t oldLibrary;
        uint16_t front;
        uint8_t library;
    };
    // A plain placement stores picture + 1, with library n / 65535 and picture n % 65535, and
    // keeps the old mark. For example, 65540 is picture 5 of library 1, stored as 6. Ctrl flips
    // the old mark instead. Alt clears the picture and library but keeps the mark, and wins over
    // Ctrl. A selection of -1 leaves the cell as it is unless Alt is held.
    const Case cases[] = {
        {"plain picture 25", 25, kNone, 0, 0, 26, 0},
        {"plain keeps the front mark", 25, kNone, kMark | 3, 4, kMark | 26, 0},
        {"ctrl adds the mark", 25, kCtrl, 0, 0, kMark | 26, 0},
        {"ctrl on a marked cell drops it", 25, kCtrl, kMark, 0, 26, 0},
        {"ctrl, picture 5 of library 1", 65540, kCtrl, 0, 0, kMark | 6, 1},
        {"ctrl, picture 0 of library 1", 65535, kCtrl, 0, 0, kMark, 0},
        {"picture 12 of library 2", 2 * 65535 + 12, kNone, 0, 0, 13, 2},
        {"library 1 picture 0 replaces", 65535, kNone, 7, 3, 1, 1},
        {"alt removes, the mark stays", 25, kAlt, kMark | 9, 3, kMark, 0},
        {"alt without a selection removes", -1, kAlt, 40, 5, 0, 0},
        {"alt wins over ctrl", 25, kCtrlAlt, 40, 1, 0, 0},
        {"no selection changes nothing", -1, kNone, kMark | 5, 2, kMark | 5, 2},
        {"no selection with ctrl", -1, kCtrl, 5, 2, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The front word and library are set per case, so each case starts from its own old cell.
        cell(10, 20).frontObject = c.oldFront;
        cell(10, 20).objectLibrary = c.oldLibrary;
        host.objectRedraws.clear();
        put(10, 20, c.shift, c.selected);
        EXPECT_EQ(cell(10, 20).frontObject, c.front);
        EXPECT_EQ(cell(10, 20).objectLibrary, c.library);
        // A redraw is expected exactly when the cell is written, that is with Alt or with a
        // selection.
        const bool changes = c.shift.alt || c.selected >= 0;
        EXPECT_EQ(host.objectRedraws.size(), changes ? 1u : 0u);
    }
}

TEST_F(ObjectPlacementTest, PlacedObjectReadsBackItsNumberAndLeavesOtherFields) {
    MapCell& c = cell(3, 4);
    c.backTile = 0x8011, c.middleTile = 9, c.door = 0x85, c.doorOffset = 2;
    c.aniFrame = 4, c.aniTick = 6, c.light = 3;
    // The rest of the cell, marks included, must survive the placement.
    put(3, 4, kNone, 2 * 65535 + 12);
    EXPECT_EQ(doc.grid.getObjectNumber(3, 4), 2 * 65535 + 12);
    EXPECT_EQ(c.backTile, 0x8011);
    EXPECT_EQ(c.middleTile, 9);
    EXPECT_EQ(c.door, 0x85);
    EXPECT_EQ(c.doorOffset, 2);
    EXPECT_EQ(c.aniFrame, 4);
    EXPECT_EQ(c.aniTick, 6);
    EXPECT_EQ(c.light, 3);
    EXPECT_EQ(host.objectRedraws, (std::vector<std::pair<int, int>>{{3, 4}}));
}

TEST_F(ObjectPlacementTest, CellsOutsideTheMapAreNeverWritten) {
    // The undo buffer, taken before any put, is the reference that the memcmp below checks every
    // byte against.
    doc.grid.saveUndo();
    for (auto [col, row] : {std::pair{-1, 0}, {0, -1}, {999, 0}, {0, 999}, {1010, 1010},
                            {100000, 5}, {-100000, -100000}}) {
        SCOPED_TRACE(testing::Message() << col << "," << row);
        put(col, row, kNone, 25);
        put(col, row, kCtrl, 65540);
        put(col, row, kAlt, 25);
    }
    EXPECT_EQ(std::memcmp(doc.grid.cells(), doc.grid.undoCells(), kGridBytes), 0);
    // (998, 998) is the last cell written, unlike 999.
    put(998, 998, kNone, 25);
    EXPECT_EQ(cell(998, 998).frontObject, 26);
}

// Through the mouse dispatch: the browser is asked at the click, the snapshot
// comes first and the map is modified even when nothing was placed.
class ObjectToolDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Thirty 2 by 2 pictures are written, so picture 25 exists to be selected.
        std::vector<OrbPicture> pictures(30, OrbPicture{2, 2, 0, 0, {1, 2, 3, 4}});
        ASSERT_TRUE(WriteOrbLibrary(dir.file("Objects.orb"), pictures, OrbFormat::Rgb565));
        session = std::make_unique<EditorSession>(host);
        // The session reads its files from the temp folder.
        session->formCreate(dir.path().string());
        session->formShow();
    }
    void click(int col, int row, ShiftState s = {}, MouseButton b = MouseButton::Left) {
        session->mouseDownAtCell(b, s, col, row);
    }
    MapCell& cell(int x, int y) { return session->doc().grid.at(x, y); }

    test::TempDir dir;
    ObjectRedrawHost host;
    std::unique_ptr<EditorSession> session;
};

TEST_F(ObjectToolDispatchTest, LeftClickPlacesTheCurrentColumnInPlacingModes) {
    session->objectBrowser().formShow();
    // Selecting picture 25 also switches the draw target to objects, as the next line checks.
    session->objectBrowser().objGridClick(25);
    EXPECT_EQ(session->tools().drawTarget, DrawTarget::Object);
    for (EditMode mode : {EditMode::Area, EditMode::Block, EditMode::Fill, EditMode::Limit}) {
        session->setEditMode(mode);
        cell(5, 6).frontObject = 0;
        // Each mode starts from 0, so reading 26 shows a new placement in that mode.
        click(5, 6);
        EXPECT_EQ(cell(5, 6).frontObject, 26) << int(mode);
    }
    click(7, 7, kCtrl);
    EXPECT_EQ(cell(7, 7).frontObject, kMark | 26);
    // The Right button neither places nor removes.
    click(7, 7, kNone, MouseButton::Right);
    EXPECT_EQ(cell(7, 7).frontObject, kMark | 26);
    EXPECT_TRUE(session->doc().modified);
    // Undo gives 0, the state before the Ctrl click, so the Right click took no snapshot of its
    // own.
    session->undo();
    EXPECT_EQ(cell(7, 7).frontObject, 0);
    click(7, 7, kAlt); // nothing to remove: still an edit
    EXPECT_EQ(cell(7, 7).frontObject, 0);
}

TEST_F(ObjectToolDispatchTest, NoSelectionStillSnapshotsAndModifies) {
    session->drawTargetItemClicked(DrawTarget::Object);
    // Picking a library whose file is absent leaves no picture selected.
    session->objectBrowser().cbOrbIndexListChange(3); // Objects4.orb is missing
    EXPECT_EQ(session->objectBrowser().selectedObjectNumber(), -1);
    cell(4, 4).light = 2;
    click(4, 4);
    EXPECT_TRUE(session->doc().modified);
    // The undo buffer was filled at the click, after the light byte was set. Index 4 * kGridSize +
    // 4 is cell (4, 4) whichever way the rows run.
    EXPECT_EQ(session->doc().grid.undoCells()[4 * kGridSize + 4].light, 2);
    EXPECT_EQ(cell(4, 4).frontObject, 0);
    EXPECT_TRUE(host.objectRedraws.empty());
}
