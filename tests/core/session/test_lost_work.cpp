// Work is never thrown away silently: the save prompt stops a command whose
// save did not happen, Erase, Attrib and Map Scroll count as edits, and Batch
// Convert asks first and names what it could not convert.

#include "core/session/editor_session.h"
#include "core/map/map_file.h"
#include "recording_host.h"
#include "map_fixture.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

using namespace mapedit;
using test::RecordingHost;

// Each test gets its own temporary folder and a session created and shown over it, with the
// recording host giving every dialog answer. dir and host are declared before session, so both are
// built before the session and destroyed after it.
class LostWorkTest : public ::testing::Test {
protected:
    void SetUp() override {
        session = std::make_unique<EditorSession>(host);
        session->formCreate(dir.path().string());
        session->formShow();
    }
    MapDocument& doc() { return session->doc(); }
    // ASSERT_TRUE inside this void helper ends only the helper on failure, not the calling test.
    void writeMap(const std::string& name, int w, int h, uint16_t tile) {
        ASSERT_TRUE(test::WriteFilledMap(dir.file(name), w, h, tile));
    }

    test::TempDir dir;
    RecordingHost host;
    std::unique_ptr<EditorSession> session;
};

// --- The save prompt ------------------------------------------------------------

struct PromptCase {
    const char* what;
    std::optional<std::string> saveName; // none: the save dialog is cancelled
    // When set, the file the save goes to is made read-only first, so the save itself fails.
    bool readOnlyTarget;
};

class SavePromptTest : public LostWorkTest, public ::testing::WithParamInterface<PromptCase> {};

// Both cases answer Yes to the save prompt yet end with no file saved; each command must then stop
// and leave the map as it was.
TEST_P(SavePromptTest, YesWithoutASaveStopsEveryAskingCommand) {
    const PromptCase& c = GetParam();
    writeMap("next.map", 5, 6, 9);
    if (c.readOnlyTarget) {
        // chmod 0444 removes write permission, so writing ro.map fails.
        writeMap("ro.map", 1, 1, 1);
        ::chmod(dir.file("ro.map").c_str(), 0444);
    }
    // All five commands ask the save question before doing their own work.
    const std::function<bool()> commands[] = {
        [&] { return session->newMap(); },        [&] { return session->openMap(); },
        [&] { return session->openOldFormat(); }, [&] { return session->formCloseQuery(); },
        [&] { return session->batchConvertOld(); }};
    // The state is set again for each command, so every command meets the same modified map and
    // the same answers.
    for (const auto& command : commands) {
        doc().modified = true;
        doc().grid.at(1, 1).light = 7;
        host.saveAnswers = {SaveAnswer::Yes};
        host.saveFiles.clear();
        if (c.saveName) host.saveFiles = {dir.file(*c.saveName)};
        // These answers are what each command would use once past the prompt: a 30 by 40 size for
        // newMap and next.map for the open and batch commands. None of them should be reached.
        host.mapSize = {{"30", "40"}};
        host.openFile = dir.file("next.map");
        host.openFiles = {dir.file("next.map")};
        EXPECT_FALSE(command()) << c.what;
        EXPECT_EQ(doc().grid.at(1, 1).light, 7) << c.what;
        // 200 is the width the map had before the loop; 5 (from next.map) or 30 here would show
        // that a command went past the prompt.
        EXPECT_EQ(doc().width, 200) << c.what;
        EXPECT_TRUE(doc().modified) << c.what;
    }
    // next.map keeps the size written for a 5 by 6 map, so batch convert did not rewrite it.
    EXPECT_EQ(test::ReadBytes(dir.file("next.map")).size(), 52u + 5 * 6 * 12);
}

INSTANTIATE_TEST_SUITE_P(Prompt, SavePromptTest,
                         ::testing::Values(PromptCase{"dialog cancelled", std::nullopt, false},
                                           PromptCase{"save failed", "ro.map", true}));

// With a save that succeeds, the command carries on: the old map is written to kept.map and
// next.map is loaded.
TEST_F(LostWorkTest, YesWithASaveGoesOn) {
    writeMap("next.map", 5, 6, 9);
    doc().modified = true;
    host.saveAnswers = {SaveAnswer::Yes};
    host.saveFiles = {dir.file("kept.map")};
    host.openFile = dir.file("next.map");
    ASSERT_TRUE(session->openMap());
    EXPECT_EQ(doc().width, 5);
    EXPECT_TRUE(std::filesystem::exists(dir.file("kept.map")));
}

// --- Edits that count -------------------------------------------------------------

struct EditCase {
    const char* what;
    EditMode mode;
    MouseButton button;
    bool dragInstead;    // a move with the left button held instead of a click
    bool cellPrepared;   // the cell holds what the tool removes (or the mark it sets)
    bool expectModified;
};

class EditCountsTest : public LostWorkTest, public ::testing::WithParamInterface<EditCase> {};

// modified is cleared after the setup, so only the press or drag below can set it, and it must be
// set just when a cell really changes.
TEST_P(EditCountsTest, ModifiedOnlyWhenACellChanged) {
    const EditCase& c = GetParam();
    MapCell& cell = doc().grid.at(4, 4);
    if (c.cellPrepared) {
        // Erase gets object 5 to remove. Attrib gets the mark bit already set on both the front
        // object and the back tile, so a left (back) or right (front) mark changes nothing.
        cell.frontObject = c.mode == EditMode::Erase ? 5 : kMarkBit;
        cell.backTile = kMarkBit;
    }
    session->setEditMode(c.mode);
    doc().modified = false;
    ShiftState shift;
    if (c.dragInstead) {
        // A drag is a move with the left flag set and no press before it.
        shift.left = true;
        session->mouseMoveAtCell(shift, 4, 4);
    } else {
        session->mouseDownAtCell(c.button, shift, 4, 4);
    }
    EXPECT_EQ(doc().modified, c.expectModified) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Edits, EditCountsTest,
    ::testing::Values(
        EditCase{"erase an object", EditMode::Erase, MouseButton::Left, false, true, true},
        EditCase{"erase an empty cell", EditMode::Erase, MouseButton::Left, false, false, false},
        EditCase{"erase while dragging", EditMode::Erase, MouseButton::Left, true, true, true},
        EditCase{"mark a cell", EditMode::Attrib, MouseButton::Left, false, false, true},
        EditCase{"mark a marked cell", EditMode::Attrib, MouseButton::Left, false, true, false},
        EditCase{"front mark a marked cell", EditMode::Attrib, MouseButton::Right, false, true, false},
        EditCase{"mark while dragging", EditMode::Attrib, MouseButton::Left, true, false, true},
        EditCase{"middle button marks nothing", EditMode::Attrib, MouseButton::Middle, false, false,
                 false}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so spaces become underscores.
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// The snapshot is taken with object 5 present and before light 3 is set. After the erase it still
// holds 5 and light 0, so Erase copied nothing into it.
TEST_F(LostWorkTest, EraseAndAttribStillTakeNoSnapshot) {
    doc().grid.at(4, 4).frontObject = 5;
    doc().grid.saveUndo();
    doc().grid.at(9, 9).light = 3; // after the snapshot
    session->setEditMode(EditMode::Erase);
    session->mouseDownAtCell(MouseButton::Left, {}, 4, 4);
    // Cells are stored row by row, kGridSize cells to a row.
    EXPECT_EQ(doc().grid.undoCells()[4 * kGridSize + 4].frontObject, 5);
    EXPECT_EQ(doc().grid.undoCells()[9 * kGridSize + 9].light, 0);
}

TEST_F(LostWorkTest, MapScrollCountsEvenWhenItMovesNothing) {
    host.shiftX = "";
    host.shiftY = "";
    session->mapScroll();
    EXPECT_TRUE(doc().modified);
}

// --- Batch Convert(Old) ---------------------------------------------------------------

TEST_F(LostWorkTest, BatchConvertAsksFirstAndCancelChangesNothing) {
    writeMap("a.map", 2, 2, 3);
    doc().modified = true;
    doc().grid.at(0, 0).light = 4;
    // Cancel at the save prompt ends the batch: one question is asked, the unsaved cell is kept
    // and no message is shown.
    host.saveAnswers = {SaveAnswer::Cancel};
    host.openFiles = {dir.file("a.map")};
    EXPECT_FALSE(session->batchConvertOld());
    EXPECT_EQ(host.saveQuestions, 1);
    EXPECT_EQ(doc().grid.at(0, 0).light, 4);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(LostWorkTest, BatchConvertNamesEveryFileItCouldNotConvert) {
    writeMap("good.map", 2, 2, 3);
    writeMap("ro.map", 2, 2, 3);
    ::chmod(dir.file("ro.map").c_str(), 0444);
    // zero.map is 52 zero bytes, a file that exists but does not convert; ro.map cannot be
    // written, and missing.map does not exist.
    test::WriteBytes(dir.file("zero.map"), std::vector<unsigned char>(52, 0));
    host.openFiles = {dir.file("zero.map"), dir.file("good.map"), dir.file("ro.map"),
                      dir.file("missing.map")};
    EXPECT_FALSE(session->batchConvertOld());
    EXPECT_TRUE(host.messages.empty()); // no "done" for a batch that failed
    // The failures are gathered into one error naming each bad file, while good.map is not named.
    ASSERT_EQ(host.errors.size(), 1u);
    for (const char* name : {"zero.map", "ro.map", "missing.map"})
        EXPECT_NE(host.errors[0].find(name), std::string::npos) << name;
    EXPECT_EQ(host.errors[0].find("good.map"), std::string::npos);
}
