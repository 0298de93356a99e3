// Segment holds: the hold files, when a hold counts as live, and one
// editor's holds taken, refreshed, released and taken over.

#include "core/segments/project_file.h"
#include "core/segments/segment_holder.h"
#include "core/segments/segment_holds.h"
#include "hold_world.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

using namespace mapedit;
using test::HoldWorld;
using test::WorldView;

namespace {

// Hold times read the same on every machine.
class UtcTime {
public:
    // Saves any TZ value so the destructor can restore it. tzset makes the C time functions use
    // the new zone at once.
    UtcTime() {
        if (const char* tz = std::getenv("TZ")) saved_ = tz, had_ = true;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    ~UtcTime() {
        // Restores the environment as it was, unsetting TZ when it had no value before.
        had_ ? ::setenv("TZ", saved_.c_str(), 1) : ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::string saved_;
    bool had_ = false;
};

// alice and bob share box1 with different process ids. carol is on box2 with alice's id 100, so a
// process id alone cannot tell holders apart across hosts.
class HoldTest : public ::testing::Test {
protected:
    // The trailing slash is needed because the hold functions join folder and name directly, as
    // HoldPath("/p/", ...) shows.
    std::string folder() const { return dir.path().string() + "/"; }
    std::optional<SegmentHold> hold(const std::string& segment) const { return ReadHold(folder(), segment); }
    bool holdFile(const std::string& segment) const { return std::filesystem::exists(HoldPath(folder(), segment)); }

    test::TempDir dir;
    HoldWorld world;
    WorldView alice{world, "box1", "alice", 100};
    WorldView bob{world, "box1", "bob", 200};
    WorldView carol{world, "box2", "carol", 100}; // same id as alice's, on another host
};

} // namespace

TEST(HoldFiles, TextRoundTripsAndNamesTheSegmentFile) {
    // A round trip must give back every field, both times included.
    const SegmentHold h{"A100101", "alice", "box1", 42, "e1", 1000, 1030};
    EXPECT_EQ(ParseHold(HoldText(h), "A100101"), h);
    // The hold file sits beside the segment file, named after it with ".hold" added.
    EXPECT_EQ(HoldPath("/p/", "A100101"), "/p/A100101.sem.hold");
    EXPECT_EQ(HoldPathOfSegmentFile("/p/A100101.sem"), "/p/A100101.sem.hold");
    std::string segment;
    EXPECT_TRUE(IsHoldFileName("A100101.sem.hold", &segment));
    EXPECT_EQ(segment, "A100101");
    // These names are rejected: the segment file itself, a name with no segment, one without
    // ".sem", and a name with a suffix after ".hold".
    for (const char* other : {"A100101.sem", ".sem.hold", "A100101.hold", "A100101.sem.hold.e1.tmp"})
        EXPECT_FALSE(IsHoldFileName(other)) << other;
}

TEST(HoldFiles, TextThatIsNoHoldIsNone) {
    const std::string good = HoldText({"S", "u", "h", 1, "e", 2, 3});
    struct Case {
        const char* why;
        std::string text;
    };
    // Each case drops one required line or has a time that is not a number. The good text above,
    // with the same lines otherwise, parses.
    const Case cases[] = {
        {"empty", ""},
        {"another file", "Quorvandelith\n"},
        {"no editor mark", "mapedit segment hold\nhost=h\npid=1\nsince=2\nrefreshed=3\n"},
        {"no host", "mapedit segment hold\neditor=e\npid=1\nsince=2\nrefreshed=3\n"},
        {"no time", "mapedit segment hold\nhost=h\neditor=e\npid=1\nsince=2\n"},
        {"a time that is no number", "mapedit segment hold\nhost=h\neditor=e\npid=1\nsince=2\nrefreshed=soon\n"},
    };
    ASSERT_TRUE(ParseHold(good, "S"));
    for (const Case& c : cases) EXPECT_FALSE(ParseHold(c.text, "S")) << c.why;
    // A line break in a value cannot make up fields of its own.
    const SegmentHold odd{"S", "eve\nhost=elsewhere", "h", 1, "e", 2, 3};
    EXPECT_EQ(ParseHold(HoldText(odd), "S")->host, "h");
}

TEST(HoldFiles, LiveWhileItsEditorRunsOrRefreshes) {
    HoldWorld world;
    WorldView here(world, "box1", "alice", 100);
    // On box1 only process 7 counts as running.
    world.running["box1"].insert(7);
    struct Case {
        const char* why;
        std::string host;
        int64_t pid;
        int64_t age; // seconds since the last refresh
        bool live;
    };
    // On the hold's own host, a hold is live exactly while its process runs, whatever its age. On
    // another host it is live while younger than kHoldStaleSeconds, and a negative age from a
    // clock ahead of ours counts as fresh.
    const Case cases[] = {
        {"this host, process runs", "box1", 7, 100000, true},
        {"this host, process gone", "box1", 8, 0, false},
        {"this host, no process id", "box1", 0, 0, false},
        {"other host, fresh", "box2", 8, 0, true},
        {"other host, just before stale", "box2", 8, kHoldStaleSeconds - 1, true},
        {"other host, stale", "box2", 8, kHoldStaleSeconds, false},
        {"other host, clock ahead of ours", "box2", 8, -600, true},
    };
    for (const Case& c : cases) {
        // refreshed is set to now minus age, so an age of kHoldStaleSeconds - 1 is the last live
        // one.
        const SegmentHold h{"S", "u", c.host, c.pid, "e", 0, world.now - c.age};
        EXPECT_EQ(HoldIsLive(h, here), c.live) << c.why;
    }
}

TEST(HoldFiles, RefusalNamesEachHoldWithWhoWhereAndSince) {
    // Times are shown in UTC so the expected text does not depend on the machine.
    const UtcTime utc;
    const std::vector<SegmentHold> holds{{"A100101", "alice", "box1", 7, "e1", 1700000000, 1700000000},
                                         {"A100102", "bob", "box2", 8, "e2", 1700003600, 1700003600}};
    // Each hold appears as "segment (user on host since time)", separated by commas after one
    // leading phrase.
    EXPECT_EQ(HeldSegmentsText(holds), "Segments held by another editor: A100101 (alice on box1 since "
                                       "2023-11-14 22:13:20), A100102 (bob on box2 since 2023-11-14 23:13:20)");
}

TEST_F(HoldTest, TakenHoldsNameTheEditorAndBlockAnother) {
    SegmentHolder a(alice), b(bob);
    // An empty answer means no segment was refused.
    EXPECT_TRUE(a.take(folder(), {"A100100", "A100101"}).empty());
    const std::optional<SegmentHold> h = hold("A100101");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->user, "alice");
    EXPECT_EQ(h->host, "box1");
    EXPECT_EQ(h->pid, 100);
    EXPECT_EQ(h->editor, a.editorId());
    EXPECT_EQ(h->since, world.now);

    // Bob's window overlaps: he gets nothing, not even the free segment.
    const std::vector<SegmentHold> refused = b.take(folder(), {"A100101", "A100102"});
    // Only the held segment is named, and the free one gets no hold file: a take gets all of its
    // segments or none.
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].segment, "A100101");
    EXPECT_EQ(refused[0].user, "alice");
    EXPECT_FALSE(holdFile("A100102"));
    EXPECT_TRUE(b.held(folder()).empty());
    // The same editor taking its own segments again keeps them as they were.
    world.now += 50;
    // A second take by the same editor keeps A100101's since time from its first take, 50 seconds
    // earlier. The newly taken A100102 gets the current time.
    EXPECT_TRUE(a.take(folder(), {"A100101", "A100102"}).empty());
    EXPECT_EQ(hold("A100101")->since, world.now - 50);
    EXPECT_EQ(hold("A100102")->since, world.now);
}

TEST_F(HoldTest, ReleasedWhenTheWindowMovesOnAndWhenTheEditorGoes) {
    auto a = std::make_unique<SegmentHolder>(alice);
    a->take(folder(), {"A100100", "A100101", "A100102"});
    // keepOnly drops A100100, which is not in the list, and does not take A100103, which it never
    // held.
    a->keepOnly(folder(), {"A100101", "A100102", "A100103"});
    EXPECT_FALSE(holdFile("A100100"));
    EXPECT_TRUE(holdFile("A100101"));
    EXPECT_FALSE(holdFile("A100103")) << "keeping takes nothing new";
    EXPECT_EQ(a->held(folder()), (std::vector<std::string>{"A100101", "A100102"}));
    // Destroying the holder releases what it still holds and leaves no file of any kind in the
    // folder.
    a.reset();
    EXPECT_TRUE(ListHolds(folder()).empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no file of a hold is left behind";
}

TEST_F(HoldTest, RefreshKeepsTheHoldLiveSeenFromAnotherHost) {
    SegmentHolder a(alice), c(carol);
    a.take(folder(), {"S1"});
    // The refresh comes 10 seconds before the hold would go stale. It moves refreshed to now and
    // keeps since.
    world.now += kHoldStaleSeconds - 10;
    EXPECT_TRUE(a.refresh().empty());
    EXPECT_EQ(hold("S1")->refreshed, world.now);
    EXPECT_EQ(hold("S1")->since, world.now - (kHoldStaleSeconds - 10));
    // Another kHoldStaleSeconds - 10 seconds pass since the refresh, so from box2 the hold is
    // still live.
    world.now += kHoldStaleSeconds - 10;
    EXPECT_EQ(c.take(folder(), {"S1"}).size(), 1u) << "refreshed in time, still live";
    // Ten more seconds make the age exactly kHoldStaleSeconds, the first stale age, so Carol's
    // take succeeds and rewrites the file in her name.
    world.now += 10;
    // Not refreshed for the whole stale time: seen from box2, alice is gone.
    EXPECT_TRUE(c.take(folder(), {"S1"}).empty());
    EXPECT_EQ(hold("S1")->editor, c.editorId());
    // Alice learns at her next refresh that the hold is no longer hers, and
    // her release leaves Carol's hold alone.
    EXPECT_EQ(a.refresh(), std::vector<std::string>{"S1"});
    // After refresh reports S1 as lost, alice no longer counts it among her holds.
    EXPECT_TRUE(a.held(folder()).empty());
    a.releaseAll();
    // releaseAll removes only files that still name this editor, so Carol's hold stays.
    EXPECT_EQ(hold("S1")->editor, c.editorId());
}

TEST_F(HoldTest, AHoldOfAKilledEditorIsFreeOnItsHost) {
    // alice gets her own view with process 300, so killing it ends only this editor's process on
    // box1 while bob's runs on.
    auto a = std::make_unique<WorldView>(world, "box1", "alice", 300);
    SegmentHolder held(*a), b(bob);
    held.take(folder(), {"S1", "S2"});
    // While process 300 runs, its hold on S2 blocks bob on the same host.
    EXPECT_EQ(b.take(folder(), {"S2"}).size(), 1u);
    a->kill();
    // Once the process is gone, box1 treats its holds as dead regardless of age, so bob takes S2
    // over.
    EXPECT_TRUE(b.take(folder(), {"S2"}).empty());
    EXPECT_EQ(hold("S2")->user, "bob");
    EXPECT_EQ(hold("S1")->user, "alice") << "the other hold stays until someone needs it";
    EXPECT_FALSE(HoldIsLive(*hold("S1"), bob));
    // A taken-over hold is not the old holder's to take back unseen.
    EXPECT_EQ(held.take(folder(), {"S1", "S2"}).size(), 1u);
    EXPECT_EQ(hold("S2")->user, "bob");
}

TEST_F(HoldTest, AHoldFileSomeoneRemovedIsMadeAgain) {
    SegmentHolder a(alice);
    a.take(folder(), {"S1"});
    std::filesystem::remove(HoldPath(folder(), "S1"));
    // The refresh writes the removed hold file again and reports nothing lost.
    EXPECT_TRUE(a.refresh().empty());
    EXPECT_EQ(hold("S1")->editor, a.editorId());
}

TEST_F(HoldTest, AFolderThatTakesNoHoldFileStopsNothing) {
    SegmentHolder a(alice);
    // When no hold file can be made in the folder, the take refuses nothing and the holder holds
    // nothing there.
    EXPECT_TRUE(a.take(folder() + "missing/", {"S1"}).empty());
    EXPECT_TRUE(a.held(folder() + "missing/").empty());
}

TEST_F(HoldTest, AFileThatIsNoHoldIsTakenOver) {
    // A file in the hold's place that does not parse counts as no hold, so the take overwrites it.
    std::ofstream(HoldPath(folder(), "S1")) << "whatever\n";
    SegmentHolder a(alice);
    EXPECT_TRUE(a.take(folder(), {"S1"}).empty());
    EXPECT_EQ(hold("S1")->editor, a.editorId());
}

TEST_F(HoldTest, ProjectListsItsOwnHoldsAndWritersAreRefused) {
    ASSERT_TRUE(WriteProjectFile(dir.file("p.mp"), {"A", 2, 1}));
    SegmentHolder a(alice);
    // The listing below returns only A100101's hold; B100100's is left out.
    a.take(folder(), {"A100101", "B100100"}); // B is another project's
    std::vector<SegmentHold> holds;
    ASSERT_TRUE(ListProjectHolds(dir.file("p.mp"), holds));
    ASSERT_EQ(holds.size(), 1u);
    EXPECT_EQ(holds[0].segment, "A100101");
    // A missing project file makes the listing fail.
    EXPECT_FALSE(ListProjectHolds(dir.file("none.mp"), holds));

    const FileResult refused = CheckSegmentFileFree(dir.file("A100101.sem"), bob);
    EXPECT_FALSE(refused);
    // bob is refused writing a segment file alice holds, and the reason quotes her hold in the
    // HeldSegmentsText form.
    EXPECT_NE(refused.reason.find("A100101 (alice on box1 since "), std::string::npos) << refused.reason;
    EXPECT_TRUE(CheckSegmentFileFree(dir.file("A100100.sem"), bob));
    // The folder check fails if any listed name is a held segment file. With A100101.mp in its
    // place the same list passes, since that name is not the segment file.
    EXPECT_FALSE(CheckSegmentFilesFree(folder(), {"p.mp", "A100100.sem", "A100101.sem"}, bob));
    EXPECT_TRUE(CheckSegmentFilesFree(folder(), {"p.mp", "A100100.sem", "A100101.mp"}, bob));
    alice.kill();
    // Once alice's process is killed her hold is not live on box1, so bob may write the file.
    EXPECT_TRUE(CheckSegmentFileFree(dir.file("A100101.sem"), bob)) << "a dead editor holds nothing";
}
