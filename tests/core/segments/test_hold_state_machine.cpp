// Random lives of editors on two hosts holding windows of one project
// folder: windows taken and moved, holds refreshed and released, editors
// killed, the clock moved on. A model says after every step who holds what;
// the hold files, each editor's own idea of its holds and every take's answer
// must agree with it. In particular a refused take changes no hold, and no
// hold of a running editor is ever left behind.
//
// MAPEDIT_HOLD_SEQUENCES=N runs N sequences instead of the quick default;
// MAPEDIT_HOLD_SEED=S starts at seed S. A failure prints its seed and steps.

#include "core/segments/segment_holder.h"
#include "core/segments/segment_holds.h"
#include "hold_world.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>

using namespace mapedit;
using test::HoldWorld;
using test::WorldView;

namespace {

constexpr int kSide = 4; // the project is kSide x kSide segments

std::string Name(int col, int row) { return "S" + std::to_string(row) + std::to_string(col); }

struct Editor {
    std::string host;
    std::unique_ptr<WorldView> view;
    std::unique_ptr<SegmentHolder> holder;
    bool alive = true;
    std::set<std::string> believed; // what the model says the holder thinks it holds
};

struct FileModel {
    size_t editor = 0;
    int64_t since = 0, refreshed = 0;
};

class Sequence {
public:
    Sequence(const std::string& folder, uint64_t seed) : folder_(folder), rng_(seed) {}

    bool run(int steps) {
        spawn();
        spawn();
        for (int i = 0; i < steps && !::testing::Test::HasFailure(); ++i) {
            step();
            if (!::testing::Test::HasFailure()) check();
        }
        return !::testing::Test::HasFailure();
    }
    std::string log() const { return log_.str(); }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    void spawn() {
        Editor e;
        e.host = pick(2) ? "box1" : "box2";
        e.view = std::make_unique<WorldView>(world_, e.host, "user" + std::to_string(editors_.size()),
                                             int64_t(1000 + editors_.size()));
        e.holder = std::make_unique<SegmentHolder>(*e.view);
        log_ << "editor " << editors_.size() << " starts on " << e.host << '\n';
        editors_.push_back(std::move(e));
    }

    std::optional<size_t> liveEditor() {
        std::vector<size_t> live;
        for (size_t i = 0; i < editors_.size(); ++i)
            if (editors_[i].alive) live.push_back(i);
        if (live.empty()) return std::nullopt;
        return live[size_t(pick(int(live.size())))];
    }

    // A window of up to 2 x 2 segments at a random place, as names.
    std::vector<std::string> window() {
        const int col = pick(kSide), row = pick(kSide);
        std::vector<std::string> names;
        for (int j = 0; j < 2 && row + j < kSide; ++j)
            for (int i = 0; i < 2 && col + i < kSide; ++i) names.push_back(Name(col + i, row + j));
        return names;
    }

    // Whether the hold in the file counts as live for editor `e`.
    bool liveFor(size_t e, const FileModel& f) const {
        const Editor& owner = editors_[f.editor];
        if (owner.host == editors_[e].host) return owner.alive;
        return world_.now - f.refreshed < kHoldStaleSeconds;
    }

    void step() {
        const int kind = pick(100);
        if (kind < 6 && editors_.size() < 8) return spawn();
        if (kind < 12) return advance();
        const std::optional<size_t> e = liveEditor();
        if (!e) return spawn();
        if (kind < 45) take(*e);
        else if (kind < 60) keepOnly(*e);
        else if (kind < 80) refresh(*e);
        else if (kind < 88) releaseAll(*e);
        else if (kind < 94) kill(*e);
        else advance();
    }

    void advance() {
        const int64_t steps[] = {1, kHoldRefreshSeconds, 120, kHoldStaleSeconds + 1};
        const int64_t by = steps[pick(4)];
        world_.now += by;
        log_ << "clock +" << by << '\n';
    }

    void take(size_t e) {
        const std::vector<std::string> names = window();
        log_ << "editor " << e << " takes";
        for (const std::string& n : names) log_ << ' ' << n;
        log_ << '\n';
        Editor& ed = editors_[e];
        // A believed hold someone else took over is taken anew.
        for (const std::string& n : names)
            if (ed.believed.count(n) && (!files_.count(n) || files_[n].editor != e)) ed.believed.erase(n);
        std::vector<std::pair<std::string, size_t>> blocked;
        std::vector<std::string> taken;
        for (const std::string& n : names) {
            if (ed.believed.count(n)) continue;
            const auto f = files_.find(n);
            if (f != files_.end() && f->second.editor != e && liveFor(e, f->second))
                blocked.push_back({n, f->second.editor});
            else
                taken.push_back(n);
        }
        const std::vector<SegmentHold> answer = ed.holder->take(folder_, names);
        ASSERT_EQ(answer.size(), blocked.size()) << "the take's refusal";
        for (size_t i = 0; i < answer.size(); ++i) {
            EXPECT_EQ(answer[i].segment, blocked[i].first);
            EXPECT_EQ(answer[i].editor, editors_[blocked[i].second].holder->editorId());
        }
        if (!blocked.empty()) {
            // Left-behind holds it looked at are gone; nothing else changed.
            for (const std::string& n : taken) files_.erase(n);
            return;
        }
        for (const std::string& n : taken) {
            files_[n] = {e, world_.now, world_.now};
            ed.believed.insert(n);
        }
    }

    void keepOnly(size_t e) {
        const std::vector<std::string> names = window();
        log_ << "editor " << e << " keeps only";
        for (const std::string& n : names) log_ << ' ' << n;
        log_ << '\n';
        Editor& ed = editors_[e];
        ed.holder->keepOnly(folder_, names);
        for (auto it = ed.believed.begin(); it != ed.believed.end();) {
            if (std::find(names.begin(), names.end(), *it) != names.end()) {
                ++it;
                continue;
            }
            if (files_.count(*it) && files_[*it].editor == e) files_.erase(*it);
            it = ed.believed.erase(it);
        }
    }

    void releaseAll(size_t e) {
        log_ << "editor " << e << " releases all\n";
        Editor& ed = editors_[e];
        ed.holder->releaseAll();
        for (const std::string& n : ed.believed)
            if (files_.count(n) && files_[n].editor == e) files_.erase(n);
        ed.believed.clear();
    }

    void refresh(size_t e) {
        log_ << "editor " << e << " refreshes\n";
        Editor& ed = editors_[e];
        std::vector<std::string> lost;
        for (const std::string& n : ed.believed) {
            const auto f = files_.find(n);
            if (f == files_.end()) {
                // Its file was removed by a take that then gave up: made again.
                files_[n] = {e, heldSince(e, n), world_.now};
            } else if (f->second.editor == e) {
                f->second.refreshed = world_.now;
            } else {
                lost.push_back(n);
            }
        }
        for (const std::string& n : lost) ed.believed.erase(n);
        std::vector<std::string> answer = ed.holder->refresh();
        std::sort(answer.begin(), answer.end());
        EXPECT_EQ(answer, lost) << "the holds refresh found taken over";
    }

    // The time the holder took `n` (the model forgets it once the file goes).
    int64_t heldSince(size_t e, const std::string& n) {
        const auto it = since_.find({e, n});
        return it == since_.end() ? 0 : it->second;
    }

    void kill(size_t e) {
        log_ << "editor " << e << " is killed\n";
        editors_[e].alive = false;
        editors_[e].view->kill();
    }

    // The hold files are exactly the model's, and every live editor knows
    // what it holds.
    void check() {
        std::map<std::string, SegmentHold> onDisk;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            const std::string name = entry.path().filename().string();
            std::string segment;
            ASSERT_TRUE(IsHoldFileName(name, &segment)) << "a stray file: " << name;
            const std::optional<SegmentHold> h = ReadHold(folder_, segment);
            ASSERT_TRUE(h) << name << " is no hold";
            onDisk[segment] = *h;
        }
        ASSERT_EQ(onDisk.size(), files_.size()) << "hold files";
        for (const auto& [segment, f] : files_) {
            ASSERT_TRUE(onDisk.count(segment)) << segment << " has no hold file";
            const SegmentHold& h = onDisk[segment];
            EXPECT_EQ(h.editor, editors_[f.editor].holder->editorId()) << segment << "'s holder";
            EXPECT_EQ(h.refreshed, f.refreshed) << segment << "'s refresh time";
            if (f.since) {
                EXPECT_EQ(h.since, f.since) << segment << "'s time";
            }
            since_[{f.editor, segment}] = h.since;
        }
        for (size_t i = 0; i < editors_.size(); ++i) {
            if (!editors_[i].alive) continue;
            const std::vector<std::string> held = editors_[i].holder->held(folder_);
            EXPECT_EQ(std::set<std::string>(held.begin(), held.end()), editors_[i].believed)
                << "editor " << i << "'s own idea of its holds";
        }
        // A live editor's hold file is one the editor knows it holds: none
        // is left behind while its editor runs.
        for (const auto& [segment, f] : files_) {
            if (!editors_[f.editor].alive) continue;
            EXPECT_TRUE(editors_[f.editor].believed.count(segment))
                << "editor " << f.editor << " left its hold on " << segment;
        }
    }

    std::string folder_;
    std::mt19937_64 rng_;
    HoldWorld world_;
    std::vector<Editor> editors_;
    std::map<std::string, FileModel> files_;
    std::map<std::pair<size_t, std::string>, int64_t> since_;
    std::ostringstream log_;
};

long EnvNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

} // namespace

TEST(HoldStateMachine, HoldFilesAndHoldersAgreeWithTheModel) {
    // Thousands of small files: in memory where the machine offers it.
    if (::access("/dev/shm", W_OK) == 0) ::setenv("TMPDIR", "/dev/shm", 1);
    const long sequences = EnvNumber("MAPEDIT_HOLD_SEQUENCES", 300);
    const uint64_t first = uint64_t(EnvNumber("MAPEDIT_HOLD_SEED", 1));
    for (uint64_t seed = first; seed < first + uint64_t(sequences); ++seed) {
        test::TempDir dir;
        Sequence sequence(dir.path().string() + "/", seed);
        if (!sequence.run(20 + int(seed % 40))) {
            ADD_FAILURE() << "seed " << seed << " (MAPEDIT_HOLD_SEED=" << seed
                          << " MAPEDIT_HOLD_SEQUENCES=1 repeats it), steps:\n"
                          << sequence.log();
            return;
        }
    }
}
