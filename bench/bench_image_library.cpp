// Decoding one picture from an image library, compared with a plain memcpy of
// the same number of pixel bytes.

#include "core/images/image_library.h"
#include "core/images/orb_writer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <vector>

using namespace mapedit;

namespace {

// Writes a library of one w by h picture to a temporary folder, in a file named by its format, so
// each run of a format overwrites its own file. Every pixel gets its own value, kept to the low 24
// bits.
std::string libraryPath(OrbFormat format, int w, int h) {
    const auto dir = std::filesystem::temp_directory_path() / "mapedit_bench_imglib";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / (format == OrbFormat::Palette8 ? "Pal.orb" : "Rgb.orb")).string();
    OrbPicture picture{w, h, 0, 0, {}};
    for (int i = 0; i < w * h; ++i) picture.pixels.push_back(uint32_t(i * 2654435761u) & 0xFFFFFF);
    WriteOrbLibrary(path, {picture}, format);
    return path;
}

// Averages 200,000 copies of the given size; DoNotOptimize and ClobberMemory keep the compiler
// from dropping the copies.
double memcpyNanos(size_t bytes) {
    std::vector<uint8_t> a(bytes, 1), b(bytes);
    const int rounds = 200000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / rounds;
}

void decode(benchmark::State& state, OrbFormat format, int w, int h) {
    ImageLibrary library(libraryPath(format, w, h));
    library.initialize();
    // The picture time is taken with its own clock over the whole loop, so it also includes
    // releaseImage and the loop's overhead, divided by the n rounds counted.
    const auto start = std::chrono::steady_clock::now();
    int64_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(library.getImage(0));
        library.releaseImage(0); // the next round decodes again
        ++n;
    }
    const double perPicture =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / double(n);
    // One byte per pixel for Palette8 and two otherwise, so 48 x 32 gives 1,536 bytes and 96 x 64
    // gives 12,288.
    const size_t bytes = size_t(w) * size_t(h) * (format == OrbFormat::Palette8 ? 1 : 2);
    state.counters["ns_per_picture"] = perPicture;
    // The memcpy floor is measured after the loop, at the same byte count as the decoded picture.
    state.counters["ratio_to_memcpy"] = perPicture / memcpyNanos(bytes);
    state.SetBytesProcessed(n * int64_t(bytes));
}

void BM_Decode48x32Palette8(benchmark::State& state) { decode(state, OrbFormat::Palette8, 48, 32); }
void BM_Decode96x64Rgb565(benchmark::State& state) { decode(state, OrbFormat::Rgb565, 96, 64); }

} // namespace

BENCHMARK(BM_Decode48x32Palette8);
BENCHMARK(BM_Decode96x64Rgb565);
BENCHMARK_MAIN();
