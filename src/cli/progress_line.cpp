/*
 * Formats and redraws a one-line progress report on a stream. ProgressText builds the text from
 * done, total and elapsed seconds. ProgressLine takes its start time from its clock, redraws over
 * the same line with a carriage return and an erase-to-end-of-line escape, and keeps drawn_ so
 * that wipe clears only a line that is really there. ShowProgress decides whether a line is shown
 * at all.
 */
#include "progress_line.h"

#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace mapedit::cli {
namespace {

// Smallest gap between two redraws in the middle of a job.
constexpr double kRedrawSeconds = 0.1;

double SteadySeconds() {
    using namespace std::chrono;
    // steady_clock never goes backwards, so elapsed times and redraw gaps are never negative.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Rounds to whole seconds and prints m:ss below an hour, h:mm:ss from an hour on: 83.6 becomes 84
// and "1:24", 3725 becomes "1:02:05".
std::string Duration(double seconds) {
    const auto s = int64_t(std::llround(seconds));
    char text[32];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", (long long)(s / 3600), (long long)(s / 60 % 60),
                      (long long)(s % 60));
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", (long long)(s / 60), (long long)(s % 60));
    return text;
}

} // namespace

std::string ProgressText(const std::string& job, int64_t done, int64_t total, const std::string& unit,
                         double seconds) {
    std::string text = job + ": " + std::to_string(done) + "/" + std::to_string(total) + " " + unit;
    // done <= 0 would make the rate zero, and the time left below divides by it.
    if (seconds < 1 || done <= 0) return text;
    const double rate = double(done) / seconds;
    char rateText[32];
    // One decimal only for slow rates: 12 done in 4 s prints "3.0", 1200 in 4 s prints "300".
    std::snprintf(rateText, sizeof rateText, rate < 10 ? "%.1f" : "%.0f", rate);
    text += std::string(", ") + rateText + " " + unit + "/s";
    // Time left is what remains at the rate so far: 6800 left at 300/s is 22.7 s, printed "0:23".
    if (total > done) text += ", " + Duration(double(total - done) / rate) + " left";
    return text;
}

ProgressLine::ProgressLine(std::string job, std::string unit, int64_t total, bool shown, std::ostream& out,
                           Clock clock)
    : job_(std::move(job)), unit_(std::move(unit)), total_(total), shown_(shown), out_(out),
      clock_(clock ? std::move(clock) : Clock(SteadySeconds)) {
    // Every drawn line measures its elapsed time from this moment; an empty clock has already been
    // replaced by SteadySeconds.
    start_ = clock_();
}

void ProgressLine::update(int64_t done) {
    // Nothing is drawn, so drawn_ stays false and wipe writes nothing either.
    if (!shown_) return;
    const double now = clock_();
    // The first state and the last are always drawn; those between at most
    // ten times a second, so that drawing never slows the job down.
    if (drawn_ && done < total_ && now - last_ < kRedrawSeconds) return;
    last_ = now;
    // "\r" goes back to the start of the line and "\033[K" erases what a longer earlier text left
    // behind; the flush makes it appear at once.
    out_ << "\r" << ProgressText(job_, done, total_, unit_, now - start_) << "\033[K" << std::flush;
    drawn_ = true;
}

void ProgressLine::wipe() {
    if (!drawn_) return;
    out_ << "\r\033[K" << std::flush;
    // With drawn_ false, the next update draws at once, whatever the time since the last draw.
    drawn_ = false;
}

// isatty returns 1 only for a terminal, so a file or a pipe on standard error gets no progress
// line.
bool ShowProgress(bool quiet) { return !quiet && ::isatty(STDERR_FILENO) == 1; }

} // namespace mapedit::cli
