/*
 * Records each pick at the front of the list, dropping its older copy and any entry beyond kMax.
 */
#include "core/session/recent_picks.h"

#include <algorithm>

namespace mapedit {

void RecentPicks::note(const RecentPick& pick) {
    // Repeating the newest pick returns before the version bump, so no redraw follows.
    if (!items_.empty() && items_.front() == pick) return;
    const auto old = std::find(items_.begin(), items_.end(), pick);
    if (old != items_.end()) items_.erase(old);
    items_.insert(items_.begin(), pick);
    if (items_.size() > kMax) items_.pop_back();
    ++version_;
}

} // namespace mapedit
