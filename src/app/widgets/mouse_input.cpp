/*
 * Converts Qt's modifier flags, button flags and key codes into the session's own input values.
 * ShiftFrom copies each flag one by one, ButtonFrom maps the three main buttons, and
 * VirtualKeyFrom passes letters and digits through unchanged while shifting function keys.
 */
#include "app/widgets/mouse_input.h"

namespace mapedit {

ShiftState ShiftFrom(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    ShiftState s;
    s.shift = modifiers.testFlag(Qt::ShiftModifier);
    s.ctrl = modifiers.testFlag(Qt::ControlModifier);
    s.alt = modifiers.testFlag(Qt::AltModifier);
    s.left = buttons.testFlag(Qt::LeftButton);
    s.right = buttons.testFlag(Qt::RightButton);
    s.middle = buttons.testFlag(Qt::MiddleButton);
    return s;
}

// Any other button, including none, yields nullopt, so the caller can skip the event.
std::optional<MouseButton> ButtonFrom(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return std::nullopt;
    }
}

int VirtualKeyFrom(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey; // 65..90 both ways
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey; // 48..57 both ways
    // Function keys become a consecutive run starting at 112: F1 gives 112, F5 gives 116 and F24
    // gives 135.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
    return 0;
}

} // namespace mapedit
