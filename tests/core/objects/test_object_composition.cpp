// The object editor's composition: the cell operations with their scan and
// insert rule, shifting, the animation controls, the paint-box geometry, the
// door test and the rules of a mouse press.

#include "core/objects/object_composition.h"

#include <gtest/gtest.h>

#include <limits>

using namespace mapedit;

namespace {

// -1 for tile and object is how the tests below expect an empty slot to read in a freshly made
// record.
ObjSetCell Record(int x, int y, int tile = -1, int object = -1) {
    ObjSetCell c;
    c.x = x;
    c.y = y;
    c.tileImage = tile;
    c.objectNum = object;
    return c;
}

// The positions in list order, so tests can check the order the composition keeps.
std::vector<std::pair<int, int>> Places(const ObjectComposition& comp) {
    std::vector<std::pair<int, int>> out;
    for (const ObjSetCell& c : comp.cells()) out.emplace_back(c.x, c.y);
    return out;
}

// The distinct selections (object 7, tile 12) let a test tell which of them a press placed.
PressControls Mode(ComposeMode mode) {
    PressControls p;
    p.mode = mode;
    p.selectedObject = 7;
    p.selectedTile = 12;
    return p;
}

} // namespace

// --- PutCell and the scan rule ------------------------------------------------

TEST(ObjectCompositionPut, NewRecordsGetEmptyValuesForOmittedArguments) {
    ObjectComposition comp;
    // putCell takes (x, y, marks, object, tile). An omitted value leaves the field as the record
    // had it, or -1 or 0 for a new record.
    comp.putCell(0, 0, std::nullopt, 5);
    comp.putCell(2, 0, std::nullopt, std::nullopt, 9);
    comp.putCell(1, 0, 2);
    ASSERT_EQ(comp.cells().size(), 3u);
    ObjSetCell object = Record(0, 0, -1, 5);
    ObjSetCell tile = Record(2, 0, 9, -1);
    ObjSetCell mark = Record(1, 0);
    mark.marks = 2;
    // All three records share row 0, so they keep the order they were made in, not x order.
    EXPECT_EQ(comp.cells()[0], object);
    EXPECT_EQ(comp.cells()[1], tile);
    EXPECT_EQ(comp.cells()[2], mark);
}

TEST(ObjectCompositionPut, ExistingRecordKeepsWhatIsNotGivenAndXorsMarks) {
    ObjectComposition comp;
    comp.putCell(0, 0, std::nullopt, std::nullopt, 4);
    comp.putCell(0, 0, std::nullopt, 6);
    // Marks are XORed in: 2 then 1 gives 3. Repeating both presses gives 3 ^ 2 ^ 1 = 0.
    comp.putCell(0, 0, 2);
    comp.putCell(0, 0, 1);
    ASSERT_EQ(comp.cells().size(), 1u);
    EXPECT_EQ(comp.cells()[0].tileImage, 4);
    EXPECT_EQ(comp.cells()[0].objectNum, 6);
    EXPECT_EQ(comp.cells()[0].marks, 3);
    // A second press with "MFR" clears the front mark; the record stays.
    comp.putCell(0, 0, 2);
    comp.putCell(0, 0, 1);
    // A record whose marks return to 0 is not removed.
    ASSERT_EQ(comp.cells().size(), 1u);
    EXPECT_EQ(comp.cells()[0].marks, 0);
}

TEST(ObjectCompositionPut, MinusOneObjectOrTileDoesNothingAtAll) {
    ObjectComposition comp;
    // A -1 object or tile turns the whole call into a no-op, so neither call creates a record.
    comp.putCell(0, 0, 2, -1);
    comp.putCell(0, 0, 2, std::nullopt, -1);
    EXPECT_TRUE(comp.empty());
    comp.putCell(0, 0, std::nullopt, 3);
    // Even on an existing record, the marks given alongside a -1 object are dropped.
    comp.putCell(0, 0, 2, -1); // the marks are not applied either
    EXPECT_EQ(comp.cells()[0].marks, 0);
    EXPECT_EQ(comp.cells()[0].objectNum, 3);
}

TEST(ObjectCompositionPut, NewRecordsStayOrderedByRowThenByTimeMade) {
    ObjectComposition comp;
    comp.putCell(0, 2, std::nullopt, 1);
    comp.putCell(5, 0, std::nullopt, 2);
    comp.putCell(-3, 1, std::nullopt, 3);
    comp.putCell(9, 0, std::nullopt, 4);
    comp.putCell(1, 2, std::nullopt, 5);
    comp.putCell(0, -1, std::nullopt, 6);
    // Rows ascend and each row keeps making order: (5, 0) before (9, 0). (0, -1), made last, goes
    // to the front because of its row.
    const std::vector<std::pair<int, int>> expected{{0, -1}, {5, 0}, {9, 0}, {-3, 1}, {0, 2}, {1, 2}};
    EXPECT_EQ(Places(comp), expected);
}

TEST(ObjectCompositionPut, ScanStopsAtAHigherRowBeforeALaterRecordOfTheSameCell) {
    // After a shift the list is out of row order: the scan meets row 1 before
    // the record of (0, 0) further on and creates a second record there.
    ObjectComposition comp;
    comp.putCell(0, 2, std::nullopt, 1);
    // Records with a big tile are not moved by shiftCells, so this one holds row 1 while the
    // object climbs from row 2 to row 0 behind it.
    comp.putCell(4, 1, std::nullopt, std::nullopt, 8); // a big tile: stays put
    comp.shiftCells(ShiftDirection::Up);
    comp.shiftCells(ShiftDirection::Up); // the object is at (0, 0), after row 1
    ASSERT_EQ(Places(comp), (std::vector<std::pair<int, int>>{{4, 1}, {0, 0}}));
    // The scan stops at the first record of a higher row, (4, 1), and inserts a new record there.
    // The existing (0, 0) record further on is never reached.
    comp.putCell(0, 0, 2);
    ASSERT_EQ(comp.cells().size(), 3u);
    EXPECT_EQ(comp.cells()[0].marks, 2); // the new record, before the tile's row
    EXPECT_EQ(comp.cells()[0].objectNum, -1);
    EXPECT_EQ(comp.cells()[2].marks, 0);
    EXPECT_EQ(comp.cells()[2].objectNum, 1);
    // FindCell answers the later of the two.
    EXPECT_EQ(comp.findCell(0, 0), &comp.cells()[2]);
}

// --- Lights and doors ----------------------------------------------------------

TEST(ObjectCompositionLightDoor, LightKeepsLowBitsAndMinusOneIsRefused) {
    ObjectComposition comp;
    // -1 light creates no record.
    comp.putLight(1, 1, -1);
    EXPECT_TRUE(comp.empty());
    comp.putLight(1, 1, 3);
    ObjSetCell lit = Record(1, 1);
    lit.light = 3;
    EXPECT_EQ(comp.cells()[0], lit);
    // 0x104 is stored as 4: the 0x100 bit is dropped.
    comp.putLight(1, 1, 0x104);
    EXPECT_EQ(comp.cells()[0].light, 4);
    comp.putCell(1, 1, std::nullopt, 9);
    // A light on an existing record leaves its object in place.
    comp.putLight(1, 1, 2);
    EXPECT_EQ(comp.cells()[0].objectNum, 9);
    EXPECT_EQ(comp.cells()[0].light, 2);
}

TEST(ObjectCompositionLightDoor, DoorAndGateRules) {
    struct Case {
        int before;
        int door;
        int offset;
        bool core;
        int door_after;
        int offset_after;
    };
    // before -1: no record yet.
    const Case cases[] = {
        {-1, 3, 1, false, 3, 1},   {-1, 3, 1, true, 131, 1},  {3, 0, 7, true, 131, 7},
        {131, 5, 2, false, 133, 2}, {3, 5, 2, false, 5, 2},    {-1, 200, 300, false, 200, 44},
        {133, 0, 0, false, 128, 0},
    };
    for (const Case& c : cases) {
        ObjectComposition comp;
        if (c.before >= 0) {
            ObjectSet set{Record(0, 0)};
            set[0].door = uint8_t(c.before);
            // Loading a one-record set gives the door a "before" value without going through
            // putDoor.
            comp.loadCells(&set);
        }
        comp.putDoor(0, 0, c.door, c.offset, c.core);
        ASSERT_EQ(comp.cells().size(), 1u);
        EXPECT_EQ(comp.cells()[0].door, c.door_after) << c.before << " " << c.door;
        EXPECT_EQ(comp.cells()[0].doorOffset, c.offset_after);
        EXPECT_EQ(comp.cells()[0].tileImage, -1);
        EXPECT_EQ(comp.cells()[0].objectNum, -1);
    }
}

TEST(ObjectCompositionLightDoor, MinusOneDoorOrOffsetDoesNothing) {
    ObjectComposition comp;
    // -1 for either the door or the offset creates nothing.
    comp.putDoor(0, 0, -1, 2, false);
    comp.putDoor(0, 0, 2, -1, true);
    EXPECT_TRUE(comp.empty());
}

// --- Finding, deleting, shifting, loading -------------------------------------

TEST(ObjectCompositionList, DeleteRemovesEveryRecordOfTheCell) {
    // Two records share (0, 0). findCell answers the later one (tile 4), while deleteCellsAt
    // removes both.
    ObjectSet set{Record(0, 0, -1, 1), Record(1, 0, -1, 2), Record(0, 0, 4, -1)};
    ObjectComposition comp;
    comp.loadCells(&set);
    EXPECT_EQ(comp.findCell(0, 0)->tileImage, 4);
    comp.deleteCellsAt(0, 0);
    ASSERT_EQ(comp.cells().size(), 1u);
    EXPECT_EQ(comp.cells()[0].objectNum, 2);
    EXPECT_EQ(comp.findCell(0, 0), nullptr);
}

TEST(ObjectCompositionList, ShiftMovesOnlyRecordsWithoutABigTile) {
    // Record 1 has tile 3, so it stays at (0, 0) together with its object 6. Records with tile -1
    // move, including the empty one at (-1, 2).
    ObjectSet set{Record(0, 0, -1, 5), Record(0, 0, 3, 6), Record(-1, 2, -1, -1)};
    struct Case {
        ShiftDirection dir;
        std::pair<int, int> moved;
    };
    const Case cases[] = {{ShiftDirection::Right, {1, 0}}, {ShiftDirection::Left, {-1, 0}},
                          {ShiftDirection::Up, {0, -1}},   {ShiftDirection::Down, {0, 1}}};
    for (const Case& c : cases) {
        ObjectComposition comp;
        comp.loadCells(&set);
        comp.shiftCells(c.dir);
        EXPECT_EQ(Places(comp)[0], c.moved);
        EXPECT_EQ(Places(comp)[1], std::make_pair(0, 0)); // the big tile and its object stay
        EXPECT_EQ(comp.cells()[1].objectNum, 6);
        EXPECT_EQ(comp.cells()[2].x, -1 + c.moved.first);
        EXPECT_EQ(comp.cells()[2].y, 2 + c.moved.second);
    }
}

TEST(ObjectCompositionList, ShiftAtTheEndOfTheNumberRangeWraps) {
    ObjectSet set{Record(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min())};
    ObjectComposition comp;
    comp.loadCells(&set);
    // Right adds 1 to x and Up subtracts 1 from y. At the int32 limits these wrap: max + 1 gives
    // min, and min - 1 gives max.
    comp.shiftCells(ShiftDirection::Right);
    comp.shiftCells(ShiftDirection::Up);
    EXPECT_EQ(comp.cells()[0].x, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(comp.cells()[0].y, std::numeric_limits<int32_t>::max());
}

TEST(ObjectCompositionList, LoadAndStoreCopyRecordByRecord) {
    ObjectSet set{Record(0, 0, 1, 2), Record(3, 4)};
    ObjectComposition comp;
    comp.putCell(9, 9, std::nullopt, 1);
    // Loading replaces the list: the earlier (9, 9) record is gone.
    comp.loadCells(&set);
    EXPECT_EQ(comp.cells(), set);
    set[0].x = 77; // the composition holds its own copy
    EXPECT_EQ(comp.cells()[0].x, 0);
    ObjectSet out{Record(5, 5)};
    // storeCells appends after what out already holds, so the (5, 5) record stays first and out
    // grows to 3.
    comp.storeCells(out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1], comp.cells()[0]);
    // A null set empties the composition.
    comp.loadCells(nullptr);
    EXPECT_TRUE(comp.empty());
}

// --- Animation controls -----------------------------------------------------------

TEST(ObjectCompositionAni, LoadTakesTheFirstRecord) {
    ObjectSet set{Record(0, 0), Record(1, 0)};
    set[0].aniFrame = 4;
    set[0].aniTick = 9;
    set[0].alpha = true;
    set[1].aniFrame = 1;
    // Only the first record counts; set[1]'s frames are ignored. An empty set gives 0, 0 and
    // false.
    const AniControls got = LoadAniControls(set);
    EXPECT_EQ(got.frames, 4);
    EXPECT_EQ(got.tick, 9);
    EXPECT_TRUE(got.alpha);
    const AniControls none = LoadAniControls({});
    EXPECT_EQ(none.frames, 0);
    EXPECT_EQ(none.tick, 0);
    EXPECT_FALSE(none.alpha);
}

TEST(ObjectCompositionAni, ApplyGivesEveryRecordTheSameValues) {
    struct Case {
        AniControls controls;
        int frames, tick;
        bool alpha;
    };
    // Frames 0 forces alpha off. 260 and -1 keep their low 8 bits, giving 4 and 255. Negative
    // frames leave every record as it was, tick and alpha included.
    const Case cases[] = {
        {{0, 5, true}, 0, 5, false},      // alpha only with frames
        {{4, 2, true}, 4, 2, true},
        {{4, 2, false}, 4, 2, false},
        {{260, -1, true}, 4, 255, true}, // low 8 bits
        {{-1, 3, true}, 7, 8, true},      // negative frames: unchanged
    };
    for (const Case& c : cases) {
        ObjectSet set{Record(0, 0), Record(1, 1)};
        for (ObjSetCell& r : set) {
            r.aniFrame = 7;
            r.aniTick = 8;
            r.alpha = true;
        }
        ApplyAniControls(set, c.controls);
        for (const ObjSetCell& r : set) {
            EXPECT_EQ(r.aniFrame, c.frames) << c.controls.frames;
            EXPECT_EQ(r.aniTick, c.tick) << c.controls.frames;
            EXPECT_EQ(r.alpha, c.alpha) << c.controls.frames;
        }
    }
}

TEST(ObjectCompositionAni, SpinValueIsTheTextsNumberOrZero) {
    EXPECT_EQ(SpinValue("12"), 12);
    EXPECT_EQ(SpinValue("-1"), -1);
    EXPECT_EQ(SpinValue(""), 0);
    EXPECT_EQ(SpinValue("abc"), 0);
    // The whole text must be a number, so "3x" gives 0, the same as empty text or letters.
    EXPECT_EQ(SpinValue("3x"), 0);
}

// --- Geometry --------------------------------------------------------------------

TEST(ObjectCompositionGeometry, PointToCellRoundsTowardMinusInfinity) {
    // Paint box 401 x 301: origin cell at x 152..199, y 150..181.
    struct Case {
        int px, py, c, r;
    };
    // Cells are 48 x 32. For example, (0, 0) gives column floor((0 - 152) / 48) = -4 and row
    // floor((0 - 150) / 32) = -5, and (104, 118) is exactly one cell up and left of the origin:
    // (-1, -1).
    const Case cases[] = {{152, 150, 0, 0}, {199, 181, 0, 0}, {151, 150, -1, 0}, {200, 149, 1, -1},
                          {104, 118, -1, -1}, {103, 117, -2, -2}, {0, 0, -4, -5}};
    for (const Case& c : cases) {
        EXPECT_EQ(PointToCell(c.px, c.py, 401, 301), std::make_pair(c.c, c.r)) << c.px << "," << c.py;
        // Whatever cell a pixel maps to, CellOrigin of that cell must give a 48 x 32 rectangle
        // containing the pixel.
        const auto [left, top] = CellOrigin(c.c, c.r, 401, 301);
        EXPECT_LE(left, c.px);
        EXPECT_GT(left + 48, c.px);
        EXPECT_LE(top, c.py);
        EXPECT_GT(top + 32, c.py);
    }
    // Plain C++ division would give 0 for -1 / 48. FloorDiv gives -1.
    EXPECT_EQ(FloorDiv(-1, 48), -1);
    EXPECT_EQ(FloorDiv(-48, 48), -1);
    EXPECT_EQ(FloorDiv(47, 48), 0);
}

// --- Detail grid and door test ----------------------------------------------------

TEST(ObjectCompositionDetail, SelectedObjectAndColumnCount) {
    // The arguments are (library, column, picture count). The result is library * 65535 + column,
    // or -1 when the column lies outside 0..count - 1.
    EXPECT_EQ(SelectedObject(0, 3, 10), 3);
    EXPECT_EQ(SelectedObject(1, 3, 10), 65535 + 3);
    EXPECT_EQ(SelectedObject(1, 10, 10), -1);
    EXPECT_EQ(SelectedObject(0, -1, 10), -1);
    EXPECT_EQ(SelectedObject(2, 0, 0), -1);
    // The column count is at least 1, even with no pictures, and at most 65535.
    EXPECT_EQ(DetailColumnCount(0), 1);
    EXPECT_EQ(DetailColumnCount(40), 40);
    EXPECT_EQ(DetailColumnCount(70000), 65535);
}

TEST(ObjectCompositionDetail, DoorTestAddsTheOffsetsOfTheCellsDoors) {
    ObjectSet set{Record(0, 0, -1, 100), Record(1, 0, -1, 50), Record(0, 0), Record(0, 0)};
    set[0].door = 2;
    set[0].doorOffset = 3;
    // Record 0's object 100 plus its own offset 3 gives 103.
    EXPECT_EQ(DoorTestObject(set, 0), 103);
    set[2].door = 0x80; // core flag only: no door number, no offset
    set[2].doorOffset = 10;
    set[3].door = 0x81;
    set[3].doorOffset = 4;
    // Now the cell's door records are 2/3 and 0x81/4, so 100 + 3 + 4 = 107. The core-only 0x80
    // record's offset 10 is not added.
    EXPECT_EQ(DoorTestObject(set, 0), 107);
    EXPECT_EQ(DoorTestObject(set, 1), 50);
    // Record 2 has object -1, so the sum is -1 + 3 + 4.
    EXPECT_EQ(DoorTestObject(set, 2), -1 + 7);
    EXPECT_EQ(DoorCaption(set[0]), "D2/3");
    // The core flag shows as "x" before the door number: 0x81 gives "Dx1/4".
    EXPECT_EQ(DoorCaption(set[3]), "Dx1/4");
}

// --- Mouse press ---------------------------------------------------------------------

TEST(ObjectComposePress, OpenGuardIgnoresTheFirstSecond) {
    // Arguments are (opened, now). Presses under 1000 ticks after opening are refused.
    EXPECT_TRUE(PressTooSoon(5000, 5000));
    EXPECT_TRUE(PressTooSoon(5000, 5999));
    EXPECT_FALSE(PressTooSoon(5000, 6000));
    // The difference is taken unsigned. From 0xFFFFFF00 to 0x100 is 0x200 = 512 ticks, which is
    // too soon, while to 0x400 is 1280, which is not.
    EXPECT_TRUE(PressTooSoon(0xFFFFFF00u, 0x100u)); // across the wrap of the tick
    EXPECT_FALSE(PressTooSoon(0xFFFFFF00u, 0x400u));
}

TEST(ObjectComposePress, ModesPlaceTheirContents) {
    ObjectComposition comp;
    PressControls p = Mode(ComposeMode::Object);
    EXPECT_EQ(ComposePress(comp, 1, 1, p), PressEffect::DrawCell);
    EXPECT_EQ(comp.findCell(1, 1)->objectNum, 7);

    p = Mode(ComposeMode::Tile);
    // Each beeping cell here has an odd column or row, and no record is made for it.
    EXPECT_EQ(ComposePress(comp, 1, 0, p), PressEffect::Beep);
    EXPECT_EQ(ComposePress(comp, 0, -1, p), PressEffect::Beep);
    EXPECT_EQ(comp.cells().size(), 1u);
    EXPECT_EQ(ComposePress(comp, -2, 4, p), PressEffect::DrawCell);
    EXPECT_EQ(comp.findCell(-2, 4)->tileImage, 12);
    p.selectedTile = -1;
    // A -1 tile still reports DrawCell but places nothing.
    EXPECT_EQ(ComposePress(comp, 0, 0, p), PressEffect::DrawCell);
    EXPECT_EQ(comp.findCell(0, 0), nullptr);

    p = Mode(ComposeMode::Light);
    p.light = 2;
    // Light and door presses change the record but report Nothing to draw.
    EXPECT_EQ(ComposePress(comp, 3, 3, p), PressEffect::Nothing);
    EXPECT_EQ(comp.findCell(3, 3)->light, 2);

    p = Mode(ComposeMode::Door);
    p.door = 3;
    p.doorOffset = 1;
    EXPECT_EQ(ComposePress(comp, 4, 4, p), PressEffect::Nothing);
    EXPECT_EQ(comp.findCell(4, 4)->door, 3);
    p.mode = ComposeMode::Gate;
    ComposePress(comp, 4, 4, p);
    // Gate mode sets the core bit on door 3, giving 131. The Door-mode press of 5 that follows
    // keeps that bit: 133.
    EXPECT_EQ(comp.findCell(4, 4)->door, 131);
    p.mode = ComposeMode::Door;
    p.door = 5;
    ComposePress(comp, 4, 4, p);
    EXPECT_EQ(comp.findCell(4, 4)->door, 133);
}

TEST(ObjectComposePress, ObjectWithoutASelectionChangesNothing) {
    ObjectComposition comp;
    PressControls p = Mode(ComposeMode::Object);
    // With no object selected, an Object press creates no record.
    p.selectedObject = -1;
    ComposePress(comp, 0, 0, p);
    EXPECT_TRUE(comp.empty());
}

TEST(ObjectComposePress, MarkButtonsTakePrecedenceOverTheMode) {
    struct Case {
        bool front, back;
        int marks;
    };
    // Front is mark 2 and back is mark 1. Both give 3.
    const Case cases[] = {{true, false, 2}, {false, true, 1}, {true, true, 3}};
    for (ComposeMode mode : {ComposeMode::Object, ComposeMode::Tile, ComposeMode::Gate}) {
        for (const Case& c : cases) {
            ObjectComposition comp;
            PressControls p = Mode(mode);
            p.markFront = c.front;
            p.markBack = c.back;
            // An odd cell: Tile mode would beep, but the marks win.
            EXPECT_EQ(ComposePress(comp, 1, 1, p), PressEffect::DrawCell);
            ASSERT_EQ(comp.cells().size(), 1u);
            EXPECT_EQ(comp.cells()[0].marks, c.marks);
            EXPECT_EQ(comp.cells()[0].objectNum, -1);
            EXPECT_EQ(comp.cells()[0].door, 0);
            // The same press again XORs the marks back to 0.
            ComposePress(comp, 1, 1, p);
            EXPECT_EQ(comp.cells()[0].marks, 0);
        }
    }
}

TEST(ObjectComposePress, CtrlDeletesWhateverTheModeAndMarks) {
    ObjectSet set{Record(0, 0, 2, 3), Record(0, 0, -1, 4), Record(1, 0, -1, 5)};
    for (ComposeMode mode : {ComposeMode::Object, ComposeMode::Tile, ComposeMode::Light}) {
        ObjectComposition comp;
        comp.loadCells(&set);
        PressControls p = Mode(mode);
        p.markFront = true;
        p.ctrl = true;
        // Ctrl removes both (0, 0) records whatever the mode or mark buttons, reports Repaint, and
        // leaves (1, 0) alone.
        EXPECT_EQ(ComposePress(comp, 0, 0, p), PressEffect::Repaint);
        ASSERT_EQ(comp.cells().size(), 1u);
        EXPECT_EQ(comp.cells()[0].objectNum, 5);
    }
}
