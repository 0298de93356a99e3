#pragma once
// "ObjectSet": the object set palette. One row per set with a small preview,
// a last empty row for a new set, "Save" and "Load" buttons for .set files,
// and the keys Enter (edit), Insert (new slot, Ctrl copy, Shift paste),
// Delete (slot, Ctrl also a set) and F5 (repaint the map).

#include "core/objects/object_set_palette.h"

#include <QWidget>

class QPushButton;

namespace mapedit {

class EditorSession;
class SetGrid;

class ObjectSetPaletteWindow : public QWidget {
    Q_OBJECT
public:
    explicit ObjectSetPaletteWindow(EditorSession& session, QWidget* parent = nullptr);

    // The object editor used by a double click or Enter. Without one the
    // edit counts as cancelled and nothing changes.
    void setEditorRunner(ObjectSetPalette::EditorRunner runner) { editor_ = std::move(runner); }
    // The list changed outside the window (start-up, a script): follow it.
    void refreshRows();

    SetGrid* grid() const { return grid_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* loadButton() const { return load_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void drawRow(QPainter& painter, int row, const QRect& cell);
    void keyPressed(int qtKey, Qt::KeyboardModifiers modifiers);
    void editCurrent();

    EditorSession& session_;
    SetGrid* grid_;
    QPushButton* save_;
    QPushButton* load_;
    ObjectSetPalette::EditorRunner editor_;
};

} // namespace mapedit
