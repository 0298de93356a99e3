#pragma once
// The words scripts use for edit modes and draw targets.

#include "core/tools/tool_state.h"

#include <optional>
#include <string>

namespace mapedit::cli {

std::optional<EditMode> EditModeFromName(const std::string& name);
std::optional<DrawTarget> DrawTargetFromName(const std::string& name);
std::string EditModeName(EditMode mode);
std::string DrawTargetName(DrawTarget target);

} // namespace mapedit::cli
