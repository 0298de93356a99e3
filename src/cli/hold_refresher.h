#pragma once
// Keeps the segment holds of a script's editor fresh while the script runs,
// also while it waits for its next line on a pipe: seen from another host,
// a hold that is not refreshed counts as left behind.

#include "core/segments/segment_holder.h"

#include <condition_variable>
#include <iosfwd>
#include <mutex>
#include <thread>

namespace mapedit::cli {

class HoldRefresher {
public:
    // Holds another editor took over are named on `err`.
    HoldRefresher(SegmentHolder& holder, std::ostream& err);
    ~HoldRefresher();
    HoldRefresher(const HoldRefresher&) = delete;
    HoldRefresher& operator=(const HoldRefresher&) = delete;

private:
    void run();

    SegmentHolder& holder_;
    std::ostream& err_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace mapedit::cli
