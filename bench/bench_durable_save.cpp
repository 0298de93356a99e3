// What a durable save costs: the 999 x 999 map saved through the editor's
// writer (temporary file, fsync, rename, folder fsync) against a plain write
// of the same bytes followed by one fsync, in the same run and folder. The
// ratio of the two medians is the price of the temporary file, the rename
// and the folder sync.

#include "core/map/map_file.h"
#include "core/map/map_grid.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

using namespace mapedit;

namespace {

constexpr int kSize = 999;
constexpr size_t kMapFileBytes = 52 + size_t(kSize) * kSize * 12;

// The working folder by default: the disk maps are saved on, not a tmpfs.
std::string benchPath(const char* name) {
    const char* folder = std::getenv("MAPEDIT_BENCH_DIR");
    return (std::filesystem::path(folder ? folder : ".") / name).string();
}

void BM_DurableSaveMap999(benchmark::State& state) {
    auto grid = std::make_unique<MapGrid>();
    for (int x = 0; x < kSize; ++x)
        for (int y = 0; y < kSize; y += 7) grid->at(x, y).backTile = uint16_t(x + y);
    const std::string path = benchPath("mapedit-bench-durable.map");
    SaveMapFile(path, *grid, kSize, kSize); // the save replaces an existing map
    for (auto _ : state) {
        if (!SaveMapFile(path, *grid, kSize, kSize)) state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kMapFileBytes));
    std::remove(path.c_str());
}

void BM_PlainWriteFsync(benchmark::State& state) {
    std::vector<char> data(kMapFileBytes, 3);
    const std::string path = benchPath("mapedit-bench-plain.map");
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        size_t done = 0;
        while (done < data.size()) {
            const ssize_t w = ::write(fd, data.data() + done, data.size() - done);
            if (w <= 0) break;
            done += size_t(w);
        }
        benchmark::DoNotOptimize(::fsync(fd));
        ::close(fd);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kMapFileBytes));
    std::remove(path.c_str());
}

} // namespace

BENCHMARK(BM_DurableSaveMap999)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_PlainWriteFsync)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK_MAIN();
