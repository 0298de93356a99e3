/*
 * Maps script words to EditMode and DrawTarget values and back through two fixed tables, each
 * searched in order. The reading functions return nullopt for an unknown word; the naming
 * functions fall back to the enum's number for a value missing from its table.
 */
#include "script_names.h"

#include <array>
#include <utility>

namespace mapedit::cli {
namespace {

constexpr std::array<std::pair<const char*, EditMode>, 6> kModes{{
    {"area", EditMode::Area},
    {"block", EditMode::Block},
    {"fill", EditMode::Fill},
    {"limit", EditMode::Limit},
    {"attrib", EditMode::Attrib},
    {"erase", EditMode::Erase},
}};

constexpr std::array<std::pair<const char*, DrawTarget>, 7> kTargets{{
    {"bigtile", DrawTarget::BigTile},
    {"smalltile", DrawTarget::SmallTile},
    {"2", DrawTarget::Unnamed2},
    {"object", DrawTarget::Object},
    {"objectset", DrawTarget::ObjectSet},
    {"light", DrawTarget::Light},
    {"door", DrawTarget::Door},
}};

} // namespace

std::optional<EditMode> EditModeFromName(const std::string& name) {
    for (const auto& [n, m] : kModes)
        if (name == n) return m;
    return std::nullopt;
}

std::optional<DrawTarget> DrawTargetFromName(const std::string& name) {
    // "2" stays in kTargets so that DrawTargetName can name that value, but reading it from a
    // script is refused.
    if (name == "2") return std::nullopt; // no menu item to choose it with
    for (const auto& [n, t] : kTargets)
        if (name == n) return t;
    return std::nullopt;
}

std::string EditModeName(EditMode mode) {
    for (const auto& [n, m] : kModes)
        if (m == mode) return n;
    // A value with no row in kModes is printed as its number, so the name is never empty.
    return std::to_string(int(mode));
}

std::string DrawTargetName(DrawTarget target) {
    for (const auto& [n, t] : kTargets)
        if (t == target) return n;
    return std::to_string(int(target));
}

} // namespace mapedit::cli
