// Resolving a merge's conflicts in the editor: the conflicts file beside an
// opened map, each Take as one undo snapshot and one History row, Ctrl+Z and
// History jumps bringing the resolutions back with the cells, and the file
// rewritten or removed on save. Then random sequences of takes, other edits,
// Ctrl+Z and jumps against a model of the resolutions.
//
// MAPEDIT_CONFLICT_SEQUENCES=N runs N sequences; MAPEDIT_CONFLICT_SEED=S
// starts at seed S. A failure prints its seed and steps.

#include "core/merge/conflicts_file.h"
#include "core/merge/layer_fields.h"
#include "core/session/editor_session.h"
#include "recording_host.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>

using namespace mapedit;
using namespace mapedit::test;

namespace {

constexpr int kSide = 16;

// Returns a kSide x kSide map of zeroed cells with a 52-byte zero header, used as base, ours and
// theirs.
FileCells blank() {
    FileCells c;
    c.width = c.height = kSide;
    c.cells.assign(size_t(kSide) * kSide, MapCell{});
    c.header.assign(52, '\0');
    return c;
}

// A merged map with three regions of conflicts (one of two layers in a
// cell, one of two neighbouring cells) and a near warning, written with
// its conflicts file into `dir`.
std::string writeMerged(const TempDir& dir) {
    // Three conflict regions come out. At (1, 1) both sides differ in light and middle, giving one
    // region with two members. The doors at (5, 2) and (6, 3) touch diagonally and join one
    // region. At (2, 7) ours changes the object and theirs removes it. (8, 8) and (9, 9) each
    // change on one side only, so they merge without conflict but give the near warning. That
    // makes five conflicts in all.
    FileCells base = blank(), ours = blank(), theirs = blank();
    ours.at(1, 1).light = 1, theirs.at(1, 1).light = 2;
    ours.at(1, 1).middleTile = 5, theirs.at(1, 1).middleTile = 6;
    ours.at(5, 2).door = 3, theirs.at(5, 2).door = 4;
    ours.at(6, 3).door = 7, theirs.at(6, 3).door = 8;
    base.at(2, 7).frontObject = 9, ours.at(2, 7).frontObject = 10, theirs.at(2, 7).frontObject = 0;
    ours.at(8, 8).backTile = 3, theirs.at(9, 9).backTile = 4;
    const MergeOutcome out = MergeCells(base, ours, theirs);
    const std::string path = dir.file("m.map");
    const std::string inputs[3] = {"b", "o", "t"};
    // The conflicts file goes where ConflictsPathFor puts it, which is where opening the map looks
    // for it.
    EXPECT_TRUE(WriteMergeResult(path, ConflictsPathFor(path), out, path, inputs).ok);
    return path;
}

struct Editor {
    explicit Editor(const TempDir& dir) {
        session.formCreate(dir.path().string());
        session.formShow();
        session.attachHistory(&history);
    }
    // Tells which sides the cell's fields of the conflict's layer equal: 1 for ours, 2 for theirs
    // and 4 for base, added together where sides agree. Right after opening, the door at (5, 2)
    // holds ours' 3 and gives 1.
    uint32_t layerAt(const MergeConflict& c) const {
        const MapCell cell = session.doc().grid.at(c.x, c.y);
        return uint32_t(((CellBits::of(cell) & InfoOf(c.layer).fields) == (CellBits::of(c.ours) & InfoOf(c.layer).fields))
                            ? 1
                            : 0) |
               uint32_t(((CellBits::of(cell) & InfoOf(c.layer).fields) == (CellBits::of(c.theirs) & InfoOf(c.layer).fields))
                            ? 2
                            : 0) |
               uint32_t(((CellBits::of(cell) & InfoOf(c.layer).fields) == (CellBits::of(c.base) & InfoOf(c.layer).fields))
                            ? 4
                            : 0);
    }
    // Empty when the history has no row.
    std::string newestTool() const { return history.entries().empty() ? "" : history.entries().back().note.tool; }

    RecordingHost host;
    EditHistory history;
    EditorSession session{host};
};

class ConflictEditing : public ::testing::Test {
protected:
    // Each test starts from the freshly merged map opened in the editor, its conflicts read from
    // the file beside it.
    void SetUp() override {
        path = writeMerged(dir);
        ASSERT_TRUE(ed.session.openMapFile(path));
    }
    ConflictResolution& conflicts() { return ed.session.conflicts(); }
    const ConflictSet& set() { return conflicts().set(); }

    TempDir dir;
    std::string path;
    Editor ed{dir};
};

} // namespace

TEST_F(ConflictEditing, OpeningAMapReadsItsConflictsGroupedIntoRegions) {
    ASSERT_TRUE(conflicts().active());
    EXPECT_EQ(set().file().conflicts.size(), 5u);
    ASSERT_EQ(set().regions().size(), 3u);
    EXPECT_EQ(set().regions()[0].members.size(), 2u); // two layers of (1, 1)
    EXPECT_EQ(set().regions()[1].members.size(), 2u); // (5, 2) and (6, 3) touch
    EXPECT_EQ(set().nearRegions().size(), 1u);
    for (const MergeConflict& c : set().file().conflicts) EXPECT_EQ(ed.layerAt(c) & 1, 1u); // OURS is in the map
}

TEST_F(ConflictEditing, EachTakeIsOneSnapshotAndOneHistoryRow) {
    const size_t rows = ed.history.entries().size();
    // Region 1 is the pair of doors; taking theirs writes 4 and 8 and closes the region in one
    // row.
    ASSERT_TRUE(conflicts().take(1, MergeSide::Theirs));
    EXPECT_EQ(ed.history.entries().size(), rows + 1);
    EXPECT_EQ(ed.newestTool(), "Take theirs");
    EXPECT_EQ(ed.history.entries().back().note.col, 5);
    EXPECT_TRUE(ed.session.doc().modified);
    EXPECT_FALSE(set().regionOpen(1));
    EXPECT_EQ(ed.session.doc().grid.at(5, 2).door, 4);
    EXPECT_EQ(ed.session.doc().grid.at(6, 3).door, 8);
    EXPECT_FALSE(conflicts().take(1, MergeSide::Base)); // nothing open there: nothing done
    EXPECT_EQ(ed.history.entries().size(), rows + 1);

    // Taking the side the map already holds changes no cell, yet is a step.
    ASSERT_TRUE(conflicts().take(0, MergeSide::Ours));
    EXPECT_EQ(ed.history.entries().size(), rows + 2);
    EXPECT_EQ(ed.newestTool(), "Take ours");

    ed.session.undo(); // the Take ours goes back: region 0 is open again
    EXPECT_TRUE(set().regionOpen(0));
    EXPECT_FALSE(set().regionOpen(1));
    // Jumping to the base row undoes every take: all five conflicts are open and the door is back
    // to ours' 3.
    ASSERT_TRUE(ed.session.jumpToHistory(ed.history.baseSerial()));
    EXPECT_EQ(set().openCount(), 5u);
    EXPECT_EQ(ed.session.doc().grid.at(5, 2).door, 3);
}

TEST_F(ConflictEditing, SavingRewritesTheOpenConflictsOrRemovesTheFile) {
    const std::string conflictsPath = ConflictsPathFor(path);
    // Base for region 0 resolves its two conflicts, so three of the five are written back on save,
    // with the near warnings kept.
    ASSERT_TRUE(conflicts().take(0, MergeSide::Base));
    ed.host.saveFiles.push_back(path);
    ASSERT_TRUE(ed.session.save());
    ConflictsFile left;
    ASSERT_TRUE(ReadConflictsFile(conflictsPath, left).ok);
    EXPECT_EQ(left.conflicts.size(), 3u);
    EXPECT_EQ(left.near.size(), set().file().near.size());

    // Taking theirs everywhere resolves the rest, and the save then deletes the conflicts file.
    ASSERT_TRUE(conflicts().take(ConflictSet::kAllRegions, MergeSide::Theirs));
    EXPECT_EQ(ed.session.doc().grid.at(2, 7).frontObject, 0); // theirs removed the object
    ed.host.saveFiles.push_back(path);
    ASSERT_TRUE(ed.session.save());
    EXPECT_FALSE(std::filesystem::exists(conflictsPath));

    // Reopened, the map has no conflicts left.
    ASSERT_TRUE(ed.session.openMapFile(path));
    EXPECT_FALSE(conflicts().active());
}

// A list written for other bytes (the map was checked out again, or edited
// elsewhere) is out of date: shown as such, never applied, and discardable.
TEST_F(ConflictEditing, AListForOtherBytesIsOutOfDateAndNeverApplied) {
    const std::string conflictsPath = ConflictsPathFor(path);
    struct Case {
        const char* name;
        void (*change)(const std::string& map, const std::string& list);
    };
    const Case cases[] = {
        {"the map changed since", [](const std::string& map, const std::string&) {
             std::vector<unsigned char> bytes = ReadBytes(map);
             // Flipping one bit of the map's last byte leaves the map readable but unlike the
             // bytes the list was written for.
             bytes.back() ^= 1;
             WriteBytes(map, bytes);
         }},
        {"an old list for another size", [](const std::string&, const std::string& list) {
             ConflictsFile file;
             ASSERT_TRUE(ReadConflictsFile(list, file).ok);
             // With no fingerprint left, the width of 20 against the map's 16 marks the list as
             // out of date.
             file.fingerprint.clear();
             file.width = 20;
             ASSERT_TRUE(StoreConflictsFile(list, file).ok);
         }},
    };
    // Each case breaks the match between map and list in its own way and checks that the list is
    // shown stale and refused. It then restores both files' bytes, so the next case starts from
    // the merged files again.
    for (const Case& c : cases) {
        const std::vector<unsigned char> listBytes = ReadBytes(conflictsPath), mapBytes = ReadBytes(path);
        c.change(path, conflictsPath);
        ASSERT_TRUE(ed.session.openMapFile(path)) << c.name;
        const std::vector<unsigned char> opened = ReadBytes(path);
        EXPECT_TRUE(conflicts().stale()) << c.name;
        EXPECT_FALSE(conflicts().active()) << c.name;
        EXPECT_FALSE(conflicts().take(ConflictSet::kAllRegions, MergeSide::Theirs)) << c.name;
        ed.host.saveFiles.push_back(path);
        ASSERT_TRUE(ed.session.save());
        EXPECT_TRUE(std::filesystem::exists(conflictsPath)) << c.name; // kept for the user to decide
        EXPECT_TRUE(conflicts().discardStale()) << c.name;
        EXPECT_FALSE(std::filesystem::exists(conflictsPath)) << c.name;
        EXPECT_FALSE(conflicts().stale());
        WriteBytes(conflictsPath, listBytes);
        WriteBytes(path, mapBytes);
    }
}

TEST_F(ConflictEditing, SavingWithNoConflictLeftClearsTheNearWarningsToo) {
    ASSERT_FALSE(set().nearRegions().empty());
    ASSERT_TRUE(conflicts().take(ConflictSet::kAllRegions, MergeSide::Ours));
    ed.host.saveFiles.push_back(path);
    ASSERT_TRUE(ed.session.save());
    EXPECT_FALSE(std::filesystem::exists(ConflictsPathFor(path)));
    EXPECT_FALSE(conflicts().active());
    EXPECT_TRUE(set().nearRegions().empty());
}

// Theirs cut the map to 10 x 16 while ours painted at x = 12: keeping the cut
// cells grows the map back to ours' 16 x 16; Ctrl+Z and the History take the
// size back with the cells.
TEST(ConflictCutCells, KeepingGrowsTheMapBackAndUndoShrinksIt) {
    TempDir dir;
    FileCells base = blank(), ours = blank(), theirs = blank();
    // Theirs is only 10 wide, so ours' lights at x = 12 and 13 fall on cut cells: two cut cells in
    // one Cut region whose kept side is ours.
    theirs.resize(10, kSide);
    ours.at(12, 3).light = 5;
    ours.at(13, 3).light = 6;
    const MergeOutcome out = MergeCells(base, ours, theirs);
    ASSERT_EQ(out.cutCount(), 2u);
    const std::string path = dir.file("m.map");
    const std::string inputs[3] = {"b", "o", "t"};
    ASSERT_TRUE(WriteMergeResult(path, ConflictsPathFor(path), out, path, inputs).ok);
    Editor ed(dir);
    ASSERT_TRUE(ed.session.openMapFile(path));
    ConflictResolution& conflicts = ed.session.conflicts();
    ASSERT_EQ(conflicts.set().regions().size(), 1u);
    EXPECT_EQ(conflicts.set().regionKind(0), ConflictKind::Cut);
    EXPECT_EQ(conflicts.set().cutSide(0), MergeSide::Ours);
    // The opened map has theirs' width of 10 until the cut cells are kept.
    EXPECT_EQ(ed.session.doc().width, 10);

    ASSERT_TRUE(conflicts.take(0, MergeSide::Ours)); // keep
    EXPECT_EQ(ed.session.doc().width, kSide);
    EXPECT_EQ(ed.session.doc().grid.at(12, 3).light, 5);
    EXPECT_EQ(ed.session.doc().grid.at(13, 3).light, 6);
    // Ctrl+Z takes back both the width and the lights, and reopens the region.
    ed.session.undo();
    EXPECT_EQ(ed.session.doc().width, 10);
    EXPECT_EQ(ed.session.doc().grid.at(12, 3).light, 0);
    EXPECT_TRUE(conflicts.set().regionOpen(0));
    ASSERT_TRUE(ed.session.jumpToHistory(ed.history.entries().back().serial - 1));
    EXPECT_EQ(ed.session.doc().width, kSide);

    ASSERT_TRUE(ed.session.jumpToHistory(ed.history.baseSerial()));
    EXPECT_EQ(ed.session.doc().width, 10);
    // Letting the cut cells go keeps width 10 and closes the last conflict.
    ASSERT_TRUE(conflicts.take(0, MergeSide::Theirs)); // let go
    EXPECT_EQ(ed.session.doc().width, 10);
    EXPECT_EQ(ed.session.doc().grid.at(12, 3).light, 0);
    EXPECT_EQ(conflicts.set().openCount(), 0u);
}

// --- Random sequences --------------------------------------------------------

namespace {

using State = std::vector<Resolution>;

// What the model expects: the resolutions and each conflict's layer bits in the grid.
struct Expect {
    // state holds one resolution per conflict; bits holds, for each conflict, the layer fields its
    // cell must show.
    State state;
    std::vector<CellBits> bits;
    bool operator==(const Expect&) const = default;
};

CellBits layerBits(const MapCell& cell, RegionLayer layer) { return CellBits::of(cell) & InfoOf(layer).fields; }

Resolution resolutionOf(MergeSide side) {
    return side == MergeSide::Base ? Resolution::Base : side == MergeSide::Ours ? Resolution::Ours : Resolution::Theirs;
}

// Drives one random sequence against a model. now_ is what the editor must show after each step,
// snapshot_ is what one Ctrl+Z brings back, and rows_ is what each History row stands for. Every
// step that makes an undo snapshot first saves now_ into snapshot_. An undo sets now_ to snapshot_
// and leaves snapshot_ as it is.
class Sequence {
public:
    Sequence(uint32_t seed, const TempDir& dir, const std::string& path) : rng_(seed), ed_(dir) {
        EXPECT_TRUE(ed_.session.openMapFile(path));
        now_.state = set().state();
        // Once opened, each conflict's cell shows ours.
        for (const MergeConflict& c : set().file().conflicts) now_.bits.push_back(layerBits(c.ours, c.layer));
        // Opening empties the undo copy: Ctrl+Z now gives an empty map.
        snapshot_ = {now_.state, std::vector<CellBits>(now_.bits.size())};
        // The row current after opening holds the opened state, so a jump back to it expects no
        // resolution.
        rows_[ed_.history.currentSerial()] = now_;
    }

    void run(int steps) {
        // Stops at the first failure so the log ends at the step that failed.
        for (int i = 0; i < steps && !::testing::Test::HasFailure(); ++i) {
            step();
            check();
        }
    }
    const std::vector<std::string>& log() const { return log_; }

private:
    const ConflictSet& set() { return ed_.session.conflicts().set(); }

    void step() {
        // Four tenths of the steps are takes, and two tenths each are undos, other edits and
        // jumps.
        const int what = int(rng_() % 10);
        if (what < 4) {
            // One take in four covers all regions; the rest pick one region at random.
            take(rng_() % 4 == 0 ? ConflictSet::kAllRegions : rng_() % set().regions().size());
        } else if (what < 6) {
            log_.push_back("undo");
            ed_.session.undo();
            now_ = snapshot_;
        } else if (what < 8) {
            otherEdit();
        } else {
            jump();
        }
        // try_emplace keeps the first state seen for a serial, so later visits to that row leave
        // it unchanged.
        rows_.try_emplace(ed_.history.currentSerial(), now_);
    }

    void take(size_t region) {
        const MergeSide side = MergeSide(rng_() % 3);
        log_.push_back("take " + (region == ConflictSet::kAllRegions ? std::string("all") : std::to_string(region)) +
                       " " + MergeSideName(side));
        State& state = now_.state;
        // A take must succeed exactly when some targeted conflict is still open; a refused take
        // changes nothing, not even the undo snapshot.
        bool open = false;
        for (size_t i = 0; i < state.size(); ++i)
            if (state[i] == Resolution::Open && (region == ConflictSet::kAllRegions || member(region, i))) open = true;
        EXPECT_EQ(ed_.session.conflicts().take(region, side), open);
        if (!open) return;
        // The state before the take is what Ctrl+Z must bring back.
        snapshot_ = now_;
        for (size_t i = 0; i < state.size(); ++i)
            if (state[i] == Resolution::Open && (region == ConflictSet::kAllRegions || member(region, i))) {
                state[i] = resolutionOf(side);
                const MergeConflict& c = set().file().conflicts[i];
                // The cell must now show the chosen side's fields of the conflict's layer.
                now_.bits[i] = layerBits(c.of(side), c.layer);
            }
    }

    bool member(size_t region, size_t i) {
        const auto& m = set().regions()[region].members;
        return std::find(m.begin(), m.end(), i) != m.end();
    }

    // Another tool's edit far from every conflict: a snapshot and a row.
    void otherEdit() {
        // Columns 12..15 lie beyond every conflict and near warning, which all sit at x <= 9.
        // Lights there start at 0 and only this step changes them, keeping them within 0..3. So to
        // = (from + 1 + k) % 4 with k in 0..2 always differs from from; for example, from 3 and k
        // 0 give 0. The replace therefore changes exactly one cell.
        const int x = 12 + int(rng_() % 4), y = int(rng_() % kSide);
        const int from = ed_.session.doc().grid.at(x, y).light, to = (from + 1 + int(rng_() % 3)) % 4;
        log_.push_back("replace lights " + std::to_string(from) + " " + std::to_string(to) + " at " +
                       std::to_string(x) + "," + std::to_string(y));
        ed_.session.regions().setLayers(LayerSet::of(RegionLayer::Lights));
        ed_.session.regions().select(x, y, 1, 1);
        EXPECT_EQ(ed_.session.regions().replace({RegionLayer::Lights, {from}, {to}}, true), 1u);
        // The edit leaves resolutions and conflict cells alone, so what Ctrl+Z restores matches
        // the model as it now stands.
        snapshot_ = now_;
    }

    void jump() {
        // Any row may be picked, the base included; a serial not yet in rows_ expects the current
        // state.
        std::vector<uint64_t> serials{ed_.history.baseSerial()};
        for (const auto& e : ed_.history.entries()) serials.push_back(e.serial);
        const uint64_t serial = serials[rng_() % serials.size()];
        log_.push_back("jump " + std::to_string(serial));
        const Expect wanted = rows_.count(serial) ? rows_.at(serial) : now_;
        if (ed_.session.jumpToHistory(serial)) {
            // After a jump, Ctrl+Z is expected to bring back the state from before it.
            snapshot_ = now_;
            now_ = wanted;
        } else {
            EXPECT_EQ(wanted.state, now_.state) << "a jump to other resolutions was refused";
        }
    }

    // Compares the editor with the model: the resolutions, each conflict's layer fields in its
    // cell, the open count, and each region's open flag, which must be true just when one of its
    // members is open.
    void check() {
        const State& state = now_.state;
        ASSERT_EQ(set().state(), state);
        size_t open = 0;
        for (size_t i = 0; i < state.size(); ++i) {
            const MergeConflict& c = set().file().conflicts[i];
            EXPECT_TRUE(layerBits(ed_.session.doc().grid.at(c.x, c.y), c.layer) == now_.bits[i])
                << "conflict " << i << " at " << c.x << "," << c.y << " " << LayerName(c.layer);
            open += state[i] == Resolution::Open;
        }
        EXPECT_EQ(set().openCount(), open);
        for (size_t r = 0; r < set().regions().size(); ++r) {
            bool any = false;
            for (size_t i : set().regions()[r].members) any = any || state[i] == Resolution::Open;
            EXPECT_EQ(set().regionOpen(r), any) << "region " << r;
        }
    }

    std::mt19937 rng_;
    Editor ed_;
    Expect now_, snapshot_;
    std::map<uint64_t, Expect> rows_; // what holds after each History row
    std::vector<std::string> log_;
};

// An unset variable gives the fallback; a value that is not a number reads as 0 through atoi.
int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v ? std::atoi(v) : fallback;
}

} // namespace

// Runs 150 sequences of 25 steps from seed 1 unless the variables say otherwise. Every sequence
// opens the same merged file afresh, so a failing seed reruns alone with
// MAPEDIT_CONFLICT_SEQUENCES=1 and MAPEDIT_CONFLICT_SEED set to it.
TEST(ConflictStateMachine, RandomTakesUndosAndJumpsKeepCellsAndResolutionsTogether) {
    TempDir dir;
    const std::string path = writeMerged(dir);
    const int sequences = envInt("MAPEDIT_CONFLICT_SEQUENCES", 150);
    const uint32_t first = uint32_t(envInt("MAPEDIT_CONFLICT_SEED", 1));
    for (uint32_t seed = first; seed < first + uint32_t(sequences); ++seed) {
        Sequence sequence(seed, dir, path);
        sequence.run(25);
        // The first failing sequence ends the test and prints its seed and the steps taken.
        if (::testing::Test::HasFailure()) {
            std::ostringstream steps;
            for (const std::string& s : sequence.log()) steps << "  " << s << "\n";
            FAIL() << "seed " << seed << ", steps:\n" << steps.str();
        }
    }
}
