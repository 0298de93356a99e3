// The session's region commands: where each takes the undo snapshot, sets
// the modified flag, asks for redraws and notes its History row; failures
// that change nothing; and which other commands empty, trim or keep the
// selection.

#include "core/map/map_file.h"
#include "core/regions/clipboard_bytes.h"
#include "core/session/editor_session.h"
#include "map_fixture.h"
#include "recording_host.h"
#include "regions/cell_text.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace mapedit;
using test::CellOf;
using test::Fields;

namespace {

using Redraw = test::RecordingHost::Redraw;

// Copies the whole grid, all kGridCells cells, so it can be compared after a command.
std::vector<MapCell> copyOf(const MapCell* cells) { return {cells, cells + kGridCells}; }
bool same(const MapCell* cells, const std::vector<MapCell>& state) {
    // Byte-for-byte comparison over the full grid, kGridBytes long.
    return std::memcmp(cells, state.data(), kGridBytes) == 0;
}

class RegionSession : public ::testing::Test {
public:
    // The steps run in order: create and show the form, hook up History, then make a 20 x 16 map
    // through the host's size answer.
    RegionSession() {
        s.formCreate(dir.path().string());
        s.formShow();
        s.attachHistory(&history);
        host.mapSize = {{"20", "16"}};
        EXPECT_TRUE(s.newMap());
        // A 4 x 4 patch of full cells at (4, 4), and an undo copy that
        // differs from the map, so that a snapshot shows.
        for (int x = 4; x < 8; ++x)
            for (int y = 4; y < 8; ++y) grid().at(x, y) = CellOf("32773 6 32775 8 9 1 2 3 4");
        // The undo copy's first cell gets light 77 while map cell (0, 0) has 0. Any snapshot
        // overwrites the 77, so undoIsUntouched tells whether a command took one.
        grid().undoCells()[0].light = 77;
        // History, the modified flag and the recorded redraws are reset so that only the command
        // under test shows.
        s.restartHistory();
        s.doc().modified = false;
        host.redraws.clear();
    }

    MapGrid& grid() { return s.doc().grid; }
    RegionEditing& regions() { return s.regions(); }
    std::vector<std::string> tools() const {
        std::vector<std::string> out;
        for (const auto& e : history.entries()) out.push_back(e.note.tool);
        return out;
    }
    // std::as_const selects the const accessor, so this check cannot change anything itself.
    bool undoIsUntouched() const { return std::as_const(s).doc().grid.undoCells()[0].light == 77; }

    test::TempDir dir;
    test::RecordingHost host;
    EditHistory history;
    // Declared last so that host and history exist before the session that uses them.
    EditorSession s{host};
};

// Each editing command with a selection of (3, 3)..(5, 5) and all layers.
struct EditCase {
    const char* name;
    std::function<void(RegionEditing&)> act;
    bool modified;
    const char* tool;       // the History row, nullptr for none
    // The area the host is asked to redraw, compared whole with what the host recorded.
    Redraw redraw;          // {-1...} for none
    // The nine fields of cell (5, 5), as Fields prints them.
    const char* cell55;     // cell (5, 5) afterwards
};

const EditCase kEditCases[] = {
    {"Delete", [](RegionEditing& r) { r.deleteCells(); }, true, "Delete", {4, 4, 1, 1}, "0 0 0 0 0 0 0 0 0"},
    {"DeleteNothingChanges", [](RegionEditing& r) {
         // With lights chosen, (0, 0)..(1, 1) holds nothing to delete. The map does not count as
         // modified and no History row is added, though a snapshot is still taken.
         r.setLayers(LayerSet::of(RegionLayer::Lights));
         r.select(0, 0, 2, 2);
         r.deleteCells();
     }, false, nullptr, {-1, -1, -1, -1}, "32773 6 32775 8 9 1 2 3 4"},
    {"DeleteOneLayer", [](RegionEditing& r) {
         // Deleting only the marks turns 32773 into 5 and 32775 into 7 and leaves the other seven
         // fields as they were.
         r.setLayers(LayerSet::of(RegionLayer::Marks));
         r.deleteCells();
     }, true, "Delete", {4, 4, 1, 1}, "5 6 7 8 9 1 2 3 4"},
    {"Cut", [](RegionEditing& r) { r.cut(); }, true, "Cut", {4, 4, 1, 1}, "0 0 0 0 0 0 0 0 0"},
    {"PasteOverItself", [](RegionEditing& r) {
         // Pasting the copy onto its own place sets the modified flag, but adds no History row and
         // asks for no redraw.
         r.copy();
         r.paste(3, 3);
     }, true, nullptr, {-1, -1, -1, -1}, "32773 6 32775 8 9 1 2 3 4"},
    {"PasteMoved", [](RegionEditing& r) {
         r.copy();
         r.paste(5, 5); // parity: (5 - 3) is even, stays
     }, true, "Paste", {5, 5, 2, 2}, "0 0 0 0 0 0 0 0 0"},
    {"PasteOutsideTheMap", [](RegionEditing& r) {
         r.copy();
         r.paste(21, 0); // columns 21..23: (21 - 3) is even, so no step back into the map
     }, false, nullptr, {-1, -1, -1, -1}, "32773 6 32775 8 9 1 2 3 4"},
    {"Replace", [](RegionEditing& r) { r.replace({RegionLayer::Lights, {4, 0}, {9, 0}}); }, true, "Replace",
     {4, 4, 3, 3}, "32773 6 32775 8 9 1 2 3 9"},
    {"ReplaceInSelection", [](RegionEditing& r) { r.replace({RegionLayer::Lights, {4, 0}, {9, 0}}, true); }, true,
     "Replace", {4, 4, 1, 1}, "32773 6 32775 8 9 1 2 3 9"},
    {"ReplaceSameValue", [](RegionEditing& r) { r.replace({RegionLayer::Lights, {4, 0}, {4, 0}}); }, true, nullptr,
     {-1, -1, -1, -1}, "32773 6 32775 8 9 1 2 3 4"},
    {"ReplaceNoMatch", [](RegionEditing& r) { r.replace({RegionLayer::Lights, {5, 0}, {9, 0}}); }, false, nullptr,
     {-1, -1, -1, -1}, "32773 6 32775 8 9 1 2 3 4"},
};

class RegionEdits : public RegionSession, public ::testing::WithParamInterface<EditCase> {};

TEST_P(RegionEdits, SnapshotModifiedRedrawAndHistoryRow) {
    const EditCase& c = GetParam();
    ASSERT_EQ(regions().select(3, 3, 3, 3), RegionResult::Done);
    regions().setLayers(LayerSet::of(RegionLayer::Middle)); // no big tiles: exactly (3,3)..(5,5)
    ASSERT_EQ(regions().select(3, 3, 3, 3), RegionResult::Done);
    // All layers again, so the command works on every layer while the selection keeps its exact 3
    // x 3 shape.
    regions().setLayers(LayerSet::all());
    const std::vector<MapCell> before = copyOf(grid().cells());
    c.act(regions());
    // The undo copy starts out different from the map (light 77), so matching the map as it was
    // before proves that every case takes a snapshot, even the ones that change nothing.
    EXPECT_TRUE(same(grid().undoCells(), before)) << "the snapshot is the map before the command";
    EXPECT_EQ(s.doc().modified, c.modified);
    EXPECT_EQ(tools(), c.tool ? std::vector<std::string>{c.tool} : std::vector<std::string>{});
    const std::vector<Redraw> redraws =
        c.redraw.x0 < 0 ? std::vector<Redraw>{} : std::vector<Redraw>{c.redraw};
    EXPECT_EQ(host.redraws, redraws);
    EXPECT_EQ(Fields(grid().at(5, 5)), c.cell55);
    s.undo();
    EXPECT_TRUE(same(grid().cells(), before)) << "Ctrl+Z takes the command back";
}

// Names each instance after its case, so a failure shows which command it was.
INSTANTIATE_TEST_SUITE_P(Commands, RegionEdits, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Failures: no snapshot, no flag, no row, no redraw; selection and clipboard stay.
TEST_F(RegionSession, FailuresChangeNothing) {
    const std::vector<MapCell> before = copyOf(grid().cells());
    // With nothing selected and nothing copied, each command reports why and stops.
    EXPECT_EQ(regions().copy(), RegionResult::EmptySelection);
    EXPECT_EQ(regions().cut(), RegionResult::EmptySelection);
    EXPECT_EQ(regions().deleteCells(), RegionResult::EmptySelection);
    EXPECT_EQ(regions().paste(1, 1), RegionResult::EmptyClipboard);
    // A 2 x 2 selection and a copy of it, so the later checks can show that failed commands keep
    // both.
    regions().select(4, 4, 2, 2);
    regions().copy();
    const size_t clipCells = regions().clipboard().cells.size();
    // Zero width, and a negative height under Remove, make empty rectangles that leave the
    // selection alone.
    EXPECT_EQ(regions().select(0, 0, 0, 5), RegionResult::EmptyRectangle);
    EXPECT_EQ(regions().select(0, 0, 5, -1, SelectOp::Remove), RegionResult::EmptyRectangle);
    // The map is 20 wide, so column 20 is already outside it.
    EXPECT_EQ(regions().selectSame(20, 0), RegionResult::OutsideMap);
    EXPECT_EQ(regions().selectSame(-1, 0), RegionResult::OutsideMap);
    EXPECT_EQ(regions().selectSame(0, 0), RegionResult::NothingFilled);
    regions().setLayers(LayerSet::of(RegionLayer::Marks));
    EXPECT_EQ(regions().selectSame(4, 4), RegionResult::NothingFilled) << "marks have no value";
    // Still the four cells selected before the failures.
    EXPECT_EQ(regions().selection().count(), 4u);
    EXPECT_EQ(regions().clipboard().cells.size(), clipCells);
    EXPECT_TRUE(same(grid().cells(), before));
    EXPECT_TRUE(undoIsUntouched());
    EXPECT_FALSE(s.doc().modified);
    EXPECT_TRUE(history.entries().empty());
    EXPECT_TRUE(host.redraws.empty());
}

// Find Next walks the map in reading order and goes round; a cell with
// nothing of the chosen layers finds nothing.
TEST_F(RegionSession, FindNextWalksReadingOrderAndGoesRound) {
    // Copying the patch's first cell to (10, 2) adds a match before the patch in reading order, so
    // the search has to go round.
    grid().at(10, 2) = grid().at(4, 4);
    using Cell = std::optional<std::pair<int, int>>;
    // From (7, 4) the search moves to the next row, (4, 5). From (7, 7), the patch's last cell, it
    // goes round past the map's end to (10, 2). An empty cell like (0, 0) finds nothing.
    const struct {
        int x, y;
        Cell want;
    } cases[] = {
        {4, 4, Cell{{5, 4}}},   {7, 4, Cell{{4, 5}}},   {7, 7, Cell{{10, 2}}},
        {10, 2, Cell{{4, 4}}},  {0, 0, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(regions().findNext(c.x, c.y), c.want) << c.x << "," << c.y;
    grid().at(10, 2) = MapCell{};
    for (int x = 4; x < 8; ++x)
        for (int y = 4; y < 8; ++y)
            if (x != 6 || y != 5) grid().at(x, y).frontObject &= 0x8000;
    regions().setLayers(LayerSet::of(RegionLayer::Objects));
    // With one match, the walk goes round the whole map and ends on the starting cell.
    EXPECT_EQ(regions().findNext(6, 5), (Cell{{6, 5}})) << "the only cell finds itself";
    EXPECT_TRUE(history.entries().empty());
    EXPECT_FALSE(s.doc().modified);
}

TEST_F(RegionSession, SelectSnapsWithBackgroundChosen) {
    regions().select(5, 5, 1, 1);
    // With background chosen, a one-cell rectangle at (5, 5) snaps out to the 2 x 2 box (4,
    // 4)..(6, 6).
    EXPECT_EQ(regions().selection().bounds(), (CellBox{4, 4, 6, 6}));
    regions().setLayers(*ParseLayerList("middle,lights"));
    regions().select(5, 5, 1, 1, SelectOp::Add);
    regions().select(4, 4, 1, 2, SelectOp::Remove);
    // Adding (5, 5) changes nothing. Removing the 1 x 2 column at (4, 4) takes two of the four
    // cells, which leaves 2.
    EXPECT_EQ(regions().selection().count(), 2u);
    regions().selectAll();
    EXPECT_EQ(regions().selection().count(), 20u * 16);
    regions().selectNone();
    EXPECT_TRUE(regions().selection().empty());
}

TEST_F(RegionSession, EmptyLayerChoiceIsIgnored) {
    regions().setLayers(LayerSet::of(RegionLayer::Doors));
    regions().setLayers(LayerSet{});
    // An empty layer choice is ignored, and the earlier choice of doors stays.
    EXPECT_EQ(regions().layers(), LayerSet::of(RegionLayer::Doors));
}

TEST_F(RegionSession, ReplaceSnapshotsAndCountsEvenWithoutAMatch) {
    // All 16 patch cells match the object rule. Counting takes no snapshot.
    EXPECT_EQ(regions().countReplace({RegionLayer::Objects, {7, 3}, {1, 1}}), 16u);
    EXPECT_TRUE(undoIsUntouched()) << "a count changes nothing";
    EXPECT_EQ(regions().replace({RegionLayer::Objects, {8, 3}, {1, 1}}), 0u);
    // A replace with no match still takes a snapshot, but does not mark the map modified.
    EXPECT_FALSE(undoIsUntouched());
    EXPECT_FALSE(s.doc().modified);
    EXPECT_EQ(regions().replace({RegionLayer::Objects, {7, 3}, {1, 1}}, true), 0u) << "empty selection";
    EXPECT_EQ(regions().replace({RegionLayer::Objects, {7, 3}, {300, 2}}), 16u);
    // The third field goes from 32775 to 33068, which is 32775 - 7 + 300, and the eighth field
    // goes from 3 to 2.
    EXPECT_EQ(Fields(grid().at(4, 4)), "32773 6 33068 8 9 1 2 2 4");
}

// A value outside the layer is refused before anything: no cell is cut to
// the layer's bits, no undo snapshot, no History row, not modified.
TEST_F(RegionSession, ReplaceOutsideTheLayerChangesNothing) {
    // Each rule below has a value outside its layer's range.
    const std::vector<MapCell> before(grid().cells(), grid().cells() + kGridCells);
    const std::vector<std::string> rows = tools();
    for (const ReplaceRule& rule : {ReplaceRule{RegionLayer::Objects, {7, 3}, {300, 258}},
                                    ReplaceRule{RegionLayer::Middle, {6, 0}, {65536, 0}},
                                    ReplaceRule{RegionLayer::Background, {5, 0}, {-1, 0}},
                                    ReplaceRule{RegionLayer::Lights, {256, 0}, {1, 0}}}) {
        EXPECT_EQ(regions().countReplace(rule), 0u);
        EXPECT_EQ(regions().replace(rule), 0u);
    }
    EXPECT_TRUE(undoIsUntouched());
    EXPECT_FALSE(s.doc().modified);
    EXPECT_TRUE(same(grid().cells(), before));
    EXPECT_EQ(tools(), rows);
    EXPECT_TRUE(host.redraws.empty());
}

TEST_F(RegionSession, PasteSelectsItsTargetsInTheMap) {
    regions().setLayers(LayerSet::of(RegionLayer::Lights));
    regions().select(4, 4, 4, 4);
    regions().copy();
    regions().selectNone();
    host.selectionChanges = 0;
    // (18, 14): two columns and two rows stay in the 20 x 16 map.
    ASSERT_EQ(regions().paste(18, 14), RegionResult::Done);
    // Only columns 18..19 and rows 18..15 of the 20 x 16 map can take the 4 x 4 copy, so four
    // cells are pasted and selected, with one selection-change notice.
    EXPECT_EQ(regions().selection().count(), 4u);
    EXPECT_EQ(regions().selection().bounds(), (CellBox{18, 14, 20, 16}));
    EXPECT_EQ(host.selectionChanges, 1);
    EXPECT_EQ(grid().at(19, 15).light, 4);
    EXPECT_EQ(grid().at(20, 16).light, 0) << "outside the map";
}

TEST_F(RegionSession, TheClipboardOutlivesLoadsAndTravelsAsBytes) {
    regions().select(4, 4, 2, 2);
    regions().copy();
    // The clipboard as bytes, to be read back after a new map.
    const std::string bytes = regions().clipboardBytes();
    const std::vector<std::string> names = regions().libraryNames();
    // The bytes travel with ten library names, and reading them back reports the same names in the
    // same order.
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names[0], "Tiles.orb");
    EXPECT_EQ(names[2], "Objects.orb");
    host.mapSize = {{"30", "30"}};
    ASSERT_TRUE(s.newMap());
    // A new map empties the selection but keeps the clipboard.
    EXPECT_TRUE(regions().selection().empty());
    EXPECT_EQ(regions().clipboard().cells.size(), 4u);
    std::vector<std::string> read;
    // Bytes that cannot be parsed are refused, and the clipboard keeps its four cells.
    EXPECT_FALSE(regions().setClipboardFromBytes("nonsense", &read));
    EXPECT_EQ(regions().clipboard().cells.size(), 4u);
    ASSERT_TRUE(regions().setClipboardFromBytes(bytes, &read));
    EXPECT_EQ(read, names);
    ASSERT_EQ(regions().paste(10, 10), RegionResult::Done);
    // Pasting at (10, 10) puts the copied (5, 5) at (11, 11), every field unchanged.
    EXPECT_EQ(Fields(grid().at(11, 11)), "32773 6 32775 8 9 1 2 3 4");
}

// Which commands empty the selection, trim it or keep it.
struct KeepCase {
    const char* name;
    std::function<bool(RegionSession&)> act; // false when the command failed
    size_t selected;                         // of the 6 x 6 selection at (4, 4)
};

class SelectionAcrossCommands : public RegionSession, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(SelectionAcrossCommands, EmptiedTrimmedOrKept) {
    // Selected under Middle so that it does not snap: exactly 6 x 6 = 36 cells at (4, 4), with all
    // layers chosen again afterwards.
    regions().setLayers(LayerSet::of(RegionLayer::Middle));
    regions().select(4, 4, 6, 6);
    regions().setLayers(LayerSet::all());
    GetParam().act(*this);
    EXPECT_EQ(regions().selection().count(), GetParam().selected);
}

// Loading a map empties the selection, and so does any load that succeeds. Failed or cancelled
// loads keep all 36 cells, and so do edits and scrolling.
const KeepCase kKeepCases[] = {
    {"New", [](RegionSession& t) { return t.s.newMap(); }, 0},
    {"NewTooLarge", [](RegionSession& t) {
         t.host.mapSize = {{"1000", "5"}};
         return !t.s.newMap();
     }, 36},
    {"NewCancelled", [](RegionSession& t) {
         t.host.mapSize.reset();
         return !t.s.newMap();
     }, 36},
    {"Open", [](RegionSession& t) {
         const std::string path = t.dir.file("a.map");
         test::WriteFilledMap(path, 8, 8, 3);
         t.host.openFile = path;
         return t.s.openMap();
     }, 0},
    {"OpenOld", [](RegionSession& t) {
         const std::string path = t.dir.file("a.map");
         test::WriteFilledMap(path, 8, 8, 3);
         t.host.openFile = path;
         return t.s.openOldFormat();
     }, 0},
    {"OpenFails", [](RegionSession& t) {
         t.host.openFile = t.dir.file("missing.map");
         return !t.s.openMap();
     }, 36},
    {"BatchConvert", [](RegionSession& t) {
         const std::string path = t.dir.file("a.map");
         test::WriteFilledMap(path, 8, 8, 3);
         t.host.openFiles = {path};
         return t.s.batchConvertOld();
     }, 0},
    {"BatchConvertFails", [](RegionSession& t) {
         t.host.openFiles = {t.dir.file("missing.map")};
         return !t.s.batchConvertOld();
     }, 36},
    {"ResizeSmaller", [](RegionSession& t) {
         // The selection covers columns 4..9 and rows 4..9. A 7 x 8 map keeps columns 4..6 and
         // rows 4..7: 3 x 4 = 12.
         t.host.mapSize = {{"7", "8"}};
         return t.s.resize();
     }, 3 * 4},
    {"ResizeToNothing", [](RegionSession& t) {
         // A width of 0 leaves no cell to hold a selection.
         t.host.mapSize = {{"0", "8"}};
         return t.s.resize();
     }, 0},
    {"ResizeLarger", [](RegionSession& t) {
         t.host.mapSize = {{"40", "40"}};
         return t.s.resize();
     }, 36},
    {"ClearEdited", [](RegionSession& t) { return t.s.clearEdited(); }, 36},
    {"Undo", [](RegionSession& t) {
         t.s.undo();
         return true;
     }, 36},
    {"MapScroll", [](RegionSession& t) {
         t.host.shiftX = "2";
         t.s.mapScroll();
         return true;
     }, 36},
    {"Paint", [](RegionSession& t) {
         t.s.setEditMode(EditMode::Area);
         t.s.mouseDownAtCell(MouseButton::Left, {}, 5, 5);
         return true;
     }, 36},
};

INSTANTIATE_TEST_SUITE_P(Commands, SelectionAcrossCommands, ::testing::ValuesIn(kKeepCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegionSession, LoadingASegmentWindowEmptiesTheSelection) {
    SegmentProject& project = s.segments();
    // A new 2 x 2 project "S". Its folder is set afterwards, so that loading a window can find its
    // files.
    project.edIdent = "S";
    project.edCol = "2";
    project.edRow = "2";
    ASSERT_TRUE(project.btnNewClick());
    project.projectDir = dir.path().string() + "/";
    regions().select(1, 1, 3, 3);
    ASSERT_TRUE(project.btnEditClick());
    // Loading the segment window empties the selection, as opening a map does.
    EXPECT_TRUE(regions().selection().empty());
    // With all layers chosen, the 3 x 3 rectangle at (1, 1) snaps out to the 4 x 4 box at (0, 0):
    // 16 cells.
    regions().select(1, 1, 3, 3);
    project.projectDir.clear();
    // Without a project folder the edit is refused, and the 16 selected cells stay.
    EXPECT_FALSE(project.btnEditClick()) << "refused without a folder";
    EXPECT_EQ(regions().selection().count(), 16u);
}

} // namespace
