#pragma once
// The main function of the drawing benchmarks: a Qt application on the
// offscreen platform around Google Benchmark's own runner (a QApplication
// for benchmarks that drive widgets).

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace mapedit::bench {

template <class Application = QGuiApplication>
int RunOffscreenBenchmarks(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace mapedit::bench
