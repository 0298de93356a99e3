// Script commands of the object set palette: its "Load" and "Save" buttons
// and a click on one of its rows.

#include "script_lexer.h"
#include "script_runner.h"

namespace mapedit::cli {

void AddObjectSetCommands(ScriptRunner& runner) {
    EditorSession& session = runner.session();
    ScriptHost& host = runner.host();
    runner.add("setfile", [&session, &host](const Args& a) {
        ExpectArgs(a, 1, 1);
        host.openPath = DialogPath(a[1]);
        return session.objectSetLoadClick();
    });
    runner.add("setsave", [&session, &host](const Args& a) {
        ExpectArgs(a, 1, 1);
        host.savePath = DialogPath(a[1]);
        return session.objectSetSaveClick();
    });
    runner.add("setrow", [&session](const Args& a) {
        ExpectArgs(a, 1, 1);
        session.objectSetGridClick(ParseScriptInt(a[1]));
        return true;
    });
}

} // namespace mapedit::cli
