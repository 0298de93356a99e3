#pragma once
// Runs an edit script against an editing session, one command per line.

#include "script_host.h"

#include "core/session/editor_session.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace mapedit::cli {

using Args = std::vector<std::string>;

class ScriptRunner {
public:
    ScriptRunner(EditorSession& session, ScriptHost& host, std::ostream& out, std::ostream& err);

    // Runs the script; returns the exit status (0 all ran, 1 a command failed,
    // 2 a script error, which stops the run).
    int run(std::istream& script, const std::string& scriptName);

    EditorSession& session() { return session_; }
    ScriptHost& host() { return host_; }
    std::ostream& out() { return out_; }

    // A command returns false when it failed; the host's messages say why.
    using Handler = std::function<bool(const Args&)>;
    void add(const std::string& name, Handler handler);
    // The handler of a command, empty when there is none; lets a caller wrap
    // a command with checks of its own.
    Handler command(const std::string& name) const;

private:
    void addDocumentCommands();
    void addViewCommands();
    void addToolCommands();
    void addMouseCommands();
    void addAnswerCommands();
    void addOutputCommands();

    EditorSession& session_;
    ScriptHost& host_;
    std::ostream& out_;
    std::ostream& err_;
    std::map<std::string, Handler> commands_;
};

// Argument count checks that raise a script error.
void ExpectArgs(const Args& args, size_t min, size_t max);
// A path as a file dialog returns it: absolute, against the working folder.
std::string DialogPath(const std::string& path);

// Commands that draw pictures (render, export-bmp); they need Qt.
void AddPictureCommands(ScriptRunner& runner);
// The object browser: objlib, object.
void AddObjectCommands(ScriptRunner& runner);
// The segment project window's buttons and the segment tool buttons.
void AddSegmentCommands(ScriptRunner& runner);
// The object set palette: setfile, setsave, setrow.
void AddObjectSetCommands(ScriptRunner& runner);
// Regions: select-layers, select..., copy, cut, delete, paste, replace.
void AddRegionCommands(ScriptRunner& runner);
// The History and the added tools: step-back, step-forward, pick,
// paint-selection. Attaches a History to the session for the run.
void AddHistoryCommands(ScriptRunner& runner);

} // namespace mapedit::cli
