// Recovery copies of a 999 x 999 map: what the window thread pays (the
// snapshot, one block copy into a kept buffer), against a plain memcpy of the
// same bytes, and what the worker thread pays to write the file.

#include "core/map/recovery_copy.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unistd.h>

using namespace mapedit;

namespace {

RecoveryInfo BigMap() {
    RecoveryInfo info;
    info.width = 999;
    info.height = 999;
    info.fileName = "/maps/big.map";
    return info;
}

MapGrid& Filled() {
    static MapGrid grid;
    static bool done = false;
    if (!done) {
        for (int x = 0; x < 999; ++x)
            for (int y = 0; y < 999; ++y) grid.at(x, y).backTile = uint16_t(x + y + 1);
        done = true;
    }
    return grid;
}

// The window thread's part, as the timer does it: the buffer is kept.
void BM_SnapshotTake(benchmark::State& state) {
    MapGrid& grid = Filled();
    RecoverySnapshot snap;
    snap.take(grid, BigMap());
    for (auto _ : state) {
        snap.take(grid, BigMap());
        benchmark::DoNotOptimize(snap.column(998));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 999 * kGridSize * 12);
}
BENCHMARK(BM_SnapshotTake)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first copy of a run allocates its buffer.
void BM_SnapshotFirstTake(benchmark::State& state) {
    MapGrid& grid = Filled();
    for (auto _ : state) {
        RecoverySnapshot snap;
        snap.take(grid, BigMap());
        benchmark::DoNotOptimize(snap.column(998));
    }
}
BENCHMARK(BM_SnapshotFirstTake)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: memcpy of the same bytes into a kept buffer.
void BM_MemcpyBaseline(benchmark::State& state) {
    MapGrid& grid = Filled();
    const size_t bytes = size_t(999) * kGridSize * sizeof(MapCell);
    std::unique_ptr<char[]> buffer(new char[bytes]);
    std::memset(buffer.get(), 1, bytes);
    for (auto _ : state) {
        std::memcpy(buffer.get(), grid.cells(), bytes);
        benchmark::DoNotOptimize(buffer.get());
    }
}
BENCHMARK(BM_MemcpyBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

// The worker thread's part: the file (12 MB) through the replace-file helper.
void BM_WriteCopy(benchmark::State& state) {
    RecoverySnapshot snap;
    snap.take(Filled(), BigMap());
    const std::string path =
        (std::filesystem::temp_directory_path() / ("bench-recovery-" + std::to_string(::getpid()) + ".mrec"))
            .string();
    for (auto _ : state) {
        if (!WriteRecoveryCopy(path, snap)) state.SkipWithError("write failed");
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_WriteCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
