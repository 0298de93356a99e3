/*
 * Merges the warnings of an import by their text. add keeps one Tally per distinct reason, with
 * its unit, the place of its first case and a count. note records a reason with no count. texts
 * renders them in first-seen order.
 */
#include "render/tmx_import_warnings.h"

namespace mapedit {

void TmxImportWarnings::add(const std::string& what, const char* unit, const std::string& where) {
    auto [it, added] = tallies_.try_emplace(what);
    if (added) {
        it->second.unit = unit;
        it->second.first = where;
        order_.push_back(what);
    }
    ++it->second.count;
}

void TmxImportWarnings::note(const std::string& what) {
    // A note keeps count 0, so texts prints it with no tally; a text already recorded is not
    // listed twice.
    if (tallies_.try_emplace(what).second) order_.push_back(what);
}

std::vector<std::string> TmxImportWarnings::texts(bool refusing) const {
    std::vector<std::string> out;
    for (const std::string& what : order_) {
        const Tally& t = tallies_.at(what);
        std::string text = prefix_ + what;
        // When refusing, a note's trailing ", skipped" is cut, and counted entries get none. E.g.
        // three flipped tiles read "... (3 tiles, the first at 2,5)".
        if (refusing && text.ends_with(kSkipped)) text.resize(text.size() - (sizeof kSkipped - 1));
        if (t.count > 0)
            text += std::string(refusing ? "" : kSkipped) + " (" + std::to_string(t.count) + " " + t.unit + (t.count == 1 ? "" : "s") +
                    (t.count == 1 ? ", " : ", the first ") + t.first + ")";
        out.push_back(std::move(text));
    }
    return out;
}

} // namespace mapedit
