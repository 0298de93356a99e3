// The two flood fills over a whole 999 x 999 map, against the grid's block copy
// (the undo snapshot every fill click takes anyway) as the baseline. Each fill
// runs through a function that takes the host, so a host that draws (the
// renderer) can be measured the same way as the no-op host.

#include "core/tools/fill_tools.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace mapedit;

namespace {

struct FullMap {
    std::unique_ptr<MapDocument> doc = std::make_unique<MapDocument>();
    ToolState tools;
    FullMap() { doc->width = doc->height = 999; }
};

void ReportStack(benchmark::State& state) {
    const FillStackUse use = LastFillStackUse();
    state.counters["peak_stack_MB"] = double(use.peakFrames * kFillStackFrameBytes) / 1e6;
    state.counters["reserved_stack_MB"] = double(use.reservedFrames * kFillStackFrameBytes) / 1e6;
    state.counters["grid_MB"] = double(kGridBytes) / 1e6;
}

// Limit with the left button on an unmarked map: marks all 998,001 cells.
void RunFillMarks(benchmark::State& state, EditorHost& host) {
    FullMap map;
    ToolContext ctx{*map.doc, map.tools, host};
    ShiftState left;
    left.left = true;
    for (auto _ : state) {
        state.PauseTiming();
        map.doc->grid.zeroCells();
        map.tools.fillCount = 0;
        state.ResumeTiming();
        FillMarks(ctx, 499, 499, left);
        benchmark::ClobberMemory();
    }
    ReportStack(state);
}

// Fill on an empty map: writes all 250,000 slot anchors.
void RunFillBigTiles(benchmark::State& state, EditorHost& host) {
    FullMap map;
    ToolContext ctx{*map.doc, map.tools, host};
    map.tools.curTileSet = 3;
    map.tools.fillSourceSet = -1;
    for (auto _ : state) {
        state.PauseTiming();
        map.doc->grid.zeroCells();
        state.ResumeTiming();
        FillBigTiles(ctx, 498, 498);
        benchmark::ClobberMemory();
    }
    ReportStack(state);
}

void BM_GridCopyBaseline(benchmark::State& state) {
    FullMap map;
    map.doc->grid.at(kGridSize - 1, 0).light = 1; // a used last column: the copy spans the grid, as after a fill
    for (auto _ : state) {
        map.doc->grid.saveUndo();
        benchmark::ClobberMemory();
    }
}

void BM_FillMarks_NoOpHost(benchmark::State& state) {
    EditorHost host;
    RunFillMarks(state, host);
}

void BM_FillBigTiles_NoOpHost(benchmark::State& state) {
    EditorHost host;
    RunFillBigTiles(state, host);
}

} // namespace

BENCHMARK(BM_GridCopyBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillMarks_NoOpHost)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FillBigTiles_NoOpHost)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
