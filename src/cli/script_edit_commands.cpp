// Script commands of the tool bar, the Tools menu, the palettes, the mouse on
// the map, the dialogs' answers and the cell move window.

#include "script_lexer.h"
#include "script_names.h"
#include "script_runner.h"

namespace mapedit::cli {

// Names of modes and targets are read through script_names; an unknown name is a ScriptError, not
// a failed command.
void ScriptRunner::addToolCommands() {
    add("mode", [this](const Args& a) {
        ExpectArgs(a, 1, 1);
        std::optional<EditMode> mode = EditModeFromName(a[1]);
        if (!mode) throw ScriptError("mode: unknown mode: " + a[1]);
        session_.setEditMode(*mode);
        return true;
    });
    add("target", [this](const Args& a) {
        ExpectArgs(a, 1, 1);
        std::optional<DrawTarget> target = DrawTargetFromName(a[1]);
        if (!target) throw ScriptError("target: unknown draw target: " + a[1]);
        // As a click on the draw target menu item; "2" never reaches here, since
        // DrawTargetFromName refuses it.
        session_.drawTargetItemClicked(*target);
        return true;
    });
    add("tileset", [this](const Args& a) {
        ExpectArgs(a, 1, 1);
        // ParseScriptInt throws a ScriptError for anything but a plain decimal integer.
        session_.mainPalClick(ParseScriptInt(a[1]));
        return true;
    });
    add("tiledetail", [this](const Args& a) {
        ExpectArgs(a, 1, 1);
        const int n = ParseScriptInt(a[1]);
        // N counts across a grid five wide, split into two coordinates: 7 gives 1 and 2, 12 gives
        // 2 and 2.
        session_.tileDetailClick(n / 5, n % 5);
        return true;
    });
    add("smallset", [this](const Args& a) {
        ExpectArgs(a, 1, 1);
        session_.smallPalClick(ParseScriptInt(a[1]));
        return true;
    });
    add("cellmove-insert", [this](const Args& a) {
        ExpectArgs(a, 2, 2);
        // Picture and offset go to the session as text.
        session_.cellMoveInsert(a[1], a[2]);
        return true;
    });
    add("cellmove-delete", [this](const Args& a) {
        ExpectArgs(a, 1, 1);
        session_.cellMoveDelete(a[1]);
        return true;
    });
}

void ScriptRunner::addMouseCommands() {
    add("press", [this](const Args& a) {
        // ExpectArgs only reports a missing coordinate; words after the coordinates are checked by
        // ApplyModifier, which refuses unknown and repeated words, so one button word and the
        // three modifiers are the most that pass.
        if (a.size() < 3) ExpectArgs(a, 2, 6);
        const int col = ParseScriptInt(a[1]), row = ParseScriptInt(a[2]);
        MouseButton button = MouseButton::Left;
        size_t i = 3;
        // At most one button word, right after the coordinates; without one the button is left.
        if (i < a.size()) {
            if (a[i] == "left") ++i;
            else if (a[i] == "right") button = MouseButton::Right, ++i;
            else if (a[i] == "middle") button = MouseButton::Middle, ++i;
        }
        ShiftState shift;
        std::vector<std::string> seen;
        for (; i < a.size(); ++i) ApplyModifier(a[i], shift, seen);
        session_.mouseDownAtCell(button, shift, col, row);
        return true;
    });
    add("drag", [this](const Args& a) {
        if (a.size() < 3) ExpectArgs(a, 2, 7);
        const int col = ParseScriptInt(a[1]), row = ParseScriptInt(a[2]);
        ShiftState shift;
        size_t i = 3;
        // Both buttons may be held, but only in the order left then right: "right left" sends
        // "left" to ApplyModifier, which refuses it as an unknown word.
        if (i < a.size() && a[i] == "left") shift.left = true, ++i;
        if (i < a.size() && a[i] == "right") shift.right = true, ++i;
        std::vector<std::string> seen;
        for (; i < a.size(); ++i) ApplyModifier(a[i], shift, seen);
        session_.mouseMoveAtCell(shift, col, row);
        return true;
    });
}

void ScriptRunner::addAnswerCommands() {
    add("answer-light", [this](const Args& a) {
        ExpectArgs(a, 1, 1);
        // askLight returns this text in place of the value the dialog shows.
        host_.lightAnswer = a[1];
        return true;
    });
    add("answer-door", [this](const Args& a) {
        // With no door answer, askDoor returns false, as when the dialog is closed by its title
        // bar.
        if (a.size() == 2 && a[1] == "cancel") {
            host_.doorAnswer.reset();
            return true;
        }
        ExpectArgs(a, 3, 3);
        // Only the third word is checked here; index and offset go on as text.
        if (a[3] != "core" && a[3] != "nocore")
            throw ScriptError("answer-door: expected core or nocore, got " + a[3]);
        // DoorAnswer takes the core flag first, then index and offset.
        host_.doorAnswer = DoorAnswer{a[3] == "core", a[1], a[2]};
        return true;
    });
}

} // namespace mapedit::cli
