#pragma once
// "Small Tile": one row per small-tile set with three sample pictures at full
// size; a click makes the set current.

#include <QWidget>

namespace mapedit {

class EditorSession;
class PaletteGrid;

class SmallTilePalette : public QWidget {
    Q_OBJECT
public:
    explicit SmallTilePalette(EditorSession& session, QWidget* parent = nullptr);

    // The set count is known: one row per set and an empty one.
    void refreshRows();
    PaletteGrid* grid() const { return grid_; }

protected:
    // Each showing counts the rows afresh from the library.
    void showEvent(QShowEvent* event) override;

private:
    void drawCell(QPainter& painter, int col, int row, const QRect& cell);

    EditorSession& session_;
    PaletteGrid* grid_;
};

} // namespace mapedit
