/*
 * Tests the attribute brush (PaintMarks) and the eraser (EraseCells) by comparing the whole grid,
 * byte for byte, with an expected copy. Each case fills the grid and snapshots it into `expected`
 * with expectFromNow. It then applies by hand the change the tool should make to that copy, runs
 * the tool and calls expectGridAsExpected. The brush only sets or clears bit 15 of the back or
 * front word. The eraser clears the object or middle layer and the door and animation bytes over a
 * square whose size depends on the keys held.
 */
#include "core/tools/erase_tool.h"
#include "core/tools/mark_tools.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>

using namespace mapedit;

namespace {

std::string Describe(const MapCell& c) {
    std::ostringstream out;
    // The byte fields are cast to int so they print as numbers, not as characters.
    out << "back=" << c.backTile << " middle=" << c.middleTile << " front=" << c.frontObject
        << " door=" << int(c.door) << " doorOffset=" << int(c.doorOffset) << " aniFrame=" << int(c.aniFrame)
        << " aniTick=" << int(c.aniTick) << " library=" << int(c.objectLibrary) << " light=" << int(c.light);
    return out.str();
}

// A cell with every field in use, marks included.
MapCell FullCell() {
    MapCell c{};
    // Bit 15 of backTile and frontObject and bit 7 of aniFrame are set, so the tests can see which
    // marks a tool keeps or clears.
    c.backTile = 0x8000 | 151;
    c.middleTile = 77;
    c.frontObject = 0x8000 | 6;
    c.door = 133;
    c.doorOffset = 2;
    c.aniFrame = 0x80 | 4;
    c.aniTick = 9;
    c.objectLibrary = 2;
    c.light = 3;
    return c;
}

class MarkEraseTest : public ::testing::Test {
protected:
    std::unique_ptr<MapDocument> doc = std::make_unique<MapDocument>();
    ToolState tools;
    EditorHost host;
    ToolContext ctx{*doc, tools, host};
    // A second full grid, kept on the heap like the document, holds the expected state.
    std::unique_ptr<MapGrid> expected = std::make_unique<MapGrid>();

    MapGrid& grid() { return doc->grid; }
    void fillBlock(const MapCell& cell, int x0, int y0, int x1, int y1) {
        // Both bounds are inclusive.
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) grid().at(x, y) = cell;
    }
    // This copies all kGridBytes of the live grid, margin cells included, so the later comparison
    // checks the whole store.
    void expectFromNow() { std::memcpy(static_cast<void*>(expected->cells()), grid().cells(), kGridBytes); }
    // Compares the whole grid with `expected`, naming the first cells that differ.
    void expectGridAsExpected() {
        // The loop stops after five differing cells to keep a failing report short. memcmp
        // compares raw bytes, so every field counts.
        int shown = 0;
        for (int x = 0; x < kGridSize && shown < 5; ++x)
            for (int y = 0; y < kGridSize && shown < 5; ++y)
                if (std::memcmp(&grid().at(x, y), &expected->at(x, y), sizeof(MapCell)) != 0) {
                    ADD_FAILURE() << "cell (" << x << ", " << y << ") is " << Describe(grid().at(x, y))
                                  << "\n  expected " << Describe(expected->at(x, y));
                    ++shown;
                }
    }
};

ShiftState Keys(bool shift, bool ctrl, bool alt = false) {
    ShiftState s;
    s.shift = shift;
    s.ctrl = ctrl;
    s.alt = alt;
    return s;
}

// ---- Attrib brush ----

struct BrushCase {
    const char* name;
    // which 0 targets backTile and 1 targets frontObject; other values paint nothing.
    int col, row, which;
    bool shift, ctrl;
    int x0, y0, x1, y1; // the block whose mark changes
};

TEST_F(MarkEraseTest, BrushSetsAndClearsOnlyTheMarkBitsOfItsSquare) {
    // Shift widens the square to two cells each way, clipped to 0..998. So (10, 20) covers 8..12
    // by 18..22, (0, 0) covers 0..2, and (998, 998) covers 996..998 even though the map is only 10
    // cells wide.
    const BrushCase cases[] = {
        {"left, one cell", 5, 5, 0, false, false, 5, 5, 5, 5},
        {"right with Shift at the corner", 0, 0, 1, true, false, 0, 0, 2, 2},
        {"left with Shift in the open", 10, 20, 0, true, false, 8, 18, 12, 22},
        {"Ctrl and left clear", 5, 5, 0, false, true, 5, 5, 5, 5},
        {"Ctrl, Shift and right clear", 7, 7, 1, true, true, 5, 5, 9, 9},
        {"grid corner, beyond the map", 998, 998, 1, true, false, 996, 996, 998, 998},
    };
    doc->width = doc->height = 10; // the brush ignores the map's size
    for (const BrushCase& c : cases) {
        SCOPED_TRACE(c.name);
        grid().zeroCells();
        MapCell plain{};
        plain.backTile = 151;
        plain.frontObject = 6;
        plain.middleTile = 4;
        // Ctrl clears marks, so its cases start from marked words. middleTile 4 must come through
        // untouched in every case.
        if (c.ctrl) { // start marked so that clearing shows
            plain.backTile |= 0x8000;
            plain.frontObject |= 0x8000;
        }
        fillBlock(plain, 0, 0, 1000, 1000);
        expectFromNow();
        for (int x = c.x0; x <= c.x1; ++x)
            for (int y = c.y0; y <= c.y1; ++y) {
                uint16_t& word = c.which == 0 ? expected->at(x, y).backTile : expected->at(x, y).frontObject;
                word = c.ctrl ? uint16_t(word & 0x7FFF) : uint16_t(word | 0x8000);
            }
        PaintMarks(ctx, c.col, c.row, c.which, Keys(c.shift, c.ctrl));
        expectGridAsExpected();
    }
}

TEST_F(MarkEraseTest, BrushWithoutButtonOrOutsideTheGridChangesNothing) {
    expectFromNow();
    // which 2 is no button, so nothing is painted even at a valid cell.
    PaintMarks(ctx, 5, 5, 2, Keys(true, false));
    PaintMarks(ctx, 999, 5, 0, Keys(false, false));
    PaintMarks(ctx, 5, -1, 1, Keys(false, false));
    PaintMarks(ctx, 1003, 1003, 0, Keys(true, false)); // 1001..1005 are margin cells
    // Coordinates at the int limits must still leave the grid unchanged.
    PaintMarks(ctx, -2147483647, 2147483647, 0, Keys(true, false));
    expectGridAsExpected();
}

// ---- Eraser ----

struct EraseCase {
    const char* name;
    int col, row;
    ShiftState keys;
    int x0, y0, x1, y1; // the erased block
};

TEST_F(MarkEraseTest, EraserClearsItsSquareByTheKeysHeld) {
    // Plain and Alt clicks clear one cell, Ctrl a 3 by 3 square and Shift a 21 by 21 square,
    // clipped to 0..998. So Shift at (3, 3) covers 0..13, and Shift at (995, 996) covers 985..998
    // by 986..998.
    const EraseCase cases[] = {
        {"plain click", 50, 50, Keys(false, false), 50, 50, 50, 50},
        {"Alt", 50, 50, Keys(false, false, true), 50, 50, 50, 50},
        {"Ctrl", 50, 50, Keys(false, true), 49, 49, 51, 51},
        {"Shift at (3, 3)", 3, 3, Keys(true, false), 0, 0, 13, 13},
        {"Shift wins over Ctrl", 50, 50, Keys(true, true), 40, 40, 60, 60},
        {"Ctrl and Alt at the grid's edge", 998, 0, Keys(false, true, true), 997, 0, 998, 1},
        {"Shift at the far corner", 995, 996, Keys(true, false), 985, 986, 998, 998},
    };
    for (const EraseCase& c : cases) {
        SCOPED_TRACE(c.name);
        grid().zeroCells();
        fillBlock(FullCell(), 0, 0, 1010, 1010);
        expectFromNow();
        for (int x = c.x0; x <= c.x1; ++x)
            for (int y = c.y0; y <= c.y1; ++y) {
                MapCell& e = expected->at(x, y);
                // Alt erases the middle tile instead of the front object.
                if (c.keys.alt)
                    e.middleTile = 0;
                else
                    e.frontObject = 0;
                // Ctrl also clears the back tile's mark, and still does so when Shift sets the
                // size.
                if (c.keys.ctrl) e.backTile &= 0x7FFF;
                // These bytes are cleared whatever keys are held; light and objectLibrary are
                // kept.
                e.aniFrame = e.aniTick = e.door = e.doorOffset = 0;
            }
        EraseCells(ctx, c.col, c.row, c.keys);
        expectGridAsExpected();
    }
}

TEST_F(MarkEraseTest, ErasedObjectLeavesItsLibraryBehind) {
    // 2 * 65535 + 6 is 131076, yet it reads back as 131075, and after the erase as 2 * 65535 - 1.
    // Both fit library * 65535 + front word - 1.
    grid().setObject(3, 4, 2 * 65535 + 6);
    ASSERT_EQ(grid().getObjectNumber(3, 4), 131075);
    EraseCells(ctx, 3, 4, Keys(false, false));
    EXPECT_EQ(grid().at(3, 4).objectLibrary, 2);
    EXPECT_EQ(grid().at(3, 4).frontObject, 0);
    EXPECT_EQ(grid().getObjectNumber(3, 4), 2 * 65535 - 1);
}

TEST_F(MarkEraseTest, EraserOutsideTheGridChangesNothing) {
    fillBlock(FullCell(), 0, 0, 1010, 1010);
    expectFromNow();
    // Column 999 is stored but lies outside the eraser's range.
    EraseCells(ctx, 999, 500, Keys(false, false));
    EraseCells(ctx, 1009, 1009, Keys(true, false));
    EraseCells(ctx, -11, 500, Keys(true, true));
    EraseCells(ctx, 2147483647, -2147483647 - 1, Keys(true, false));
    expectGridAsExpected();
}

} // namespace
