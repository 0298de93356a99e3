// The big-tile fill over a whole 999 x 999 map with its redraws going to the
// real renderer on a window-sized canvas, against the same fill with a host
// that draws nothing: the difference is what the redraws cost.

#include "core/tools/fill_tools.h"
#include "core/images/library_set.h"
#include "core/images/orb_writer.h"
#include "render/map_renderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace mapedit;

namespace {

// Four big-tile sets of solid colours, enough for the fill to draw real pictures.
void writeTiles(const std::string& folder) {
    std::vector<OrbPicture> pictures;
    for (int i = 0; i < 200; ++i) {
        OrbPicture p;
        p.width = 96;
        p.height = 64;
        p.pixels.assign(size_t(96 * 64), 0x203040u + uint32_t(i) * 0x010203u);
        pictures.push_back(std::move(p));
    }
    WriteOrbLibrary(folder + "/Tiles.orb", pictures, OrbFormat::Rgb565);
}

class RendererHost : public EditorHost {
public:
    RendererHost(const MapDocument& doc, const ViewSettings& view, LibrarySet& libs)
        : canvas_(1920, 1080, QImage::Format_RGB32), renderer_(doc, view, libs) {
        canvas_.fill(Qt::white);
        // The view scrolled to the middle of the map, where the fill starts.
        renderer_.setGeometry({9000, 6000, 1920, 1080, 19182, 12788});
    }
    void redrawCells(int x0, int y0, int w, int h) override {
        QPainter painter(&canvas_);
        renderer_.redrawCells(painter, x0, y0, w, h);
    }

private:
    QImage canvas_;
    MapRenderer renderer_;
};

void runFill(benchmark::State& state, EditorHost& host, MapDocument& doc) {
    ToolState tools;
    tools.curTileSet = 3;
    tools.fillSourceSet = -1;
    ToolContext ctx{doc, tools, host};
    for (auto _ : state) {
        state.PauseTiming();
        doc.grid.zeroCells();
        state.ResumeTiming();
        FillBigTiles(ctx, 498, 498);
        benchmark::ClobberMemory();
    }
}

struct Fixture {
    QTemporaryDir dir;
    LibrarySet libs;
    std::unique_ptr<MapDocument> doc = std::make_unique<MapDocument>();
    ViewSettings view;
    Fixture() {
        writeTiles(dir.path().toStdString());
        libs.openAll(dir.path().toStdString());
        doc->width = doc->height = 999;
    }
};

void BM_FillBigTiles_NoRedraw(benchmark::State& state) {
    Fixture f;
    EditorHost host;
    runFill(state, host, *f.doc);
}

void BM_FillBigTiles_Renderer(benchmark::State& state) {
    Fixture f;
    RendererHost host(*f.doc, f.view, f.libs);
    runFill(state, host, *f.doc);
}

} // namespace

BENCHMARK(BM_FillBigTiles_NoRedraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_FillBigTiles_Renderer)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
