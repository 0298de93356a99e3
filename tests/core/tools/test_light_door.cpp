/*
 * Tests the light and door cell editors through a scripted host that records every dialog shown,
 * beep and redraw. SetLightAt and EditLightAt pass the cell's current value to AskLight, which
 * shows it as decimal text and parses the typed answer; the tools then keep only its low eight
 * bits. EditDoorAt fills a DoorAnswer from the door byte, with bit 7 as the core flag and the low
 * bits as the index, plus the offset byte, and AskDoor folds the edited answer back. Every test
 * goes through one ToolContext bound to the fixture's document, tool state and host.
 */
#include "core/tools/light_door_tools.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace mapedit;

namespace {

// Plays the person at the dialogs: what the light field holds when the dialog
// closes, and how the door dialog is changed and closed.
struct ScriptedHost : EditorHost {
    // Every askLight call returns this unchanged, so a loop can set it once per case.
    std::string lightTyped;
    std::vector<std::string> lightShown;

    bool doorOk = true;
    // An optional left empty keeps the value the tool put in the dialog; a set one replaces it, as
    // if the person had edited that field.
    std::optional<bool> doorCore;
    std::optional<std::string> doorIndex, doorOffset;
    std::vector<DoorAnswer> doorShown;

    int beeps = 0;
    std::vector<std::array<int, 4>> redraws;

    std::string askLight(const std::string& shown) override {
        lightShown.push_back(shown);
        return lightTyped;
    }
    bool askDoor(DoorAnswer& answer) override {
        // This is recorded before the overrides below, so doorShown holds what the tool offered,
        // not what came back.
        doorShown.push_back(answer);
        if (doorCore) answer.core = *doorCore;
        if (doorIndex) answer.index = *doorIndex;
        if (doorOffset) answer.offset = *doorOffset;
        // False stands for closing the dialog without OK; the tools must then leave the cell as it
        // was, even though the answer fields were changed.
        return doorOk;
    }
    void beep() override { ++beeps; }
    void redrawCells(int x0, int y0, int w, int h) override { redraws.push_back({x0, y0, w, h}); }
};

class LightDoorTest : public ::testing::Test {
protected:
    std::unique_ptr<MapDocument> doc = std::make_unique<MapDocument>();
    ToolState tools;
    ScriptedHost host;
    // ctx holds references to doc, tools and host, so it must stay declared after them, because
    // members are built in declaration order.
    ToolContext ctx{*doc, tools, host};
    MapCell& cell(int x, int y) { return doc->grid.at(x, y); }
};

// ---- Light ----

TEST_F(LightDoorTest, LightClickShowsTheValueStoresTheAnswerAndRedrawsUpAndLeft) {
    host.lightTyped = "3";
    SetLightAt(ctx, 10, 20);
    ASSERT_EQ(host.lightShown, std::vector<std::string>{"0"});
    EXPECT_EQ(cell(10, 20).light, 3);
    ASSERT_EQ(host.redraws.size(), 1u);
    // The rectangle starts one cell up and one cell left of the clicked cell, so (10, 20) gives
    // the origin (9, 19).
    EXPECT_EQ(host.redraws[0], (std::array<int, 4>{9, 19, 1, 1}));
}

TEST_F(LightDoorTest, LightAnswersAreReadAsNumbersKeptToEightBits) {
    struct Case {
        const char* typed;
        int stored;
    };
    // Worked cases: 260 keeps 260 mod 256 = 4, -1 becomes 255, and 4294967297 (2^32 + 1) keeps 1.
    // "0x10" is read as hex 16. A leading or trailing space, or any text that is not a number,
    // gives 0 instead of keeping the old value.
    const Case cases[] = {{"4", 4},   {"260", 4},  {"abc", 0}, {"", 0},    {" 2", 0},
                          {"-1", 255}, {"0x10", 16}, {"2 ", 0},  {"+7", 7}, {"4294967297", 1}};
    for (const Case& c : cases) {
        // The light is reset to 1 on each pass, so a stored 0 shows that the rejected answer was
        // written, not skipped.
        cell(5, 5).light = 1;
        host.lightTyped = c.typed;
        SetLightAt(ctx, 5, 5);
        EXPECT_EQ(cell(5, 5).light, c.stored) << '"' << c.typed << '"';
    }
}

TEST_F(LightDoorTest, AskLightShowsDecimalAndParsesTheField) {
    host.lightTyped = "260";
    // AskLight returns 260 whole; only the tools cut it to a byte.
    EXPECT_EQ(AskLight(host, 17), 260); // the caller keeps the low 8 bits
    host.lightTyped = "x";
    EXPECT_EQ(AskLight(host, 255), 0);
    EXPECT_EQ(host.lightShown, (std::vector<std::string>{"17", "255"}));
}

TEST_F(LightDoorTest, AltClickOnACellWithoutLightOnlyBeeps) {
    host.lightTyped = "3";
    EditLightAt(ctx, 4, 4);
    EXPECT_EQ(host.beeps, 1);
    EXPECT_TRUE(host.lightShown.empty());
    EXPECT_TRUE(host.redraws.empty());
    EXPECT_EQ(cell(4, 4).light, 0);
}

TEST_F(LightDoorTest, AltClickOnALitCellEditsIt) {
    cell(0, 0).light = 2;
    host.lightTyped = "0";
    EditLightAt(ctx, 0, 0);
    EXPECT_EQ(host.lightShown, std::vector<std::string>{"2"});
    EXPECT_EQ(cell(0, 0).light, 0);
    EXPECT_EQ(host.beeps, 0);
    ASSERT_EQ(host.redraws.size(), 1u);
    // The up-left offset is not clipped at the grid's edge, so cell (0, 0) asks for a redraw at
    // (-1, -1).
    EXPECT_EQ(host.redraws[0], (std::array<int, 4>{-1, -1, 1, 1}));
}

TEST_F(LightDoorTest, ClicksOutsideTheGridShowNoDialog) {
    // Column 999 and row 999 are stored in the grid, but all three tools treat them as outside.
    // The light of 1 on (999, 5) checks that nothing wrote there.
    const int cells[][2] = {{999, 5}, {5, 999}, {-1, 0}, {0, -1}, {1010, 1010}};
    host.lightTyped = "3";
    cell(999, 5).light = 1;
    for (auto& c : cells) {
        SetLightAt(ctx, c[0], c[1]);
        EditLightAt(ctx, c[0], c[1]);
        EditDoorAt(ctx, c[0], c[1]);
    }
    EXPECT_TRUE(host.lightShown.empty());
    EXPECT_TRUE(host.doorShown.empty());
    EXPECT_EQ(host.beeps, 0);
    EXPECT_TRUE(host.redraws.empty());
    EXPECT_EQ(cell(999, 5).light, 1);
    EXPECT_EQ(cell(5, 999).light, 0);
}

// ---- Door ----

TEST_F(LightDoorTest, DoorDialogShowsCoreFlagIndexAndOffset) {
    // 133 is 128 | 5, so bit 7 shows as the checked core box and the low bits as the index "5".
    cell(7, 8).door = 133;
    cell(7, 8).doorOffset = 2;
    host.doorCore = false; // the check box is cleared, then OK
    EditDoorAt(ctx, 7, 8);
    ASSERT_EQ(host.doorShown.size(), 1u);
    EXPECT_TRUE(host.doorShown[0].core);
    EXPECT_EQ(host.doorShown[0].index, "5");
    EXPECT_EQ(host.doorShown[0].offset, "2");
    EXPECT_EQ(cell(7, 8).door, 5);
    EXPECT_EQ(cell(7, 8).doorOffset, 2);
    // A door edit asks for no redraw, unlike the light edits.
    EXPECT_TRUE(host.redraws.empty());
}

TEST_F(LightDoorTest, DoorAnswersAreStoredAsTheirLowEightBits) {
    struct Case {
        const char* name;
        bool core;
        const char* index;
        const char* offset;
        int door, doorOffset;
    };
    // The stored door is the index, plus 128 when the flag is set, cut to eight bits. So "" with
    // the flag gives 128, an offset of 300 gives 44, and -1 and -2 give 255 and 254. Index 200
    // already has bit 7 set without the flag.
    const Case cases[] = {
        {"index 200 without the flag", false, "200", "0", 200, 0},
        {"flag and index 5", true, "5", "7", 133, 7},
        {"not numbers", false, "abc", " 3", 0, 0},
        {"flag alone", true, "", "", 128, 0},
        {"offset past a byte", false, "1", "300", 1, 44},
        {"negative index", false, "-1", "-2", 255, 254},
    };
    for (const Case& c : cases) {
        // Both bytes are reset to 9 on each pass, so a result of 0 shows that an answer was
        // stored.
        cell(1, 1).door = 9;
        cell(1, 1).doorOffset = 9;
        host.doorCore = c.core;
        host.doorIndex = c.index;
        host.doorOffset = c.offset;
        EditDoorAt(ctx, 1, 1);
        EXPECT_EQ(cell(1, 1).door, c.door) << c.name;
        EXPECT_EQ(cell(1, 1).doorOffset, c.doorOffset) << c.name;
    }
}

TEST_F(LightDoorTest, ClosingTheDoorDialogByTheTitleBarKeepsTheCell) {
    cell(3, 3).door = 133;
    cell(3, 3).doorOffset = 2;
    host.doorOk = false;
    host.doorCore = false;
    host.doorIndex = "9";
    EditDoorAt(ctx, 3, 3);
    EXPECT_EQ(host.doorShown.size(), 1u);
    EXPECT_EQ(cell(3, 3).door, 133);
    EXPECT_EQ(cell(3, 3).doorOffset, 2);

    int door = 133, offset = 2;
    // AskDoor alone also reports the cancel, and leaves its in/out arguments as they came in.
    EXPECT_FALSE(AskDoor(host, door, offset));
    EXPECT_EQ(door, 133);
    EXPECT_EQ(offset, 2);
}

TEST_F(LightDoorTest, AskDoorReturnsTheParsedAnswersUncut) {
    host.doorIndex = "300";
    host.doorOffset = "1000";
    host.doorCore = true;
    int door = 0, offset = 0;
    EXPECT_TRUE(AskDoor(host, door, offset));
    // AskDoor returns 300 | 128 = 428 and 1000 uncut; the byte limit is applied by EditDoorAt.
    EXPECT_EQ(door, 300 | 128);
    EXPECT_EQ(offset, 1000);
    // The dialog was shown for door 0, so the flag is cleared and the index is "0".
    EXPECT_FALSE(host.doorShown[0].core);
    EXPECT_EQ(host.doorShown[0].index, "0");
}

} // namespace
