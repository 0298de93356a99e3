#pragma once
// "Export Picture…": the overview picture of the whole map (as "Save To BMP"
// draws it) written where the user says, as PNG or BMP, with a progress
// dialog that can stop it on large maps. "Save To BMP" stays as it is.

#include <QString>

class QWidget;

namespace mapedit {

class EditorSession;
class GuiHost;

class PictureExport {
public:
    static constexpr const char* kItem = QT_TRANSLATE_NOOP("mapedit::MainWindow", "Export Picture…");
    static constexpr const char* kPngFilter = "PNG picture (*.png)";
    static constexpr const char* kBmpFilter = "Windows bitmap (*.bmp)";
    // Maps of at least this many cells get the progress dialog.
    static constexpr long long kProgressCells = 250000;

    PictureExport(EditorSession& session, GuiHost& host, QWidget* parent);

    // Asks for the file, then writes it; a failure is shown in an error box.
    void run();
    // The save dialog: the map's name with ".png" beside the map (or
    // "map.png" in the working folder); the chosen type's extension is added
    // to a name without one. Empty when cancelled.
    QString chooseFile();
    // Writes the picture to `path`; false when it failed (shown) or was
    // stopped.
    bool write(const QString& path);

private:
    QString suggestedFile() const;

    EditorSession& session_;
    GuiHost& host_;
    QWidget* parent_;
};

} // namespace mapedit
