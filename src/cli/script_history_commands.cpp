// Script commands of the History and the tools beside the specified ones:
// step-back, step-forward, pick and paint-selection. The History they walk
// is attached when the run starts, so it holds every edit of the script.

#include "script_lexer.h"
#include "script_runner.h"

#include "core/session/edit_history.h"

#include <memory>

namespace mapedit::cli {

void AddHistoryCommands(ScriptRunner& runner) {
    EditorSession& session = runner.session();
    ScriptHost& host = runner.host();
    auto history = std::make_shared<EditHistory>();
    session.attachHistory(history.get());
    // A step with nowhere to go fails, as the window beeps.
    auto refused = [&host](const char* why) {
        host.messages.push_back(why);
        return false;
    };
    runner.add("step-back", [&session, refused, history](const Args& a) {
        ExpectArgs(a, 0, 0);
        return session.historySteps().stepBack() || refused("nothing to step back to");
    });
    runner.add("step-forward", [&session, refused, history](const Args& a) {
        ExpectArgs(a, 0, 0);
        return session.historySteps().stepForward() || refused("nothing to step forward to");
    });
    runner.add("pick", [&session, refused](const Args& a) {
        ExpectArgs(a, 2, 2);
        const int x = ParseScriptInt(a[1]), y = ParseScriptInt(a[2]);
        return session.pickAt(x, y) || refused("nothing to pick there");
    });
    runner.add("paint-selection", [&session, refused](const Args& a) {
        ExpectArgs(a, 0, 0);
        return session.paintSelection() ||
               refused(session.regions().selection().empty() ? "no selection"
                                                             : "the mode and target paint nothing by a click");
    });
}

} // namespace mapedit::cli
