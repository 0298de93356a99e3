/*
 * Builds the Tile Detail tool window: a five-column grid whose cell at row r, column c shows
 * big-tile picture r * 5 + c at half scale, and a number field that finds a picture. Clicks go to
 * the session's tileDetailClick with row and column.
 */
#include "app/palettes/tile_detail_palette.h"

#include "app/palettes/palette_finder.h"
#include "app/palettes/palette_grid.h"
#include "app/widgets/render_bridge.h"
#include "app/widgets/window_placement.h"
#include "core/session/editor_session.h"

#include <QVBoxLayout>

namespace mapedit {

TileDetailPalette::TileDetailPalette(EditorSession& session, QWidget* parent)
    : QWidget(parent, Qt::Tool), session_(session),
      grid_(new PaletteGrid(5, 1, this)) {
    setWindowTitle(tr("Tile Detail"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    auto* finder = new PaletteFinder(tr("Picture number"), [this](int picture) {
        if (picture >= session_.libraries().tilesImageCount()) return false;
        // Rows are recounted first so the target row exists for clickCell to reach. Picture 12
        // lands at row 2, column 2.
        refreshRows();
        grid_->clickCell(picture % 5, picture / 5);
        return true;
    }, this);
    layout->addWidget(finder);
    setMinimumWidth(264);
    setMaximumWidth(267);
    resize(264, 483 + finder->sizeHint().height()); // the grid keeps its room
    PlaceAtMapRight(this, 210, 90);
    grid_->setDrawCell([this](QPainter& p, int c, int r, const QRect& cell) { drawCell(p, c, r, cell); });
    connect(grid_, &PaletteGrid::cellClicked, this,
            [this](int row, int col) { session_.tileDetailClick(row, col); });
}

void TileDetailPalette::refreshRows() { grid_->setRowCount(session_.tileDetailRowCount()); }

void TileDetailPalette::showEvent(QShowEvent* event) {
    // Each showing recounts the rows from the session before the window appears.
    refreshRows();
    QWidget::showEvent(event);
}

void TileDetailPalette::drawCell(QPainter& painter, int col, int row, const QRect& cell) {
    const int k = row * 5 + col;
    // Cells past the last picture stay blank.
    if (k < 0 || k >= session_.libraries().tilesImageCount()) return;
    DrawPalettePicture(painter, session_.libraries().tiles(), cell.left(), cell.top(), k, 0.5);
}

} // namespace mapedit
