#pragma once
// Translating Qt's mouse and keyboard state into the session's terms.

#include "core/tools/tool_state.h"

#include <QFlags>
#include <Qt>
#include <optional>

namespace mapedit {

ShiftState ShiftFrom(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
std::optional<MouseButton> ButtonFrom(Qt::MouseButton button);
// The virtual-key code of a Qt key (letters, digits, F1..F24), 0 for others.
int VirtualKeyFrom(int qtKey);

} // namespace mapedit
