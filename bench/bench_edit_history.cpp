// The history of edits on a full 999 x 999 map: the memory one entry takes
// per kind of edit, the bookkeeping after one Area click (the column
// compare, against a memcmp of the whole grid as the floor) and a jump back
// over 100 Area clicks spread over the map.

#include "core/session/editor_session.h"
#include "core/tools/big_tile_painter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

using namespace mapedit;

namespace {

struct FullMapSession {
    EditorHost host;
    std::unique_ptr<EditorSession> session = std::make_unique<EditorSession>(host);
    FullMapSession() {
        session->formCreate("/nonexistent-folder");
        session->doc().width = session->doc().height = 999;
        session->tools().curTileSet = 3;
        session->drawTargetItemClicked(DrawTarget::BigTile);
        session->setEditMode(EditMode::Area);
    }
    // Returns the column clicked.
    int areaClick(int i) {
        // Spread over the whole map so that the clicks change many columns.
        const int col = (i * 37) % 996, row = (i * 53) % 996;
        session->mouseDownAtCell(MouseButton::Left, {}, col, row);
        return col;
    }
};

// The floor: one memcmp over two whole grids that are equal.
void BM_MemcmpWholeGrid(benchmark::State& state) {
    MapGrid grid;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::memcmp(grid.cells(), grid.undoCells(), kGridBytes));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kGridBytes));
}
BENCHMARK(BM_MemcmpWholeGrid)->Unit(benchmark::kMillisecond);

// The same floor measured as the history meets it: right after an Area click
// (whose undo snapshot has just run through the cache), against a third grid
// kept equal to the map, as the history keeps its own copy. The columns the
// click can change are brought up to date untimed, so that the compare runs
// to the end, as the history's does when nothing else changed.
void BM_MemcmpWholeGridAfterAreaClick(benchmark::State& state) {
    FullMapSession map;
    const MapCell* cells = map.session->doc().grid.cells();
    std::unique_ptr<MapCell[]> copy(new MapCell[kGridCells]());
    std::memcpy(static_cast<void*>(copy.get()), cells, kGridBytes);
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int col = map.areaClick(i++);
        const int first = std::max(col - 8, 0), last = std::min(col + 12, kGridSize - 1);
        const size_t at = size_t(first) * kGridSize, count = size_t(last - first + 1) * kGridSize;
        std::memcpy(static_cast<void*>(copy.get() + at), cells + at, count * sizeof(MapCell));
        state.ResumeTiming();
        benchmark::DoNotOptimize(std::memcmp(cells, copy.get(), kGridBytes));
    }
}
// Long runs: the first clicks pay for fresh pages of the grids and entries.
BENCHMARK(BM_MemcmpWholeGridAfterAreaClick)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// What the history adds to one Area click: compare, keep the changed columns.
// With the default budget the history is still filling, and every entry's
// columns go to memory the process has not used before; with a budget of
// 8 MB it is full from the first clicks on and new entries reuse the memory
// of the dropped ones, which is where a long session spends its time.
void BM_HistoryAfterAreaClick(benchmark::State& state) {
    FullMapSession map;
    EditHistory history;
    history.setBudget(size_t(state.range(0)) << 20);
    MapGrid& grid = map.session->doc().grid;
    history.reset(std::as_const(grid).cells());
    grid.takeTouchedColumns();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        map.areaClick(i++);
        state.ResumeTiming();
        // As the session does: only the columns the click wrote are compared.
        const auto [from, to] = grid.takeTouchedColumns();
        history.record(std::as_const(grid).cells(), EditNote{"Area", 0, 0, {}}, from, to);
    }
    state.counters["columns"] = double(history.entries().back().columns().size());
}
BENCHMARK(BM_HistoryAfterAreaClick)
    ->ArgName("budgetMB")
    ->Arg(int64_t(EditHistory::kDefaultBudget >> 20))
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The whole jump as a click on the oldest of 101 entries does it: the undo
// snapshot, the columns written back and the new entry.
void BM_JumpBackOver100AreaClicks(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        FullMapSession map;
        EditHistory history;
        map.session->attachHistory(&history);
        for (int i = 0; i <= 100; ++i) map.areaClick(i);
        const uint64_t oldest = history.entries().front().serial;
        state.ResumeTiming();
        map.session->jumpToHistory(oldest);
        benchmark::ClobberMemory();
        state.PauseTiming();
        state.counters["columns"] = double(history.entries().back().columns().size());
        map.session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_JumpBackOver100AreaClicks)->Unit(benchmark::kMillisecond)->Iterations(10);

// The memory of one entry per kind of edit, averaged over many edits spread
// over the map (counters: bytes per entry, and how many such edits the
// default budget holds). Timed: the edit with its bookkeeping.
enum class EditKind { AreaClick, SmallTileClick, CtrlDragStep };

void BM_EntryBytes(benchmark::State& state) {
    const auto kind = EditKind(state.range(0));
    FullMapSession map;
    EditHistory history;
    map.session->attachHistory(&history);
    EditorSession& s = *map.session;
    s.palettes().smallSetCount = 10;
    if (kind == EditKind::SmallTileClick) s.drawTargetItemClicked(DrawTarget::SmallTile);
    int i = 0;
    const ShiftState drag{.ctrl = true, .left = true};
    for (auto _ : state) {
        const int col = (i * 37) % 990, row = (i * 53) % 990;
        switch (kind) {
        case EditKind::AreaClick:
        case EditKind::SmallTileClick: s.mouseDownAtCell(MouseButton::Left, {}, col, row); break;
        case EditKind::CtrlDragStep:
            // One step of a stroke: the mouse moves on by one big tile.
            s.mouseMoveAtCell(drag, 100 + (i % 200) * 4, 300 + (i / 200) % 300);
            break;
        }
        ++i;
    }
    const double entries = double(history.entries().size());
    const double perEntry = entries > 0 ? double(history.bytesUsed()) / entries : 0;
    state.counters["entryBytes"] = perEntry;
    state.counters["editsInBudget"] = perEntry > 0 ? double(EditHistory::kDefaultBudget) / perEntry : 0;
    state.counters["mirrorMB"] = double(history.mirrorBytes()) / (1 << 20);
}
BENCHMARK(BM_EntryBytes)
    ->ArgName("kind(0 area,1 small tile,2 ctrl-drag step)")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);

} // namespace

BENCHMARK_MAIN();
