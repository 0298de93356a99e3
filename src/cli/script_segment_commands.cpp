// Script commands of the segment project window and of the segment tool
// buttons "Lt", "Rt", "Up", "Dn".

#include "script_lexer.h"
#include "script_runner.h"

#include "core/segments/segment_files.h"

namespace mapedit::cli {
namespace {

// The optional yes|no|cancel word that answers the save question.
SaveAnswer AnswerWord(const Args& a, size_t index) {
    if (a.size() <= index) return SaveAnswer::No;
    const std::string& w = a[index];
    if (w == "yes") return SaveAnswer::Yes;
    if (w == "no") return SaveAnswer::No;
    if (w == "cancel") return SaveAnswer::Cancel;
    throw ScriptError(a[0] + ": expected yes, no or cancel, got " + w);
}

SegmentDirection DirectionWord(const std::string& w) {
    if (w == "left") return SegmentDirection::Left;
    if (w == "right") return SegmentDirection::Right;
    if (w == "up") return SegmentDirection::Up;
    if (w == "down") return SegmentDirection::Down;
    throw ScriptError("seg-move: expected left, right, up or down, got " + w);
}

// A command that a Cancel stopped changed nothing and did not fail.
bool Ran(EditOutcome outcome) { return !(outcome == EditOutcome::Refused); }

} // namespace

void AddSegmentCommands(ScriptRunner& runner) {
    EditorSession& session = runner.session();
    ScriptHost& host = runner.host();
    SegmentProject& project = session.segments();

    runner.add("seg-new", [&project](const Args& a) {
        ExpectArgs(a, 3, 3);
        project.edIdent = a[1];
        project.edCol = a[2];
        project.edRow = a[3];
        return project.btnNewClick();
    });
    // The project window reports a file it could not write or read.
    runner.add("seg-save", [&project, &host](const Args& a) {
        ExpectArgs(a, 1, 1);
        host.savePath = DialogPath(a[1]);
        return bool(project.btnSaveClick());
    });
    runner.add("seg-open", [&project, &host](const Args& a) {
        ExpectArgs(a, 1, 1);
        host.openPath = DialogPath(a[1]);
        return bool(project.btnOpenClick());
    });
    // Outside the grid the nearest segment becomes the top-left one.
    runner.add("seg-view", [&project](const Args& a) {
        ExpectArgs(a, 2, 2);
        project.scrollTo(ParseScriptInt(a[1]), ParseScriptInt(a[2]));
        return true;
    });
    runner.add("seg-edit", [&project, &host](const Args& a) {
        ExpectArgs(a, 0, 1);
        host.saveAnswer = AnswerWord(a, 1);
        return Ran(project.btnEditClick());
    });
    // Outside segment editing the buttons do nothing.
    runner.add("seg-move", [&project, &host, &session](const Args& a) {
        ExpectArgs(a, 1, 2);
        const SegmentDirection direction = DirectionWord(a[1]);
        host.saveAnswer = AnswerWord(a, 2);
        if (!session.doc().segmentEditing) return true;
        return Ran(project.moveWindow(direction));
    });
    runner.add("seg-save-all", [&project](const Args& a) {
        ExpectArgs(a, 0, 0);
        return project.btnSaveSegsClick();
    });
    runner.add("seg-cancel", [&project](const Args& a) {
        ExpectArgs(a, 0, 0);
        project.btnCancelClick();
        return true;
    });
}

} // namespace mapedit::cli
