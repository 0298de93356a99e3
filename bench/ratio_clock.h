#pragma once
// Thread CPU time of a benchmark's iterations and its ratio to a floor
// measured in the same run (a memcpy, one copy of the view's pixels): the
// counters cpu_ms (median), floor_cpu_ms and ratio_to_floor.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace mapedit::bench {

inline double CpuNanos() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// The median CPU time of `rounds` runs of `run`.
template <class F>
double MedianNanos(F&& run, int rounds) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const double start = CpuNanos();
        run();
        times.push_back(CpuNanos() - start);
    }
    std::nth_element(times.begin(), times.begin() + rounds / 2, times.end());
    return times[size_t(rounds / 2)];
}

class RatioClock {
public:
    void start() { start_ = CpuNanos(); }
    void stop() { times_.push_back(CpuNanos() - start_); }
    void report(benchmark::State& state, double floorNanos) {
        std::nth_element(times_.begin(), times_.begin() + ptrdiff_t(times_.size() / 2), times_.end());
        const double median = times_[times_.size() / 2];
        state.counters["cpu_ms"] = median / 1e6;
        state.counters["floor_cpu_ms"] = floorNanos / 1e6;
        state.counters["ratio_to_floor"] = median / floorNanos;
    }

private:
    double start_ = 0;
    std::vector<double> times_;
};

} // namespace mapedit::bench
