// Editing a segment window holds its segments: another editor's Edit or move
// onto a held segment is refused with one message naming each hold, before
// any question and without loading anything; holds go as the window moves
// on, when editing is cancelled and when the editor goes.

#include "core/session/recovery_session.h"
#include "hold_world.h"
#include "segment_test_host.h"

#include <algorithm>
#include <functional>
#include <filesystem>

using namespace mapedit;
using test::HoldWorld;
using test::WorldView;

namespace {

class SegmentHoldsTest : public test::SegmentSessionTest {
protected:
    void SetUp() override {
        SegmentSessionTest::SetUp();
        project().setHoldEnvironment(alice);
        host.warnings.clear(); // the libraries missing at start
    }
    // Bob's editor on the same folder, its window at (col, row).
    void bobEdits(int col, int row) {
        bob = std::make_unique<EditorSession>(bobHost);
        bob->formCreate(dir.path().string());
        bob->segments().setHoldEnvironment(bobView);
        bobHost.projectOpen = dir.file("p.mp");
        ASSERT_TRUE(bob->segments().btnOpenClick());
        bob->segments().scrollTo(col, row);
        ASSERT_TRUE(bob->segments().btnEditClick());
    }
    std::vector<std::string> holders() const {
        std::vector<std::string> found;
        for (const SegmentHold& h : ListHolds(dir.path().string()))
            found.push_back(h.segment + ":" + h.user);
        return found;
    }
    std::string folder() const { return dir.path().string() + "/"; }

    HoldWorld world;
    WorldView alice{world, "box1", "alice", 10};
    WorldView bobView{world, "box1", "bob", 20};
    test::SegmentHost bobHost;
    std::unique_ptr<EditorSession> bob;
};

std::vector<std::string> Held(const std::string& user, const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& n : names) out.push_back(n + ":" + user);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST_F(SegmentHoldsTest, TheWindowIsHeldWhileEditedAndLetGoAfter) {
    newSavedProject("A", "4", "3");
    EXPECT_TRUE(holders().empty());
    ASSERT_TRUE(project().btnEditClick());
    EXPECT_EQ(holders(), Held("alice", {"A100100", "A100101", "A100102", "A101100", "A101101", "A101102",
                                        "A102100", "A102101", "A102102"}));
    // Moving on lets go of the column left behind and holds the new one.
    ASSERT_TRUE(project().moveWindow(SegmentDirection::Right));
    EXPECT_EQ(holders(), Held("alice", {"A100101", "A100102", "A100103", "A101101", "A101102", "A101103",
                                        "A102101", "A102102", "A102103"}));
    project().btnCancelClick();
    EXPECT_TRUE(holders().empty());
    ASSERT_TRUE(project().btnEditClick());
    EXPECT_EQ(holders().size(), 9u);
    session.reset(); // the editor goes
    EXPECT_TRUE(holders().empty());
}

TEST_F(SegmentHoldsTest, EditOfAHeldWindowIsRefusedAndLoadsNothing) {
    newSavedProject("A", "5", "3");
    bobEdits(2, 0);
    // Alice has unsaved work in a map of her own.
    doc().grid.at(3, 3).light = 5;
    doc().modified = true;
    host.saveAnswers = {SaveAnswer::Yes};
    EXPECT_EQ(project().btnEditClick(), EditOutcome::Refused);
    ASSERT_EQ(host.warnings.size(), 1u);
    const std::string& refusal = host.warnings[0];
    EXPECT_EQ(refusal.rfind(kSegmentsHeldText, 0), 0u) << refusal;
    for (const char* name : {"A100102 (bob on box1 since ", "A101102 (bob on box1 since ", "A102102 (bob on box1 since "})
        EXPECT_NE(refusal.find(name), std::string::npos) << refusal;
    EXPECT_EQ(refusal.find("A100101"), std::string::npos) << "only held segments are named";
    EXPECT_EQ(host.saveQuestions, 0) << "nothing is asked for a window that cannot be loaded";
    EXPECT_FALSE(doc().segmentEditing);
    EXPECT_EQ(doc().grid.at(3, 3).light, 5);
    EXPECT_TRUE(doc().modified);
    EXPECT_EQ(holders(), Held("bob", bob->segments().windowSegments())) << "the refused editor holds nothing";

    // Once Bob's editor is gone (killed: nothing released), the window is free.
    bobView.kill();
    host.saveAnswers = {SaveAnswer::No};
    EXPECT_TRUE(project().btnEditClick());
    for (const std::string& name : project().windowSegments()) {
        const std::optional<SegmentHold> h = ReadHold(folder(), name);
        ASSERT_TRUE(h) << name;
        EXPECT_EQ(h->user, "alice") << name;
    }
    EXPECT_EQ(ReadHold(folder(), "A100103")->user, "bob") << "the rest of Bob's holds stay until needed";
}

TEST_F(SegmentHoldsTest, AMoveOntoAHeldSegmentLeavesTheWindowWhereItWas) {
    newSavedProject("A", "5", "3");
    ASSERT_TRUE(project().btnEditClick());
    bobEdits(3, 0); // columns 3 and 4 (the window reaches past the project's right edge)
    doc().grid.at(45, 5).light = 9;
    doc().modified = true;
    host.saveAnswers = {SaveAnswer::Yes};
    EXPECT_EQ(project().moveWindow(SegmentDirection::Right), EditOutcome::Refused);
    ASSERT_EQ(host.warnings.size(), 1u);
    EXPECT_NE(host.warnings[0].find("A100103 (bob on box1"), std::string::npos) << host.warnings[0];
    EXPECT_EQ(host.saveQuestions, 0);
    EXPECT_EQ(project().leftCol(), 0);
    EXPECT_EQ(project().originX, 0);
    EXPECT_EQ(project().windowNames[0][0], "A100100");
    EXPECT_TRUE(doc().segmentEditing);
    EXPECT_EQ(doc().grid.at(45, 5).light, 9);
    EXPECT_TRUE(doc().modified);
    // Alice still holds her window; Bob his.
    std::vector<std::string> expected = Held("alice", project().windowSegments());
    for (const std::string& h : Held("bob", bob->segments().windowSegments())) expected.push_back(h);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(holders(), expected);
}

TEST_F(SegmentHoldsTest, ASegmentTakenWhileTheQuestionIsOpenRefusesTheLoad) {
    newSavedProject("A", "3", "3");
    // Bob takes a segment while Carl's save question is open.
    struct Host : test::SegmentHost {
        std::function<void()> during;
        SaveAnswer askSave(const std::string&) override {
            if (during) during();
            return SaveAnswer::No;
        }
    } carlHost;
    WorldView carlView(world, "box1", "carl", 30);
    EditorSession carl(carlHost);
    carl.formCreate(dir.path().string());
    carl.segments().setHoldEnvironment(carlView);
    carlHost.warnings.clear();
    carlHost.projectOpen = dir.file("p.mp");
    ASSERT_TRUE(carl.segments().btnOpenClick());
    carl.doc().modified = true;
    SegmentHolder other(bobView);
    carlHost.during = [&] { EXPECT_TRUE(other.take(folder(), {"A101101"}).empty()); };
    EXPECT_EQ(carl.segments().btnEditClick(), EditOutcome::Refused);
    ASSERT_EQ(carlHost.warnings.size(), 1u);
    EXPECT_NE(carlHost.warnings[0].find("A101101 (bob on box1"), std::string::npos) << carlHost.warnings[0];
    EXPECT_FALSE(carl.doc().segmentEditing);
    EXPECT_EQ(holders(), Held("bob", {"A101101"})) << "Carl keeps no hold of the refused window";
}

TEST_F(SegmentHoldsTest, ARestoredWindowIsHeldAndAnOrdinaryMapLetsGo) {
    newSavedProject("A", "3", "3");
    ASSERT_TRUE(project().btnEditClick());
    RecoverySnapshot window, map;
    window.take(doc().grid, DescribeForRecovery(*session, 1));
    ASSERT_TRUE(WriteRecoveryCopy(dir.file("w.mrec"), window));
    project().btnCancelClick(); // the grid is an ordinary map from here on
    EXPECT_TRUE(holders().empty());
    map.take(doc().grid, DescribeForRecovery(*session, 2));
    ASSERT_TRUE(WriteRecoveryCopy(dir.file("m.mrec"), map));
    ASSERT_TRUE(RestoreRecoveryCopy(*session, dir.file("w.mrec")));
    EXPECT_EQ(holders().size(), 9u);
    ASSERT_TRUE(RestoreRecoveryCopy(*session, dir.file("m.mrec")));
    EXPECT_TRUE(holders().empty());
}
