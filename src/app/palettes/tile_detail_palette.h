#pragma once
// "Tile Detail": every big-tile picture, five per row; a click picks one for
// the Block tool.

#include <QWidget>

namespace mapedit {

class EditorSession;
class PaletteGrid;

class TileDetailPalette : public QWidget {
    Q_OBJECT
public:
    explicit TileDetailPalette(EditorSession& session, QWidget* parent = nullptr);

    // Rows from the library: a last incomplete row is not shown.
    void refreshRows();
    PaletteGrid* grid() const { return grid_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void drawCell(QPainter& painter, int col, int row, const QRect& cell);

    EditorSession& session_;
    PaletteGrid* grid_;
};

} // namespace mapedit
