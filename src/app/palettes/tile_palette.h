#pragma once
// "Tile": one row per big-tile set with three sample pictures; a click makes
// the set current, F1 flips the set's "#" flag, F5 repaints the map.

#include <QWidget>

namespace mapedit {

class EditorSession;
class PaletteGrid;

class TilePalette : public QWidget {
    Q_OBJECT
public:
    explicit TilePalette(EditorSession& session, QWidget* parent = nullptr);

    // The set count is known (the main window's first showing): one row per
    // set and an empty one.
    void refreshRows();
    PaletteGrid* grid() const { return grid_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void drawCell(QPainter& painter, int col, int row, const QRect& cell);
    void keyPressed(int qtKey);

    EditorSession& session_;
    PaletteGrid* grid_;
};

} // namespace mapedit
