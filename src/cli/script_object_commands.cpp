// Script commands of the object browser: the library list and a click on a
// column of its strip. The window is shown before the first of them, as a
// user opens it before choosing in it.

#include "script_lexer.h"
#include "script_runner.h"

namespace mapedit::cli {
namespace {

ObjectBrowser& ShownBrowser(ScriptRunner& runner) {
    ObjectBrowser& browser = runner.session().objectBrowser();
    if (!browser.shown()) browser.formShow();
    return browser;
}

} // namespace

void AddObjectCommands(ScriptRunner& runner) {
    runner.add("objlib", [&runner](const Args& a) {
        ExpectArgs(a, 1, 1);
        const int item = ParseScriptInt(a[1]);
        ShownBrowser(runner).cbOrbIndexListChange(item);
        return true;
    });
    runner.add("object", [&runner](const Args& a) {
        ExpectArgs(a, 1, 1);
        const int col = ParseScriptInt(a[1]);
        ShownBrowser(runner).objGridClick(col);
        return true;
    });
}

} // namespace mapedit::cli
