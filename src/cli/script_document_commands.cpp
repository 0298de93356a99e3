// Script commands of the File menu, the view and the map scroll.

#include "script_lexer.h"
#include "script_runner.h"

namespace mapedit::cli {

// Each handler first puts the script's answers into host_ and then calls the session, which asks
// the host for them, so the answers must be set before the call; the session's result is the
// command's success. a[0] is the command word and ExpectArgs counts only the words after it.
void ScriptRunner::addDocumentCommands() {
    add("new", [this](const Args& a) {
        ExpectArgs(a, 2, 2);
        // Width and height are kept as text, as askMapSize hands them to the session.
        host_.sizeWidth = a[1];
        host_.sizeHeight = a[2];
        return session_.newMap();
    });
    add("resize", [this](const Args& a) {
        ExpectArgs(a, 2, 2);
        host_.sizeWidth = a[1];
        host_.sizeHeight = a[2];
        return session_.resize();
    });
    add("open", [this](const Args& a) {
        ExpectArgs(a, 1, 1);
        host_.openPath = DialogPath(a[1]);
        // chooseOpenFile returns openPath, so the session opens this path as if picked in the
        // dialog.
        return session_.openMap();
    });
    add("open-old", [this](const Args& a) {
        ExpectArgs(a, 1, 1);
        host_.openPath = DialogPath(a[1]);
        return session_.openOldFormat();
    });
    add("save", [this](const Args& a) {
        ExpectArgs(a, 1, 1);
        host_.savePath = DialogPath(a[1]);
        return session_.save();
    });
    add("saveas", [this](const Args& a) {
        ExpectArgs(a, 1, 1);
        host_.savePath = DialogPath(a[1]);
        return session_.saveAs();
    });
    add("clear", [this](const Args& a) {
        ExpectArgs(a, 0, 0);
        return session_.clearEdited();
    });
    add("batch-convert", [this](const Args& a) {
        // Checked by hand, because any number of paths from one upwards is accepted.
        if (a.size() < 2) throw ScriptError("batch-convert: expected at least 1 argument, got 0");
        // chooseOpenFiles returns openPaths, giving the session every path in the order written.
        for (size_t i = 1; i < a.size(); ++i) host_.openPaths.push_back(DialogPath(a[i]));
        return session_.batchConvertOld();
    });
}

void ScriptRunner::addViewCommands() {
    add("zoom-in", [this](const Args& a) {
        ExpectArgs(a, 0, 0);
        session_.zoomIn();
        // The view commands cannot fail once their arguments are right, so they always report
        // success.
        return true;
    });
    add("zoom-out", [this](const Args& a) {
        ExpectArgs(a, 0, 0);
        session_.zoomOut();
        return true;
    });
    add("layer", [this](const Args& a) {
        ExpectArgs(a, 1, 1);
        // "marks" stands for the AttribMarks layer; the other words match the layer names.
        static const std::pair<const char*, Layer> names[] = {
            {"background", Layer::Background}, {"middle", Layer::Middle},
            {"objects", Layer::Objects},       {"marks", Layer::AttribMarks},
            {"transparency", Layer::Transparency}};
        for (const auto& [name, layer] : names)
            if (a[1] == name) {
                // A toggle: naming the same layer twice brings it back to how it was.
                session_.toggleLayer(layer);
                return true;
            }
        // An unknown layer is a fault in the script (exit status 2), not a failed command.
        throw ScriptError("layer: unknown layer: " + a[1]);
    });
    add("scroll", [this](const Args& a) {
        ExpectArgs(a, 2, 2);
        // Kept as text, as askShift hands them over when mapScroll asks.
        host_.shiftX = a[1];
        host_.shiftY = a[2];
        session_.mapScroll();
        return true;
    });
    add("undo", [this](const Args& a) {
        ExpectArgs(a, 0, 0);
        // Undo goes in as the Ctrl+Z key press the window receives.
        session_.formKeyDown(kKeyZ, ShiftState{.ctrl = true});
        return true;
    });
}

} // namespace mapedit::cli
