// Random sessions of a designer: edits, mouse strokes, Resize, Ctrl+Z, jumps
// through the History, Step Back and Step Forward, saves and opens (some of
// them failing), recovery copies and restores. After every step the session
// must keep the promises that protect work:
// - the map (its cells and its size) is in the state its History's current
//   row stood for, and every step adds at most one row (a stroke is one);
// - a jump to any row gives exactly the state recorded when that row was
//   current, and a jump to the current state does nothing at all;
// - Ctrl+Z gives the state before the last command that took the undo
//   snapshot (one step, as always);
// - a restored copy shows the copy's cells, and Ctrl+Z after it changes
//   nothing;
// - a command that fails or is cancelled changes nothing: map, modified flag,
//   undo copy, History;
// - when another editor saves the open map's file, a map without changes is
//   read again as one History row (Ctrl+Z gives what was shown), and a map
//   with changes is left alone until the user reloads it.
// - a step back goes to the state of the row before, a step forward right
//   after it to the state the step back left; Resize keeps the cells, the
//   undo copy and the modified flag.
//
// MAPEDIT_SESSION_SEQUENCES=N runs N sequences instead of the quick default;
// MAPEDIT_SESSION_SECONDS=S runs for S seconds (the long mode). A failure
// prints its seed and the steps that led to it.

#include "core/map/map_file.h"
#include "core/map/recovery_copy.h"
#include "core/session/editor_session.h"
#include "core/session/recovery_session.h"
#include "recording_host.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace mapedit;

namespace {

// Maps stay within these bounds, so the cells beyond them stay empty and a
// state is described by this corner of the grid (checked after each sequence).
constexpr int kMaxMapSide = 32;
constexpr int kStateCols = 48;
constexpr int kStateRows = 64;

// The corner of the grid that describes a state; with `width` and `height`,
// only the cells a map of that size keeps in its file (the rest empty).
uint64_t StateOf(const MapCell* cells, int width = kStateCols, int height = kStateRows) {
    const size_t column = kStateRows * sizeof(MapCell);
    std::string bytes(size_t(kStateCols) * column, '\0');
    const size_t kept = size_t(std::clamp(height, 0, kStateRows)) * sizeof(MapCell);
    for (int x = 0; x < std::min(width, kStateCols); ++x)
        std::memcpy(bytes.data() + size_t(x) * column, cells + size_t(x) * kGridSize, kept);
    return std::hash<std::string_view>{}(bytes);
}

// Cells outside the state's corner are empty; columns a grid never wrote are
// empty by its own bookkeeping.
bool EmptyBeyondState(const MapGrid& grid) {
    static const std::vector<MapCell> empty(kGridSize);
    const size_t rest = size_t(kGridSize - kStateRows) * sizeof(MapCell);
    for (int x = 0; x < grid.usedColumns(); ++x) {
        const MapCell* column = grid.column(x);
        if (x >= kStateCols ? std::memcmp(column, empty.data(), kGridSize * sizeof(MapCell)) != 0
                            : std::memcmp(column + kStateRows, empty.data(), rest) != 0)
            return false;
    }
    return true;
}

uint64_t EmptyState() {
    static const uint64_t empty = StateOf(std::vector<MapCell>(size_t(kStateCols) * kGridSize).data());
    return empty;
}

struct SavedFile {
    std::string path;
    uint64_t state;
};

struct Copy {
    std::string path;
    uint64_t state;
};

// A state with the map's size.
uint64_t WithSize(uint64_t cells, int width, int height) {
    return cells ^ (std::hash<int64_t>{}((int64_t(width) << 32) | uint32_t(height)) * 31);
}

// What the test expects, kept beside the session.
struct Model {
    std::map<uint64_t, uint64_t> rowState; // History row -> state (with size) when it was current
    uint64_t generation = 0;
    uint64_t lastSerial = 0; // newest row number seen
    uint64_t undo = 0;       // what Ctrl+Z gives
    std::vector<SavedFile> saved;
    std::vector<Copy> copies;
    std::vector<uint64_t> steppedFrom; // states (with size) a Step Forward returns to, newest last
    std::map<std::string, std::pair<int, int>> copySizes;
    // Rows made and dropped within one step: their state was never seen.
    std::set<uint64_t> unseen;
};

class Sequence {
public:
    Sequence(EditorSession& session, EditHistory& history, test::RecordingHost& host,
             const std::filesystem::path& folder, uint64_t seed)
        : s_(session), h_(history), host_(host), folder_(folder), rng_(seed) {}

    // Runs `steps` random steps; false (with the failure reported) when a
    // promise was broken.
    bool run(int steps) {
        std::filesystem::create_directories(folder_);
        start();
        for (int i = 0; i < steps && !::testing::Test::HasFailure(); ++i) step();
        if (!::testing::Test::HasFailure()) {
            EXPECT_TRUE(EmptyBeyondState(grid())) << "an edit left the map's corner";
        }
        return !::testing::Test::HasFailure();
    }
    std::string log() const { return log_.str(); }

private:
    struct Before {
        uint64_t state, full, undo;
        bool modified;
        uint64_t generation, current;
        size_t rows;
    };

    // Read through a const grid: the writable forms would mark every column used.
    const MapGrid& grid() const { return std::as_const(s_).doc().grid; }
    const MapCell* cells() const { return grid().cells(); }
    uint64_t state() const { return StateOf(cells()); }
    uint64_t fullState() const { return WithSize(state(), s_.doc().width, s_.doc().height); }
    uint64_t undoState() const { return StateOf(grid().undoCells()); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(int percent) { return pick(100) < percent; }
    Before before() const {
        return {state(), fullState(), model_.undo, s_.doc().modified, h_.generation(), h_.currentSerial(),
                h_.entries().size()};
    }

    void start() {
        host_.mapSize = {{"24", "20"}};
        host_.saveAnswers = {SaveAnswer::No};
        s_.doc().modified = false;
        ASSERT_TRUE(s_.newMap());
        model_ = Model{};
        model_.undo = undoState();
        h_.setBudget(EditHistory::kDefaultBudget);
        log_ << "new 24 20\n";
        observe();
    }

    // After every step: new rows are recorded, and the promises checked.
    void observe() {
        const uint64_t now = fullState();
        if (h_.generation() != model_.generation) {
            model_.generation = h_.generation();
            model_.rowState.clear();
            model_.unseen.clear();
            model_.lastSerial = h_.baseSerial();
            model_.rowState[h_.baseSerial()] = now;
        }
        int added = 0;
        auto note = [&](uint64_t serial) {
            if (model_.unseen.count(serial)) return;
            if (serial <= model_.lastSerial && model_.rowState.count(serial)) return;
            ++added;
            model_.rowState[serial] = now;
            model_.lastSerial = std::max(model_.lastSerial, serial);
        };
        note(h_.baseSerial());
        for (const auto& entry : h_.entries()) note(entry.serial);
        // A stroke is one row, unless the budget dropped its row while the
        // drag went on: the rest of the drag then makes a row of its own.
        ASSERT_LE(added, strokeRowDropped_ ? 2 : 1) << "one step, one row";
        if (strokeRowDropped_ && h_.baseSerial() != h_.currentSerial()) {
            model_.rowState.erase(h_.baseSerial());
            model_.unseen.insert(h_.baseSerial());
        }
        strokeRowDropped_ = false;
        ASSERT_TRUE(model_.rowState.count(h_.currentSerial()));
        ASSERT_EQ(now, model_.rowState[h_.currentSerial()]) << "the map is not what its History says";
        ASSERT_EQ(undoState(), model_.undo) << "the undo copy is not the last snapshot";
    }

    void expectUnchanged(const Before& b, const char* what) {
        EXPECT_EQ(fullState(), b.full) << what << " changed the map or its size";
        EXPECT_EQ(s_.doc().modified, b.modified) << what << " changed the modified flag";
        EXPECT_EQ(h_.generation(), b.generation) << what << " restarted the History";
        EXPECT_EQ(h_.currentSerial(), b.current) << what << " moved the History";
        EXPECT_EQ(h_.entries().size(), b.rows) << what << " changed the History";
    }

    void step() {
        const int kind = pick(120);
        if (kind >= 100) {
            kind < 112 ? stepBack() : stepForward();
        } else {
            const uint64_t generation = h_.generation(), current = h_.currentSerial();
            if (kind < 20) paint();
            else if (kind < 26) stroke();
            else if (kind < 32) erase();
            else if (kind < 40) ctrlZ();
            else if (kind < 53) jump();
            else if (kind < 60) saveAs();
            else if (kind < 67) open();
            else if (kind < 71) newMap();
            else if (kind < 74) clearEdited();
            else if (kind < 80) resize();
            else if (kind < 86) takeCopy();
            else if (kind < 91) restore();
            else if (kind < 97) otherEditorSaves();
            else budget();
            // Any other change of the map ends the walk of the steps.
            if (h_.generation() != generation || h_.currentSerial() != current) model_.steppedFrom.clear();
        }
        if (!::testing::Test::HasFailure()) observe();
    }

    // A press, a drag with the left button held, the release: one row.
    void stroke() {
        auto [col, row] = cell();
        const bool erasing = chance(30);
        s_.tools().curTileSet = pick(4);
        s_.drawTargetItemClicked(DrawTarget::BigTile);
        s_.setEditMode(erasing ? EditMode::Erase : EditMode::Area);
        const int moves = 1 + pick(6);
        log_ << (erasing ? "erase stroke " : "area ctrl-stroke ") << col << ' ' << row;
        const ShiftState held{.ctrl = !erasing, .left = true};
        uint64_t was = state();
        s_.pressAtCell(MouseButton::Left, ShiftState{.ctrl = !erasing}, col, row);
        if (!erasing) model_.undo = was;
        for (int i = 0; i < moves; ++i) {
            col = std::clamp(col + pick(9) - 4, 0, s_.doc().width - 1);
            row = std::clamp(row + pick(9) - 4, 0, s_.doc().height - 1);
            log_ << " -> " << col << ' ' << row;
            was = state();
            s_.mouseMoveAtCell(held, col, row);
            if (!erasing) model_.undo = was; // each step of a Ctrl-drag is a click
        }
        log_ << " release\n";
        s_.mapPaintMouseUp();
        strokeRowDropped_ = h_.generation() == model_.generation && h_.baseSerial() > model_.lastSerial;
    }

    // Answers the next size dialog with a random size, or (sometimes) cancels it.
    bool answerSizeDialog(int& w, int& hgt) {
        const bool sized = chance(85);
        w = 8 + pick(kMaxMapSide - 7);
        hgt = 8 + pick(kMaxMapSide - 7);
        if (sized)
            host_.mapSize = {{std::to_string(w), std::to_string(hgt)}};
        else
            host_.mapSize.reset();
        return sized;
    }

    void resize() {
        int w = 0, hgt = 0;
        const bool sized = answerSizeDialog(w, hgt);
        log_ << "resize " << (sized ? std::to_string(w) + " " + std::to_string(hgt) : "(cancelled)") << '\n';
        const Before b = before();
        const bool done = s_.resize();
        if (!sized) {
            EXPECT_FALSE(done);
            expectUnchanged(b, "a cancelled Resize");
            return;
        }
        ASSERT_TRUE(done);
        EXPECT_EQ(state(), b.state) << "Resize changed cells";
        EXPECT_EQ(s_.doc().width, w);
        EXPECT_EQ(s_.doc().height, hgt);
        EXPECT_EQ(s_.doc().modified, b.modified) << "Resize changed the modified flag";
    }

    // The row a step went to, from the row's note ("Step Back to #N").
    std::optional<uint64_t> steppedTo() const {
        const EditNote* note = h_.noteOf(h_.currentSerial());
        if (!note) return std::nullopt;
        const std::string& t = note->tool;
        const size_t hash = t.rfind('#');
        if (t.ends_with(" to start")) return EditHistory::kStartSerial;
        if (hash == std::string::npos) return std::nullopt;
        return std::stoull(t.substr(hash + 1));
    }

    void stepBack() {
        log_ << "step back\n";
        const Before b = before();
        const bool could = s_.historySteps().canStepBack();
        const bool stepped = s_.historySteps().stepBack();
        EXPECT_EQ(stepped, could);
        if (!stepped) {
            expectUnchanged(b, "a Step Back with nowhere to go");
            return;
        }
        model_.steppedFrom.push_back(b.full);
        if (h_.currentSerial() == b.current) return; // the row before was in the same state
        model_.undo = b.state;
        const std::optional<uint64_t> to = steppedTo();
        ASSERT_TRUE(to) << "a step's row names where it went";
        if (model_.rowState.count(*to)) {
            EXPECT_EQ(fullState(), model_.rowState[*to]) << "the step did not give the row's state";
        }
    }

    void stepForward() {
        log_ << "step forward\n";
        const Before b = before();
        const bool stepped = s_.historySteps().stepForward();
        if (!stepped) {
            expectUnchanged(b, "a Step Forward with nowhere to go");
            return;
        }
        ASSERT_FALSE(model_.steppedFrom.empty()) << "a Step Forward without a Step Back";
        EXPECT_EQ(fullState(), model_.steppedFrom.back()) << "Step Forward did not undo the Step Back";
        model_.steppedFrom.pop_back();
        if (h_.currentSerial() != b.current) model_.undo = b.state;
    }

    // A cell of the map, as the mouse reaches it.
    std::pair<int, int> cell() { return {pick(s_.doc().width), pick(s_.doc().height)}; }

    void paint() {
        const auto [col, row] = cell();
        s_.tools().curTileSet = pick(4);
        s_.drawTargetItemClicked(DrawTarget::BigTile);
        const bool area = chance(70);
        s_.setEditMode(area ? EditMode::Area : EditMode::Block);
        log_ << (area ? "area " : "block ") << col << ' ' << row << " set " << s_.tools().curTileSet << '\n';
        const uint64_t was = state();
        s_.mouseDownAtCell(MouseButton::Left, {}, col, row);
        model_.undo = was; // Area and Block take the snapshot first
        if (state() != was) {
            EXPECT_TRUE(s_.doc().modified);
        }
    }

    void erase() {
        const auto [col, row] = cell();
        s_.setEditMode(EditMode::Erase);
        log_ << "erase " << col << ' ' << row << '\n';
        s_.mouseDownAtCell(MouseButton::Left, {}, col, row); // no snapshot
    }

    void ctrlZ() {
        log_ << "ctrl+z\n";
        s_.formKeyDown(kKeyZ, ShiftState{.ctrl = true});
        EXPECT_EQ(state(), model_.undo) << "Ctrl+Z did not give the snapshot";
    }

    void jump() {
        std::vector<uint64_t> rows{h_.baseSerial()};
        for (const auto& entry : h_.entries()) rows.push_back(entry.serial);
        const bool unknown = chance(8);
        const uint64_t serial = unknown ? model_.lastSerial + 1 + uint64_t(pick(3)) : rows[size_t(pick(int(rows.size())))];
        if (model_.unseen.count(serial)) return;
        log_ << "jump " << serial << (unknown ? " (no such row)" : "") << '\n';
        const Before b = before();
        const bool jumped = s_.jumpToHistory(serial);
        if (unknown || model_.rowState[serial] == b.full) {
            EXPECT_FALSE(jumped);
            expectUnchanged(b, "a jump that changes nothing");
            return;
        }
        EXPECT_TRUE(jumped);
        EXPECT_EQ(fullState(), model_.rowState[serial]) << "the jump did not give the row's state";
        EXPECT_TRUE(s_.doc().modified);
        model_.undo = b.state;
    }

    void saveAs() {
        const bool failing = chance(25);
        const std::string path = failing ? (folder_ / "missing" / "x.map").string()
                                         : (folder_ / ("m" + std::to_string(pick(4)) + ".map")).string();
        log_ << "save as " << path << '\n';
        const Before b = before();
        host_.saveFiles = {path};
        const bool saved = s_.saveAs();
        if (failing) {
            EXPECT_FALSE(saved);
            expectUnchanged(b, "a failed save");
            return;
        }
        ASSERT_TRUE(saved);
        EXPECT_FALSE(s_.doc().modified);
        std::erase_if(model_.saved, [&](const SavedFile& f) { return f.path == path; });
        model_.saved.push_back({path, WithSize(StateOf(cells(), s_.doc().width, s_.doc().height),
                                               s_.doc().width, s_.doc().height)});
    }

    // Answers the save prompt: discard, or (sometimes) cancel the command.
    bool answerPrompt() {
        const bool cancel = chance(15);
        host_.saveAnswers = {cancel ? SaveAnswer::Cancel : SaveAnswer::No};
        if (!s_.doc().modified) return true;
        log_ << (cancel ? "  (cancel at the save prompt)\n" : "  (discard at the save prompt)\n");
        return !cancel;
    }

    void open() {
        const int which = pick(10);
        std::string path;
        bool good = false;
        uint64_t expected = 0;
        if (which < 6 && !model_.saved.empty()) {
            const SavedFile& f = model_.saved[size_t(pick(int(model_.saved.size())))];
            path = f.path;
            expected = f.state;
            good = true;
        } else if (which < 8) {
            path = (folder_ / "nothing-here.map").string();
        } else {
            path = (folder_ / "damaged.map").string();
            test::WriteBytes(path, {0xff, 0xff, 0xff, 0x7f, 1, 2, 3});
        }
        log_ << "open " << path << '\n';
        const Before b = before();
        const bool proceeds = answerPrompt();
        host_.openFile = path;
        const bool opened = s_.openMap();
        if (!proceeds || !good) {
            EXPECT_FALSE(opened);
            expectUnchanged(b, "a failed or cancelled open");
            EXPECT_EQ(undoState(), b.undo) << "a failed open changed the undo copy";
            return;
        }
        ASSERT_TRUE(opened);
        EXPECT_EQ(fullState(), expected) << "the opened map is not the saved one";
        EXPECT_NE(h_.generation(), b.generation) << "the History did not start on the opened map";
        model_.undo = EmptyState(); // an opened map has an empty undo copy
    }

    void newMap() {
        const Before b = before();
        const bool proceeds = answerPrompt();
        int w = 0, hgt = 0;
        const bool sized = answerSizeDialog(w, hgt);
        log_ << "new " << (sized ? std::to_string(w) + " " + std::to_string(hgt) : "(size cancelled)") << '\n';
        const bool made = s_.newMap();
        if (!proceeds || !sized) {
            EXPECT_FALSE(made);
            expectUnchanged(b, "a cancelled New");
            return;
        }
        ASSERT_TRUE(made);
        model_.undo = undoState();
        EXPECT_EQ(state(), model_.undo) << "New left cells behind";
    }

    void clearEdited() {
        log_ << "clear edited\n";
        s_.clearEdited(); // no snapshot
    }

    void takeCopy() {
        const std::string path = (folder_ / ("copy" + std::to_string(model_.copies.size()) + ".mrec")).string();
        log_ << "recovery copy " << path << '\n';
        RecoverySnapshot snapshot;
        snapshot.take(grid(), DescribeForRecovery(s_, 1000 + int64_t(model_.copies.size())));
        ASSERT_TRUE(WriteRecoveryCopy(path, snapshot));
        model_.copies.push_back({path, StateOf(cells(), s_.doc().width, s_.doc().height)});
        model_.copySizes[path] = {s_.doc().width, s_.doc().height};
    }

    void restore() {
        if (model_.copies.empty()) return takeCopy();
        const Copy& copy = model_.copies[size_t(pick(int(model_.copies.size())))];
        log_ << "restore " << copy.path << '\n';
        ASSERT_TRUE(RestoreRecoveryCopy(s_, copy.path));
        EXPECT_EQ(state(), copy.state) << "the restore did not give the copy's cells";
        EXPECT_EQ(std::pair(s_.doc().width, s_.doc().height), model_.copySizes[copy.path]);
        EXPECT_TRUE(s_.doc().modified);
        model_.undo = copy.state; // Ctrl+Z after a restore changes nothing
    }

    // Another editor saves the open map's file (or, while the map shows no
    // file, one of the files saved so far) with a map of its own.
    void otherEditorSaves() {
        const std::vector<std::string> shown = s_.shownFiles().paths();
        std::string path = shown.empty() ? std::string() : shown[0];
        if (path.empty() && !model_.saved.empty()) path = model_.saved[size_t(pick(int(model_.saved.size())))].path;
        if (path.empty()) return saveAs();
        const int w = 8 + pick(kMaxMapSide - 7), h = 8 + pick(kMaxMapSide - 7);
        MapGrid other;
        for (int i = pick(6); i > 0; --i) other.at(pick(w), pick(h)).light = uint8_t(1 + pick(200));
        log_ << "another editor saves " << path << " (" << w << " x " << h << ")\n";
        ASSERT_TRUE(SaveMapFile(path, other, w, h));
        const uint64_t theirs = StateOf(std::as_const(other).cells(), w, h);
        std::erase_if(model_.saved, [&](const SavedFile& f) { return f.path == path; });
        model_.saved.push_back({path, WithSize(theirs, w, h)});

        const Before b = before();
        const ShownFiles::Change change = s_.shownFiles().check();
        if (shown.empty()) {
            EXPECT_EQ(change, ShownFiles::Change::None) << "a file the map does not show was read";
            expectUnchanged(b, "a change of a file not shown");
            return;
        }
        if (!b.modified) {
            ASSERT_EQ(change, ShownFiles::Change::Reloaded);
        } else {
            ASSERT_EQ(change, ShownFiles::Change::Told);
            expectUnchanged(b, "a change told to a map with changes");
            EXPECT_EQ(undoState(), b.undo) << "a change told took a snapshot";
            if (chance(50)) {
                log_ << "  (keep mine)\n";
                s_.shownFiles().keepMine();
                EXPECT_EQ(s_.shownFiles().check(), ShownFiles::Change::None) << "told twice";
                return;
            }
            log_ << "  (reload)\n";
            ASSERT_TRUE(s_.shownFiles().reload());
        }
        EXPECT_EQ(state(), theirs) << "the reload did not give the file's cells";
        EXPECT_FALSE(s_.doc().modified);
        model_.undo = b.state; // Ctrl+Z gives what was shown
    }

    // A budget of a few entries' memory, so that the oldest go.
    void budget() {
        const bool small = chance(70);
        const size_t bytes = small ? size_t(200 + pick(3000)) : EditHistory::kDefaultBudget;
        log_ << "history budget " << bytes << '\n';
        h_.setBudget(bytes);
    }

    EditorSession& s_;
    EditHistory& h_;
    test::RecordingHost& host_;
    std::filesystem::path folder_;
    std::mt19937_64 rng_;
    Model model_;
    bool strokeRowDropped_ = false;
    std::ostringstream log_;
};

long EnvNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

} // namespace

TEST(SessionStateMachine, RandomSessionsKeepEveryPromise) {
    // Thousands of durable saves: in memory where the machine offers it, so
    // the run waits for no disk.
    if (::access("/dev/shm", W_OK) == 0) ::setenv("TMPDIR", "/dev/shm", 1);
    test::TempDir dir;
    test::RecordingHost host;
    EditorSession session(host);
    session.formCreate(dir.path().string());
    session.formShow();
    session.palettes().tileSetCount = 10;
    EditHistory history;
    session.attachHistory(&history);

    const long sequences = EnvNumber("MAPEDIT_SESSION_SEQUENCES", 2000);
    const long seconds = EnvNumber("MAPEDIT_SESSION_SECONDS", 0);
    const uint64_t firstSeed = uint64_t(EnvNumber("MAPEDIT_SESSION_SEED", 1));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    long ran = 0, steps = 0;
    for (uint64_t seed = firstSeed;; ++seed) {
        if (seconds > 0 ? std::chrono::steady_clock::now() >= until : ran >= sequences) break;
        const int length = 10 + int(seed % 41); // a few dozen steps
        Sequence sequence(session, history, host, dir.path() / std::to_string(seed % 8), seed);
        if (!sequence.run(length)) {
            ADD_FAILURE() << "seed " << seed << " (MAPEDIT_SESSION_SEED=" << seed
                          << " MAPEDIT_SESSION_SEQUENCES=1 repeats it), steps:\n"
                          << sequence.log();
            return;
        }
        ++ran;
        steps += length;
    }
    std::cout << "[ state machine ] " << ran << " sequences, " << steps << " steps\n";
}
