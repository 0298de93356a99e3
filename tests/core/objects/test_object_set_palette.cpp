// The object set palette's list operations, its key table, editing through
// the object editor and the default file.

#include "core/objects/object_set_palette.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace mapedit;
using mapedit::test::TempDir;

namespace {

// Builds a one-record set at the given offset with no tile (-1) and the given object, so a set can
// be recognised by its object number.
ObjectSet OneCell(int object, int x = 0, int y = 0) {
    ObjSetCell c;
    c.x = x;
    c.y = y;
    c.tileImage = -1;
    c.objectNum = object;
    return ObjectSet{c};
}

ShiftState Mods(bool shift, bool ctrl, bool alt) {
    ShiftState s;
    s.shift = shift;
    s.ctrl = ctrl;
    s.alt = alt;
    return s;
}

// These are named modifier combinations for the key tests.
const ShiftState kNone = Mods(false, false, false);
const ShiftState kCtrl = Mods(false, true, false);
const ShiftState kShift = Mods(true, false, false);

// A palette holding sets with objects 10, 20, 30 in rows 0..2.
class SetPaletteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Inserting at the current count each time appends. This leaves objects 10, 20 and 30 in
        // rows 0, 1 and 2, with row 3 as the extra last row.
        for (int i = 0; i < 3; ++i) pal.insertSet(i, OneCell(10 * (i + 1)));
    }
    int objectAt(int row) const {
        const ObjectSet* s = pal.getSet(row);
        // Gives -1 for a row with no set, a slot or an empty set, so tests can tell these apart
        // from a real object.
        return s && !s->empty() ? (*s)[0].objectNum : -1;
    }
    ObjectSetPalette pal;
};

} // namespace

TEST(SetPaletteEmpty, OneRowAndADoubleClickWithOkAddsASet) {
    ObjectSetPalette pal;
    // An empty palette still shows one row, the extra last row that rowCount adds after count.
    EXPECT_EQ(pal.rowCount(), 1);
    EXPECT_EQ(pal.currentSet(), nullptr);
    // A non-null dummy value, so the check below proves the editor was called and given nullptr.
    const ObjectSet* shown = reinterpret_cast<const ObjectSet*>(1);
    // editSet returns true here because the editor's result was accepted.
    EXPECT_TRUE(pal.editSet([&](const ObjectSet* s) {
        shown = s;
        return std::optional<ObjectSet>(OneCell(4));
    }));
    EXPECT_EQ(shown, nullptr); // the last row opens an empty composition
    EXPECT_EQ(pal.count(), 1);
    EXPECT_EQ(pal.rowCount(), 2);
    EXPECT_EQ(*pal.getSet(0), OneCell(4));
}

TEST_F(SetPaletteTest, GetSetAnswersNoneOutsideTheListAndForSlots) {
    pal.insertSet(1, std::nullopt);
    // Three sets plus the slot make count 4, and rowCount adds the last row to give 5.
    EXPECT_EQ(pal.rowCount(), 5);
    EXPECT_EQ(pal.getSet(-1), nullptr);
    // A slot at row 1 gives nullptr, just like the rows outside the list at -1 and 4.
    EXPECT_EQ(pal.getSet(1), nullptr);
    EXPECT_EQ(pal.getSet(4), nullptr);
    // The set with object 20 moved down from row 1 to row 2.
    EXPECT_EQ(objectAt(2), 20);
}

TEST_F(SetPaletteTest, InsertKeyAddsAnEmptySlotForEveryOtherCombination) {
    // Every modifier mix except Ctrl alone and Shift alone, which copy and paste instead.
    const ShiftState combos[] = {kNone, Mods(true, true, false), Mods(false, false, true),
                                 Mods(true, true, true), Mods(false, true, true)};
    int rows = pal.rowCount();
    for (const ShiftState& mods : combos) {
        pal.setCurrentRow(1);
        // Each press inserts a nullopt slot at the current row and pushes the rows below it down.
        EXPECT_EQ(pal.keyDown(kKeyInsert, mods), SetKeyAction::Repaint);
        EXPECT_EQ(pal.rowCount(), ++rows);
        EXPECT_EQ(pal.getSet(1), nullptr);
        EXPECT_FALSE(pal.sets()[1].has_value());
    }
    // After five slots at row 1, count is 8, so row 6 holds 20 and row 7 holds 30.
    EXPECT_EQ(objectAt(pal.count() - 2), 20);
}

TEST_F(SetPaletteTest, InsertOnTheLastRowAppendsASlot) {
    pal.setCurrentRow(3);
    // Row 3 is the extra last row, so the slot is appended after the three sets.
    pal.keyDown(kKeyInsert, kNone);
    EXPECT_EQ(pal.count(), 4);
    EXPECT_EQ(pal.rowCount(), 5);
    EXPECT_FALSE(pal.sets()[3]);
}

TEST_F(SetPaletteTest, DeleteRemovesSlotsButSetsOnlyWithCtrl) {
    pal.setCurrentRow(1);
    // Without Ctrl a real set stays in place, yet the key still asks for a repaint.
    EXPECT_EQ(pal.keyDown(kKeyDelete, kNone), SetKeyAction::Repaint);
    EXPECT_EQ(pal.count(), 3);
    EXPECT_EQ(pal.keyDown(kKeyDelete, kShift), SetKeyAction::Repaint);
    EXPECT_EQ(pal.count(), 3);
    // Ctrl held together with Shift and Alt still counts as Ctrl for delete.
    pal.keyDown(kKeyDelete, Mods(true, true, true)); // Ctrl with others still forces
    EXPECT_EQ(pal.count(), 2);
    EXPECT_EQ(objectAt(1), 30); // the rows below moved up

    pal.insertSet(0, std::nullopt);
    pal.setCurrentRow(0);
    // A slot is removed without Ctrl.
    pal.keyDown(kKeyDelete, kNone);
    EXPECT_EQ(objectAt(0), 10);
    EXPECT_EQ(pal.count(), 2);
}

TEST_F(SetPaletteTest, DeletingTheLastEntryKeepsTheCurrentRowOnTheGrid) {
    pal.setCurrentRow(3);
    // Removing the last set while the cursor is on the last row moves the cursor to the new last
    // row, 2.
    pal.deleteSet(2, true);
    EXPECT_EQ(pal.currentRow(), 2);
    pal.setCurrentRow(2);
    // The last row holds no entry, so even a Ctrl delete removes nothing.
    pal.keyDown(kKeyDelete, kCtrl); // the last row holds nothing: no change
    EXPECT_EQ(pal.count(), 2);
}

TEST_F(SetPaletteTest, CopyThenPasteInsertsAnIndependentCopy) {
    pal.setCurrentRow(0);
    // Ctrl+Insert copies the current set to the clipboard without changing the list.
    EXPECT_EQ(pal.keyDown(kKeyInsert, kCtrl), SetKeyAction::Copied);
    EXPECT_EQ(pal.count(), 3);
    EXPECT_EQ(pal.clipCells(), OneCell(10));
    pal.setCurrentRow(2);
    // Shift+Insert inserts a copy of the clipboard at the current row, pushing 30 down to row 3.
    EXPECT_EQ(pal.keyDown(kKeyInsert, kShift), SetKeyAction::Repaint);
    EXPECT_EQ(pal.rowCount(), 5);
    EXPECT_EQ(objectAt(2), 10);
    EXPECT_EQ(objectAt(3), 30);

    // Editing the copy leaves the original and the clipboard alone.
    pal.editSet([](const ObjectSet* s) {
        ObjectSet edited = *s;
        edited[0].objectNum = 99;
        return std::optional<ObjectSet>(edited);
    });
    EXPECT_EQ(objectAt(2), 99);
    EXPECT_EQ(objectAt(0), 10);
    // The clipboard still holds object 10, so the paste copied the cells rather than sharing them.
    EXPECT_EQ(pal.clipCells(), OneCell(10));
}

TEST_F(SetPaletteTest, PasteWithAnEmptyClipboardDoesNothing) {
    pal.setCurrentRow(1);
    // Nothing has been copied yet, so paste inserts nothing.
    pal.keyDown(kKeyInsert, kShift);
    EXPECT_EQ(pal.count(), 3);
}

TEST_F(SetPaletteTest, CopyOnTheLastRowKeepsTheClipboardAndOnASlotEmptiesIt) {
    pal.copySet(1);
    pal.setCurrentRow(3);
    // Copying from the last row leaves the earlier clipboard content in place.
    pal.keyDown(kKeyInsert, kCtrl);
    EXPECT_EQ(pal.clipCells(), OneCell(20));

    pal.insertSet(0, std::nullopt);
    pal.setCurrentRow(0);
    // Copying a slot clears the clipboard, so the paste that follows does nothing and count stays
    // at 4.
    pal.keyDown(kKeyInsert, kCtrl);
    EXPECT_TRUE(pal.clipCells().empty());
    pal.keyDown(kKeyInsert, kShift);
    EXPECT_EQ(pal.count(), 4);
}

TEST_F(SetPaletteTest, EnterEditsF5RepaintsTheMapOtherKeysAreTheGrids) {
    // Enter asks the caller to open the editor and F5 asks for a map repaint, both with modifiers
    // held.
    EXPECT_EQ(pal.keyDown(kKeyEnter, kCtrl), SetKeyAction::EditSet);
    EXPECT_EQ(pal.keyDown(kSetKeyF5, kShift), SetKeyAction::RepaintMap);
    // Any other key gives no action and leaves the list unchanged.
    EXPECT_EQ(pal.keyDown(40, kNone), SetKeyAction::None); // arrow down
    EXPECT_EQ(pal.count(), 3);
}

TEST_F(SetPaletteTest, EditorGetsTheCurrentSetAndCancelChangesNothing) {
    pal.setCurrentRow(1);
    ObjectSet seen;
    // The editor returns no set, which counts as a cancel: editSet reports false and the list
    // stays as it was.
    EXPECT_FALSE(pal.editSet([&](const ObjectSet* s) {
        seen = *s;
        return std::optional<ObjectSet>();
    }));
    EXPECT_EQ(seen, OneCell(20));
    EXPECT_EQ(objectAt(1), 20);
    EXPECT_EQ(pal.count(), 3);

    // OK on an empty slot fills it; on the last row appends.
    pal.insertSet(1, std::nullopt);
    // On a slot the editor gets nullptr, and its result fills the slot in place, so count stays at
    // the 4 made by the insert.
    pal.editSet([](const ObjectSet* s) {
        EXPECT_EQ(s, nullptr);
        return std::optional<ObjectSet>(OneCell(7));
    });
    EXPECT_EQ(objectAt(1), 7);
    EXPECT_EQ(pal.count(), 4);
    pal.setCurrentRow(4);
    // On the last row even an empty result is appended as a real, empty set.
    pal.editSet([](const ObjectSet*) { return std::optional<ObjectSet>(ObjectSet{}); });
    EXPECT_EQ(pal.count(), 5);
    EXPECT_TRUE(pal.getSet(4) && pal.getSet(4)->empty());
}

TEST_F(SetPaletteTest, IndicesOutsideTheListAreIgnored) {
    // Negative positions, and positions past the end, are refused by insert, delete, copy and
    // paste, so count and clipboard stay unchanged.
    pal.insertSet(-1, OneCell(1));
    pal.insertSet(9, OneCell(1));
    pal.replaceSet(-1, OneCell(1));
    pal.deleteSet(-1, true);
    pal.deleteSet(3, true);
    pal.copySet(-2);
    pal.pasteSet(-1);
    EXPECT_EQ(pal.count(), 3);
    EXPECT_TRUE(pal.clipCells().empty());
    // replaceSet behaves differently: an index past the end appends instead of being refused.
    pal.replaceSet(7, OneCell(1)); // beyond the end appends
    EXPECT_EQ(pal.count(), 4);
    EXPECT_EQ(objectAt(3), 1);
}

TEST_F(SetPaletteTest, SaveAndLoadDropEmptySlotsAndLoadDefaultReadsQorSet) {
    TempDir dir;
    pal.insertSet(1, std::nullopt);
    // The slot inserted at row 1 is not written to the file.
    ASSERT_TRUE(pal.saveSetFile(dir.file("qor.set")));
    ObjectSetPalette other;
    other.insertSet(0, OneCell(5));
    // loadDefaultSets takes a folder, reads qor.set from it and replaces the one set already in
    // other.
    ASSERT_TRUE(other.loadDefaultSets(dir.path().string()));
    EXPECT_EQ(other.count(), 3);
    // The three sets from the file plus the extra last row give 4 rows.
    EXPECT_EQ(other.rowCount(), 4);
    EXPECT_EQ(*other.getSet(1), OneCell(20));

    // A missing default file leaves the list as it was.
    TempDir empty;
    // Without qor.set the call still succeeds, and the list keeps its three sets.
    EXPECT_TRUE(other.loadDefaultSets(empty.path().string()));
    EXPECT_EQ(other.count(), 3);
}

TEST_F(SetPaletteTest, LoadingFewerSetsPullsTheCurrentRowBack) {
    TempDir dir;
    std::ofstream(dir.file("one.set")) << "NEW\n[0]\n0 0 -1 3\n";
    pal.setCurrentRow(3);
    ASSERT_TRUE(pal.loadSetFile(dir.file("one.set")));
    // Row 3 was the last row of the three-set list. After loading one set the last row is 1, and
    // the cursor is pulled back to it.
    EXPECT_EQ(pal.currentRow(), 1);
    EXPECT_EQ(pal.rowCount(), 2);
}

TEST(SetAnimationCaption, OnlyAnimatedObjectCellsMakeACaptionWithTheLastTick) {
    ObjectSet set = OneCell(5);
    set[0].aniTick = 3;
    // A tick without a frame is not animation, so no caption is made.
    EXPECT_EQ(AnimationCaptionTick(set), std::nullopt);
    set[0].aniFrame = 2;
    ObjSetCell tileOnly;
    tileOnly.tileImage = 4;
    tileOnly.objectNum = -1;
    tileOnly.aniTick = 8;
    set.push_back(tileOnly);
    // The first record has an object and a frame, so a caption is made. Its tick, 8, comes from
    // the last record, tileOnly, not from the animated record.
    EXPECT_EQ(AnimationCaptionTick(set), 8);
    // An animated record without an object does not count.
    ObjectSet noObject{tileOnly};
    noObject[0].aniFrame = 4;
    // A frame on a record with object -1 does not count, and an empty set gives no caption either.
    EXPECT_EQ(AnimationCaptionTick(noObject), std::nullopt);
    EXPECT_EQ(AnimationCaptionTick(ObjectSet{}), std::nullopt);
}
