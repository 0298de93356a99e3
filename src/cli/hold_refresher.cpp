/*
 * Keeps a holder's segment holds fresh from a background thread, calling refresh every
 * kHoldRefreshSeconds until destruction and naming on err any holds the refresh reports lost.
 */
#include "hold_refresher.h"

#include <chrono>
#include <ostream>

namespace mapedit::cli {

// thread_ is the last member, so the thread starts only after mutex_, wake_ and stop_ already
// exist.
HoldRefresher::HoldRefresher(SegmentHolder& holder, std::ostream& err)
    : holder_(holder), err_(err), thread_([this] { run(); }) {}

HoldRefresher::~HoldRefresher() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void HoldRefresher::run() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, std::chrono::seconds(kHoldRefreshSeconds), [this] { return stop_; })) {
        // The lock is released while refreshing, so the destructor can set stop_ without waiting
        // out a slow refresh.
        lock.unlock();
        const std::vector<std::string> lost = holder_.refresh();
        if (!lost.empty()) {
            std::string names;
            for (const std::string& name : lost) names += (names.empty() ? "" : ", ") + name;
            err_ << "holds lost (another editor took them over): " << names << std::endl;
        }
        lock.lock();
    }
}

} // namespace mapedit::cli
