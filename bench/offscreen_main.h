#pragma once
// The main function of the drawing benchmarks: a Qt application on the
// offscreen platform around Google Benchmark's own runner.

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace mapedit::bench {

inline int RunOffscreenBenchmarks(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace mapedit::bench
