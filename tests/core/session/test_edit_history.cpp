#include "core/session/edit_history.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

using namespace mapedit;

namespace {

struct Grid {
    std::unique_ptr<MapCell[]> cells{new MapCell[kGridCells]()};
    MapCell& at(int x, int y) { return cells[size_t(x) * kGridSize + size_t(y)]; }
};

// The edits below touch only the top rows, so these rows of every column
// describe a whole state.
constexpr int kRows = 4;
std::vector<uint8_t> topRows(Grid& g) {
    std::vector<uint8_t> out;
    for (int x = 0; x < kGridSize; ++x) {
        const auto* p = reinterpret_cast<const uint8_t*>(&g.at(x, 0));
        out.insert(out.end(), p, p + kRows * sizeof(MapCell));
    }
    return out;
}

EditNote note(const char* tool, int col = 0, int row = 0) { return EditNote{tool, col, row, {}}; }

} // namespace

TEST(EditHistory, RecordKeepsOnlyTheChangedCellsAsTheyWereBefore) {
    Grid g;
    g.at(3, 9).light = 1;
    EditHistory h;
    int changes = 0;
    h.changed = [&] { ++changes; };
    h.reset(g.cells.get());
    EXPECT_FALSE(h.record(g.cells.get(), note("Area"))) << "nothing changed";
    EXPECT_TRUE(h.entries().empty());

    g.at(3, 9).light = 2;
    g.at(3, 10).light = 2; // next to it: one run of two cells
    g.at(3, 12).light = 2;
    g.at(1010, 1010).backTile = 7; // the last cell of the grid counts too
    g.at(700, 0).door = 1;
    ASSERT_TRUE(h.record(g.cells.get(), note("Block", 3, 9)));
    ASSERT_EQ(h.entries().size(), 1u);
    const EditHistory::Entry& e = h.entries().front();
    EXPECT_EQ(e.columns(), (std::vector<uint16_t>{3, 700, 1010}));
    EXPECT_EQ(e.note.tool, "Block");
    ASSERT_EQ(e.runs.size(), 4u);
    const std::vector<std::array<int, 3>> runs{{3, 9, 2}, {3, 12, 1}, {700, 0, 1}, {1010, 1010, 1}};
    for (size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ((std::array<int, 3>{e.runs[i].col, e.runs[i].row, e.runs[i].length}), runs[i]);
    ASSERT_EQ(e.cells(), 5u);
    EXPECT_EQ(e.before[0].light, 1); // column 3, row 9 as it was
    EXPECT_EQ(e.before[1].light, 0);
    EXPECT_EQ(e.before[3].door, 0);
    EXPECT_EQ(h.bytesUsed(), e.bytes());
    EXPECT_LT(e.bytes(), 256u) << "five cells, not three columns";
    EXPECT_GE(changes, 2);

    EXPECT_FALSE(h.record(g.cells.get(), note("Area"))) << "compared with the newest state";
}

TEST(EditHistory, RestoreAfterRebuildsEveryKeptState) {
    Grid g;
    EditHistory h;
    h.reset(g.cells.get());
    std::mt19937 gen(12);
    std::vector<std::vector<uint8_t>> states; // states[i]: after entry serial i + 1
    for (int step = 0; step < 30; ++step) {
        const int touched = 1 + int(gen() % 5);
        for (int i = 0; i < touched; ++i) {
            const int x = step % 7 == 0 ? (i % 2 ? 0 : kGridSize - 1) : int(gen() % kGridSize);
            g.at(x, int(gen() % kRows)).middleTile = uint16_t(1 + gen() % 1000);
        }
        ASSERT_TRUE(h.record(g.cells.get(), note("Area")));
        states.push_back(topRows(g));
    }
    for (size_t i = 0; i < states.size(); ++i) {
        Grid copy;
        std::memcpy(static_cast<void*>(copy.cells.get()), g.cells.get(), kGridBytes);
        ASSERT_TRUE(h.restoreAfter(h.entries()[i].serial, copy.cells.get()));
        EXPECT_EQ(topRows(copy), states[i]) << "after entry " << i + 1;
    }
    EXPECT_FALSE(h.restoreAfter(999, g.cells.get()));
}

TEST(EditHistory, BudgetDropsOldestEntriesFirst) {
    Grid g;
    EditHistory h;
    h.reset(g.cells.get());
    g.at(0, 0).light = 1;
    h.record(g.cells.get(), note("Light Effect", 0, 0));
    const size_t oneCell = h.bytesUsed();
    h.reset(g.cells.get());
    h.setBudget(3 * oneCell);
    for (int x = 0; x < 3; ++x) {
        g.at(x, 0).light = 2;
        h.record(g.cells.get(), note("Light Effect", x, 0));
    }
    ASSERT_EQ(h.entries().size(), 3u);
    for (int y = 0; y < 6; ++y) g.at(10, y * 2).light = 1; // a bigger entry pushes out the oldest
    h.record(g.cells.get(), note("Area"));
    ASSERT_LT(h.entries().size(), 4u);
    EXPECT_EQ(h.entries().back().note.tool, "Area");
    EXPECT_LE(h.bytesUsed(), h.budget());
    // The newest dropped entry becomes the first row: its state stays reachable.
    const uint64_t base = h.baseSerial();
    ASSERT_TRUE(base == 2 || base == 3 || base == 4);
    EXPECT_EQ(h.entries().front().serial, base + 1);
    EXPECT_EQ(h.find(base), nullptr);
    EXPECT_FALSE(h.restoreAfter(base - 1, g.cells.get()));
    EXPECT_EQ(h.noteOf(base)->col, int(base) - 2);
    Grid back;
    std::memcpy(static_cast<void*>(back.cells.get()), g.cells.get(), kGridBytes);
    ASSERT_TRUE(h.restoreAfter(base, back.cells.get()));
    for (int x = 0; x < 3; ++x) EXPECT_EQ(back.at(x, 0).light, x <= int(base) - 2 ? 2 : x == 0 ? 1 : 0) << x;
    EXPECT_EQ(back.at(10, 0).light, 0);

    int changes = 0;
    h.changed = [&] { ++changes; };
    h.setBudget(oneCell); // lowering the budget drops at once
    EXPECT_TRUE(h.entries().empty());
    EXPECT_EQ(h.bytesUsed(), 0u);
    EXPECT_EQ(changes, 1);
}

TEST(EditHistory, ResetForgetsEntriesButNotTheNumbering) {
    Grid g;
    EditHistory h;
    h.reset(g.cells.get());
    g.at(5, 5).light = 3;
    h.record(g.cells.get(), note("Light Effect"));
    h.reset(g.cells.get());
    EXPECT_TRUE(h.entries().empty());
    EXPECT_EQ(h.bytesUsed(), 0u);
    EXPECT_FALSE(h.record(g.cells.get(), note("Area"))) << "the reset grid is the new start";
    g.at(5, 5).light = 4;
    h.record(g.cells.get(), note("Light Effect"));
    EXPECT_EQ(h.entries().front().serial, 2u);
}

// A stroke's steps merged into one entry: the entry holds each cell as it
// was before the first step, keeps its number and note, and a cell a later
// step put back as it was is no change at all.
TEST(EditHistory, MergedStepsAreOneEntryWithTheCellsBeforeTheFirstStep) {
    Grid g;
    g.at(2, 1).light = 9;
    EditHistory h;
    h.reset(g.cells.get());
    const std::vector<uint8_t> start = topRows(g);
    g.at(2, 1).light = 1;
    g.at(5, 0).door = 3;
    ASSERT_TRUE(h.record(g.cells.get(), note("Area", 2, 1)));
    const uint64_t serial = h.currentSerial();
    const size_t bytesAfterFirst = h.bytesUsed();
    const std::vector<std::array<int, 2>> steps{{2, 1}, {7, 2}, {5, 0}, {700, 3}, {2, 1}};
    uint8_t value = 2;
    for (const auto& [x, y] : steps) {
        g.at(x, y).light = value++;
        EXPECT_TRUE(h.record(g.cells.get(), note("Area", x, y), EditHistory::Change{.mergeIntoNewest = true}));
    }
    g.at(7, 2).light = 0; // back as it was before the stroke
    EXPECT_TRUE(h.record(g.cells.get(), note("Area"), EditHistory::Change{.mergeIntoNewest = true}));
    EXPECT_FALSE(h.record(g.cells.get(), note("Area"), EditHistory::Change{.mergeIntoNewest = true}))
        << "nothing changed";
    ASSERT_EQ(h.entries().size(), 1u);
    const EditHistory::Entry& e = h.entries().back();
    EXPECT_EQ(e.serial, serial);
    EXPECT_EQ(e.note.tool, "Area");
    EXPECT_EQ(e.note.col, 2);
    EXPECT_EQ(e.columns(), (std::vector<uint16_t>{2, 5, 700}));
    EXPECT_EQ(e.cells(), 3u) << "(2,1), (5,0) and (700,3); (7,2) is as it was";
    EXPECT_GT(h.bytesUsed(), 0u);
    EXPECT_LT(h.bytesUsed(), bytesAfterFirst + 4 * sizeof(MapCell) + 64);

    const std::vector<uint8_t> end = topRows(g);
    ASSERT_TRUE(h.restoreAfter(EditHistory::kStartSerial, g.cells.get()));
    EXPECT_EQ(topRows(g), start);
    EXPECT_EQ(g.at(2, 1).light, 9);

    // Merging with no entry to merge into makes one.
    EditHistory fresh;
    fresh.reset(g.cells.get());
    g.at(1, 1).light = 4;
    EXPECT_TRUE(fresh.record(g.cells.get(), note("Erase"), EditHistory::Change{.mergeIntoNewest = true}));
    EXPECT_EQ(fresh.entries().size(), 1u);
    (void)end;
}

// Every row knows the map's size in its state; a change of size alone is an
// entry, and merged steps keep the size before the first.
TEST(EditHistory, RowsKnowTheMapSize) {
    Grid g;
    EditHistory h;
    h.reset(g.cells.get(), note("Open"), kGridSize, MapSize{200, 100});
    EXPECT_EQ(h.sizeAfter(EditHistory::kStartSerial), (MapSize{200, 100}));
    EXPECT_FALSE(h.record(g.cells.get(), note("Resize"), EditHistory::Change{.size = MapSize{200, 100}}))
        << "the same size is no change";
    ASSERT_TRUE(h.record(g.cells.get(), note("Resize"), EditHistory::Change{.size = MapSize{50, 60}}));
    const uint64_t resized = h.currentSerial();
    EXPECT_TRUE(h.entries().back().runs.empty());
    g.at(1, 1).light = 3;
    ASSERT_TRUE(h.record(g.cells.get(), note("Area"))); // no size given: unchanged
    g.at(1, 2).light = 3;
    ASSERT_TRUE(h.record(g.cells.get(), note("Area"),
                         EditHistory::Change{.mergeIntoNewest = true, .size = MapSize{70, 60}}));
    EXPECT_EQ(h.sizeAfter(EditHistory::kStartSerial), (MapSize{200, 100}));
    EXPECT_EQ(h.sizeAfter(resized), (MapSize{50, 60}));
    EXPECT_EQ(h.sizeAfter(h.currentSerial()), (MapSize{70, 60}));
    EXPECT_EQ(h.size(), (MapSize{70, 60}));
    EXPECT_FALSE(h.sizeAfter(h.currentSerial() + 5));
    // Dropping the oldest entries keeps the sizes of the rows left.
    h.setBudget(h.entries().back().bytes());
    ASSERT_EQ(h.entries().size(), 1u);
    EXPECT_EQ(h.baseSerial(), resized);
    EXPECT_EQ(h.sizeAfter(h.baseSerial()), (MapSize{50, 60}));
}

// Random sequences of edits filed by comparing (record, also merged into the
// newest entry) and by the stretches the edit names (recordRuns: small
// pastes, and pastes over most of the used columns, whose entry takes the
// History's copy of the grid), under a budget that drops the oldest: after
// every step, each kept row rebuilds the state it stands for, the copy is
// level with the grid, and a row changed no cell outside its runs.
TEST(EditHistory, RandomRecordsAndRunsRebuildEveryKeptState) {
    constexpr int kUsed = 24; // columns the maps use
    // Four seeds in ctest (this runs in the sanitizer build too); more with
    // MAPEDIT_HISTORY_SEEDS.
    const char* seeds = std::getenv("MAPEDIT_HISTORY_SEEDS");
    const uint32_t lastSeed = seeds && *seeds ? uint32_t(std::strtoul(seeds, nullptr, 10)) : 4;
    for (uint32_t seed = 1; seed <= lastSeed; ++seed) {
        std::mt19937 rng(seed);
        Grid g;
        EditHistory h;
        h.setBudget(size_t(6 + rng() % 10) * kGridSize * kUsed * sizeof(MapCell) / 4);
        h.reset(g.cells.get(), note("start"), kUsed);
        std::vector<std::pair<uint64_t, std::vector<MapCell>>> states{{h.baseSerial(), std::vector<MapCell>(g.cells.get(), g.cells.get() + size_t(kUsed) * kGridSize)}};
        std::string log;
        for (int step = 0; step < 60; ++step) {
            const int kind = int(rng() % 4);
            std::vector<EditHistory::Run> runs;
            if (kind >= 2) {
                // A paste: a stretch per column, most columns or a few.
                const int first = int(rng() % 4), last = kind == 3 ? kUsed - int(rng() % 2) : first + 1 + int(rng() % 3);
                for (int x = first; x < last; ++x) {
                    const int top = int(rng() % 5), length = kind == 3 ? kGridSize - top : 1 + int(rng() % 30);
                    runs.push_back({uint16_t(x), uint16_t(top), uint16_t(length)});
                    for (int y = top; y < top + length; ++y)
                        if (rng() % 3) g.at(x, y).light = uint8_t(rng() % 4);
                }
                log += kind == 3 ? " wide" : " paste";
                h.recordRuns(g.cells.get(), note("Paste"), runs, MapSize{kUsed, kGridSize});
            } else {
                for (int n = 0; n < 1 + int(rng() % 6); ++n) g.at(int(rng() % kUsed), int(rng() % 40)).light = uint8_t(rng() % 4);
                const bool merge = kind == 1;
                log += merge ? " merge" : " record";
                h.record(g.cells.get(), note("Draw"), EditHistory::Change{0, kUsed, false, merge, MapSize{kUsed, kGridSize}});
            }
            const std::vector<MapCell> now(g.cells.get(), g.cells.get() + size_t(kUsed) * kGridSize);
            if (states.back().first == h.currentSerial())
                states.back().second = now; // merged, or nothing changed
            else
                states.emplace_back(h.currentSerial(), now);
            for (const auto& [serial, state] : states) {
                if (!h.find(serial) && serial != h.baseSerial()) continue; // dropped
                Grid copy;
                std::copy(now.begin(), now.end(), copy.cells.get());
                ASSERT_TRUE(h.restoreAfter(serial, copy.cells.get())) << "seed " << seed << ":" << log;
                ASSERT_EQ(std::memcmp(copy.cells.get(), state.data(), state.size() * sizeof(MapCell)), 0)
                    << "seed " << seed << " row " << serial << ":" << log;
                const bool differs = std::memcmp(state.data(), now.data(), now.size() * sizeof(MapCell)) != 0;
                EXPECT_EQ(h.differsAfter(serial, g.cells.get()), serial != h.currentSerial() && differs)
                    << "seed " << seed << " row " << serial << ":" << log;
            }
            // Level with the grid: an edit of nothing files no row.
            EXPECT_FALSE(h.record(g.cells.get(), note("None"), 0, kGridSize)) << "seed " << seed << ":" << log;
        }
    }
}
