// Region commands on a whole 999 x 999 map, and Replace over a project of
// 50 x 50 segment files, each against the floor it cannot beat, measured in
// the same run (the counter ratio_to_floor is the command's time over the
// floor's median):
// - copy of an all-layers selection of every cell against a memcpy of those
//   cells into a buffer the size of the clipboard;
// - paste of that clipboard (the undo snapshot, the write, the History row)
//   against a memcpy of the grid;
// - select-same on the map (milliseconds; no floor);
// - `mapedit-cli replace` over the project against reading every segment
//   file and writing it back through the same durable replace.
// Times are the thread's CPU time, so that other work on the machine does not
// blur the ratios (the I/O floor and replace are also given in wall time).
// The project lies in MAPEDIT_BENCH_DIR (default: the system's temporary
// folder); every write there is flushed to its disk.

#include "core/map/file_io.h"
#include "core/regions/replace_files.h"
#include "core/segments/project_file.h"
#include "core/segments/segment_files.h"
#include "core/session/editor_session.h"
#include "ratio_clock.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace mapedit;
using namespace mapedit::bench;

namespace {

constexpr int kSize = 999;
constexpr int kProjectSide = 50;

// Every field varies from cell to cell, as on a painted map: big tiles on
// their 2 x 2 blocks, small tiles, objects, lights and doors here and there.
void fillMap(MapGrid& grid) {
    for (int x = 0; x < kSize; ++x) {
        MapCell* column = grid.column(x);
        for (int y = 0; y < kSize; ++y) {
            MapCell& c = column[y];
            c.backTile = uint16_t(((x / 2 + y / 2) % 24) + 1 + ((x + y) % 17 == 0 ? kMarkBit : 0));
            c.middleTile = uint16_t((x * 7 + y * 3) % 60);
            if ((x + 2 * y) % 4 == 1) c.frontObject = uint16_t((x * 13 + y) % 500 + 1), c.objectLibrary = uint8_t(x % 8);
            if ((x * y) % 31 == 0) c.light = uint8_t(1 + x % 4);
            if ((x + y) % 97 == 0) c.door = uint8_t(1 + y % 100), c.doorOffset = uint8_t(x % 5);
        }
    }
}

struct FullMap {
    EditorHost host;
    std::unique_ptr<EditorSession> session = std::make_unique<EditorSession>(host);
    FullMap() {
        session->formCreate("/nonexistent-folder");
        session->doc().width = session->doc().height = kSize;
        fillMap(session->doc().grid);
    }
    RegionEditing& regions() { return session->regions(); }
};

// --- Copy -----------------------------------------------------------------

double memcpySelectedCells(const MapGrid& grid) {
    std::vector<MapCell> buffer(size_t(kSize) * kSize);
    return MedianNanos(
        [&] {
            for (int x = 0; x < kSize; ++x)
                std::memcpy(static_cast<void*>(buffer.data() + size_t(x) * kSize), grid.column(x),
                            size_t(kSize) * sizeof(MapCell));
            benchmark::DoNotOptimize(buffer.data());
            benchmark::ClobberMemory();
        },
        21);
}

void BM_CopyAll999(benchmark::State& state) {
    FullMap map;
    map.regions().selectAll();
    map.regions().copy(); // the clipboard's memory, as after a first copy
    RatioClock clock;
    for (auto _ : state) {
        clock.start();
        map.regions().copy();
        benchmark::ClobberMemory();
        clock.stop();
    }
    clock.report(state, memcpySelectedCells(std::as_const(*map.session).doc().grid));
    state.counters["cells"] = double(map.regions().clipboard().cells.size());
}
BENCHMARK(BM_CopyAll999)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// --- Paste ----------------------------------------------------------------

double memcpyGrid() {
    std::unique_ptr<MapCell[]> a(new MapCell[kGridCells]()), b(new MapCell[kGridCells]());
    std::memset(static_cast<void*>(a.get()), 1, kGridBytes);
    std::memset(static_cast<void*>(b.get()), 2, kGridBytes);
    return MedianNanos(
        [&] {
            std::memcpy(static_cast<void*>(b.get()), a.get(), kGridBytes);
            benchmark::DoNotOptimize(b.get());
            benchmark::ClobberMemory();
        },
        21);
}

// Pastes alternate between (0, 0) and (2, 0), so each one rewrites the map.
// With a History (as in the window) and without one (as scripts run), to
// show what the History row adds.
void pasteAll(benchmark::State& state, bool withHistory) {
    FullMap map;
    EditHistory history;
    if (withHistory) map.session->attachHistory(&history);
    map.regions().selectAll();
    map.regions().copy();
    for (int i = 0; i < 4; ++i) map.regions().paste(2 * (i % 2), 0); // the history's memory in use
    RatioClock clock;
    int i = 0;
    for (auto _ : state) {
        clock.start();
        map.regions().paste(2 * (i++ % 2), 0);
        clock.stop();
    }
    clock.report(state, memcpyGrid());
    if (withHistory) state.counters["history_rows"] = double(history.entries().size());
}
void BM_PasteAll999(benchmark::State& state) { pasteAll(state, true); }
void BM_PasteAll999WithoutHistory(benchmark::State& state) { pasteAll(state, false); }
BENCHMARK(BM_PasteAll999)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PasteAll999WithoutHistory)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// --- Select-same ------------------------------------------------------------

void BM_SelectSame999(benchmark::State& state) {
    FullMap map;
    map.regions().setLayers(LayerSet::of(RegionLayer::Middle));
    for (auto _ : state) map.regions().selectSame(10, 10);
    state.counters["selected"] = double(map.regions().selection().count());
}
BENCHMARK(BM_SelectSame999)->Unit(benchmark::kMillisecond);

// --- Replace over a project -------------------------------------------------

// 50 x 50 segments whose 1600 cells all hold light 3.
const std::string& project() {
    static const std::string path = [] {
        const char* dir = std::getenv("MAPEDIT_BENCH_DIR");
        const std::filesystem::path folder =
            std::filesystem::path(dir ? dir : std::filesystem::temp_directory_path().string()) / "mapedit-bench-project";
        std::filesystem::create_directories(folder);
        const std::string mp = (folder / "w.mp").string();
        WriteProjectFile(mp, {"W", kProjectSide, kProjectSide});
        auto grid = std::make_unique<MapGrid>();
        for (int x = 0; x < kSegmentCells; ++x)
            for (int y = 0; y < kSegmentCells; ++y) grid->at(x, y).light = 3, grid->at(x, y).backTile = uint16_t(x + y);
        for (int r = 0; r < kProjectSide; ++r)
            for (int c = 0; c < kProjectSide; ++c)
                SaveSegment(*grid, 0, 0, SegmentPath(folder.string(), SegmentName("W", c, r)));
        return mp;
    }();
    return path;
}

void BM_ReadWriteProjectFiles(benchmark::State& state) {
    std::vector<std::string> files;
    FileReplacer::projectSegmentFiles(project(), files);
    for (auto _ : state) {
        for (const std::string& file : files) {
            std::string bytes;
            ReadWholeFile(file, bytes);
            ReplaceFile(file, bytes.data(), bytes.size());
        }
    }
    state.counters["files"] = double(files.size());
}
BENCHMARK(BM_ReadWriteProjectFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

// Alternates 3 -> 4 and 4 -> 3, so every file changes every time.
void BM_ReplaceProject(benchmark::State& state) {
    std::vector<std::string> files;
    FileReplacer::projectSegmentFiles(project(), files);
    const double floor = MedianNanos(
        [&] {
            for (const std::string& file : files) {
                std::string bytes;
                ReadWholeFile(file, bytes);
                ReplaceFile(file, bytes.data(), bytes.size());
            }
        },
        3);
    RatioClock clock;
    int i = 0;
    size_t replaced = 0;
    for (auto _ : state) {
        const int from = 3 + i % 2, to = 4 - i % 2;
        ++i;
        clock.start();
        std::vector<std::string> listed;
        FileReplacer::projectSegmentFiles(project(), listed);
        FileReplacer replacer({RegionLayer::Lights, {from, 0}, {to, 0}}, false);
        replaced = 0;
        for (const std::string& file : listed) replaced += replacer.replaceInSegment(file).matched;
        clock.stop();
    }
    clock.report(state, floor);
    state.counters["cells"] = double(replaced);
}
BENCHMARK(BM_ReplaceProject)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
