#pragma once
// The picks a designer painted with lately, newest first, for the strip of
// recent picks: a big tile (its picture), a small tile set (its first
// picture) or an object (its number). Painting with a pick that is in the
// list already moves it to the front.

#include "core/tools/tool_state.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mapedit {

struct RecentPick {
    DrawTarget target = DrawTarget::BigTile;
    int value = 0;
    bool operator==(const RecentPick&) const = default;
};

class RecentPicks {
public:
    static constexpr size_t kMax = 12;

    void note(const RecentPick& pick);
    const std::vector<RecentPick>& items() const { return items_; }
    // Changes whenever the list does (a strip redraws only then).
    uint64_t version() const { return version_; }

private:
    std::vector<RecentPick> items_;
    uint64_t version_ = 0;
};

} // namespace mapedit
