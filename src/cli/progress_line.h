#pragma once
// One line on standard error telling how far a long job is: done and total,
// the rate and the time left. It is drawn only when standard error is a
// terminal (a log or a pipe gets nothing extra) and --quiet is not given,
// at most ten times a second, and is wiped before the job prints a line of
// its own and when it ends.

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace mapedit::cli {

// "export: 1200/8000 rows, 300 rows/s, 0:23 left" (no rate and no time left
// before a second has passed or while nothing is done).
std::string ProgressText(const std::string& job, int64_t done, int64_t total, const std::string& unit,
                         double seconds);

class ProgressLine {
public:
    using Clock = std::function<double()>; // seconds since some fixed point

    // Shown when `shown`; see ShowProgress for the usual choice.
    ProgressLine(std::string job, std::string unit, int64_t total, bool shown, std::ostream& out,
                 Clock clock = {});
    ~ProgressLine() { wipe(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void setTotal(int64_t total) { total_ = total; }
    int64_t total() const { return total_; }
    void update(int64_t done);
    // Before the job writes a line of its own; the next update draws again.
    void wipe();

private:
    std::string job_, unit_;
    int64_t total_;
    bool shown_;
    std::ostream& out_;
    Clock clock_;
    double start_ = 0, last_ = -1;
    bool drawn_ = false;
};

// True when standard error is a terminal and `quiet` was not asked.
bool ShowProgress(bool quiet);

} // namespace mapedit::cli
