#include "core/objects/object_set.h"

namespace mapedit {

std::optional<int> AnimationCaptionTick(const ObjectSet& set) {
    bool animated = false;
    for (const ObjSetCell& cell : set)
        if (cell.objectNum >= 0 && cell.aniFrame > 0) animated = true;
    // The editor gives every record the same animation values, so the last
    // record speaks for the set.
    if (!animated || set.empty()) return std::nullopt;
    return set.back().aniTick;
}

} // namespace mapedit
