// Script commands that draw: `render` (a window of the map view) and
// `export-bmp` (the overview picture).

#include "script_lexer.h"
#include "script_runner.h"

#include "render/image_file.h"
#include "render/map_export.h"
#include "render/map_renderer.h"

#include <QFileInfo>
#include <QImage>

namespace mapedit::cli {

void AddPictureCommands(ScriptRunner& runner) {
    runner.add("render", [&runner](const Args& a) {
        // Takes three arguments (path, width, height) or five (adding a scroll origin sx, sy). Any
        // other count goes to ExpectArgs(a, 3, 3), so the error names 3.
        if (a.size() != 4 && a.size() != 6) ExpectArgs(a, 3, 3);
        const std::string path = DialogPath(a[1]);
        const int w = ParseScriptInt(a[2]), h = ParseScriptInt(a[3]);
        const int sx = a.size() == 6 ? ParseScriptInt(a[4]) : 0;
        const int sy = a.size() == 6 ? ParseScriptInt(a[5]) : 0;
        EditorSession& s = runner.session();
        QImage picture = RenderViewPicture(s.doc(), s.view(), s.libraries(), w, h, sx, sy);
        // The session is told of the repaint whether or not the window showed anything.
        s.mapRepainted();
        // A null picture means the window missed the map entirely; the command fails with a
        // message and writes no file.
        if (picture.isNull()) {
            runner.host().showError("render: no part of the map is visible in that window");
            return false;
        }
        // The format comes from the lower-cased extension, so "out.PNG" is saved as "png".
        const QByteArray format = QFileInfo(QString::fromStdString(path)).suffix().toLower().toLatin1();
        const FileResult saved = SaveImageFile(picture, path, format);
        if (!saved) runner.host().showError(saved.reason);
        return saved.ok;
    });
    runner.add("export-bmp", [&runner](const Args& a) {
        ExpectArgs(a, 0, 1);
        // With no argument the picture goes to "map.bmp" in the working folder, made absolute like
        // a dialog's answer.
        const std::string path = DialogPath(a.size() == 2 ? a[1] : std::string("map.bmp"));
        EditorSession& s = runner.session();
        FileResult saved = SaveMapPicture(s.doc(), s.libraries(), path);
        if (!saved) runner.host().showError(saved.reason);
        return saved.ok;
    });
}

} // namespace mapedit::cli
