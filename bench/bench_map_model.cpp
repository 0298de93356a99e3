// The undo snapshot against a plain memcpy of the grid, and map load/save
// against raw read/write of a file of the same size, in the same run.

#include "core/map/map_file.h"
#include "core/map/map_grid.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace mapedit;

namespace {

// Builds a path in the system's temporary folder; the names are fixed, so two runs at once on one
// machine write the same files.
std::string tempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

void BM_SaveUndo(benchmark::State& state) {
    auto grid = std::make_unique<MapGrid>();
    grid->at(kGridSize - 1, 5).light = 1; // a used last column: the copy spans the grid
    // ClobberMemory makes the snapshot's writes count as seen, so the copy cannot be dropped as
    // unused.
    for (auto _ : state) {
        grid->saveUndo();
        benchmark::ClobberMemory();
    }
    // This reports kGridBytes per iteration, the same as BM_MemcpyGrid, so their bytes-per-second
    // figures compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kGridBytes));
}

void BM_MemcpyGrid(benchmark::State& state) {
    // Both buffers are filled before timing, so the first timed copy does not pay for touching
    // fresh pages.
    std::vector<char> a(kGridBytes, 1), b(kGridBytes, 0);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), kGridBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kGridBytes));
}

void BM_SaveMap999(benchmark::State& state) {
    auto grid = std::make_unique<MapGrid>();
    // Marks the 999 diagonal cells, so the saved map is not all zeros.
    for (int x = 0; x < 999; ++x) grid->at(x, x).backTile = 5;
    const std::string path = tempPath("mapedit-bench.map");
    // Each iteration overwrites the same file with a 999 x 999 map.
    for (auto _ : state) SaveMapFile(path, *grid, 999, 999);
    std::remove(path.c_str());
}

void BM_LoadMap999(benchmark::State& state) {
    auto grid = std::make_unique<MapGrid>();
    const std::string path = tempPath("mapedit-bench-load.map");
    // The file is written once, untimed, from an empty grid; each load then reads it back and
    // stores the size in w and h.
    SaveMapFile(path, *grid, 999, 999);
    int w = 0, h = 0;
    for (auto _ : state) LoadMapFile(path, *grid, w, h);
    std::remove(path.c_str());
}

// Baselines: the same number of bytes with one write or read call on a file.
constexpr size_t kMapFileBytes = 52 + size_t(999) * 999 * 12;

// The byte count is 52 + 999 * 999 * 12 = 52 + 11,976,012 = 11,976,064 bytes, about 12 MB.
void BM_RawWrite12MB(benchmark::State& state) {
    std::vector<char> data(kMapFileBytes, 3);
    const std::string path = tempPath("mapedit-bench-raw");
    for (auto _ : state) {
        // O_TRUNC empties the file on each open, so every write builds the file from nothing, as a
        // save does.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(::write(fd, data.data(), data.size()));
        ::close(fd);
    }
    std::remove(path.c_str());
}

void BM_RawRead12MB(benchmark::State& state) {
    std::vector<char> data(kMapFileBytes, 3);
    const std::string path = tempPath("mapedit-bench-raw-read");
    // The file is written once before timing; the timed loop only opens, reads into the same
    // buffer and closes.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    benchmark::DoNotOptimize(::write(fd, data.data(), data.size()));
    ::close(fd);
    for (auto _ : state) {
        fd = ::open(path.c_str(), O_RDONLY);
        benchmark::DoNotOptimize(::read(fd, data.data(), data.size()));
        ::close(fd);
    }
    std::remove(path.c_str());
}

} // namespace

// Each model benchmark is registered beside its baseline; five repetitions each, with only the
// aggregates reported.
BENCHMARK(BM_SaveUndo)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_MemcpyGrid)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_SaveMap999)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_RawWrite12MB)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_LoadMap999)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_RawRead12MB)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK_MAIN();
