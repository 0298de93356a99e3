// Cost of one terrain click: an Area click on big tiles with the undo
// snapshot the dispatch takes before it, and a small-tile click on a map that
// is already covered with patches. The plain copy of one grid is the baseline
// that the snapshot cannot beat.

#include "core/tools/big_tile_painter.h"
#include "core/util/random.h"
#include "core/tools/small_tile_painter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

using namespace mapedit;

namespace {

class CountingHost : public EditorHost {
public:
    long redraws = 0;
    void redrawCells(int, int, int, int) override { ++redraws; }
};

// Positions of the clicks, spread over a 200 x 200 map independently of the
// generator the tools draw from.
class Positions {
public:
    int next(int n) {
        state_ = state_ * 1103515245u + 12345u;
        return int((state_ >> 8) % uint32_t(n));
    }

private:
    uint32_t state_ = 7;
};

struct Fixture {
    MapDocument doc;
    ToolState tools;
    CountingHost host;
    ToolContext ctx{doc, tools, host, -1};
    Positions pos;
};

// Google Benchmark reports the mean per iteration; a click's cost has a long
// tail, so each run also reports the median, the 99th percentile and the
// maximum of the single clicks it timed.
class ClickTimes {
public:
    template <typename F>
    void time(F&& click) {
        const auto t0 = std::chrono::steady_clock::now();
        click();
        const auto t1 = std::chrono::steady_clock::now();
        micros_.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }

    void report(benchmark::State& state) {
        if (micros_.empty()) return;
        std::sort(micros_.begin(), micros_.end());
        const auto at = [&](double q) { return micros_[size_t(q * double(micros_.size() - 1))]; };
        state.counters["p50_us"] = at(0.5);
        state.counters["p99_us"] = at(0.99);
        state.counters["max_us"] = micros_.back();
    }

private:
    std::vector<double> micros_;
};

void BM_GridCopyBaseline(benchmark::State& state) {
    std::vector<MapCell> a(kGridCells), b(kGridCells);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), kGridBytes);
        benchmark::ClobberMemory();
    }
}

// Patches of three sets over a 200 x 200 map; the clicks go on with the same
// mixture, so the map stays full of borders and joints.
void BM_AreaClickWithUndo(benchmark::State& state) {
    auto f = std::make_unique<Fixture>();
    ResetRandom();
    for (int i = 0; i < 400; ++i) {
        f->tools.curTileSet = i % 3;
        PaintBigArea(f->ctx, f->pos.next(50) * 4, f->pos.next(50) * 4);
    }
    ClickTimes times;
    for (auto _ : state) {
        f->tools.curTileSet = f->pos.next(3);
        const int col = f->pos.next(50) * 4, row = f->pos.next(50) * 4;
        times.time([&] {
            f->doc.grid.saveUndo();
            PaintBigArea(f->ctx, col, row);
        });
        benchmark::ClobberMemory();
    }
    times.report(state);
    benchmark::DoNotOptimize(f->host.redraws);
}

// Three clicks of set 0 to one of set 1, so painting never settles into one
// solid field.
void SmallClick(Fixture& f, int i) {
    f.tools.curSmallSet = i % 4 == 3 ? 1 : 0;
    PaintSmallArea(f.ctx, f.pos.next(200), f.pos.next(200));
}

void RunSmallClicks(benchmark::State& state, bool withUndo) {
    auto f = std::make_unique<Fixture>();
    ResetRandom();
    int i = 0;
    for (; i < 6000; ++i) SmallClick(*f, i);
    ClickTimes times;
    for (auto _ : state) {
        times.time([&] {
            if (withUndo) f->doc.grid.saveUndo();
            SmallClick(*f, i++);
        });
        benchmark::ClobberMemory();
    }
    times.report(state);
    benchmark::DoNotOptimize(f->host.redraws);
}

void BM_SmallTileClickBusyMap(benchmark::State& state) { RunSmallClicks(state, false); }
void BM_SmallTileClickBusyMapWithUndo(benchmark::State& state) { RunSmallClicks(state, true); }

constexpr int kRepetitions = 9;

BENCHMARK(BM_GridCopyBaseline)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->DisplayAggregatesOnly();
BENCHMARK(BM_AreaClickWithUndo)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->DisplayAggregatesOnly();
BENCHMARK(BM_SmallTileClickBusyMap)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->DisplayAggregatesOnly();
BENCHMARK(BM_SmallTileClickBusyMapWithUndo)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->DisplayAggregatesOnly();

} // namespace

BENCHMARK_MAIN();
