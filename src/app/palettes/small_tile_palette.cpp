/*
 * Builds the Small Tile tool window: a three-column palette grid with one row per small-tile set
 * plus an empty row, and a number field that jumps to a set. A row click, or a set found by
 * number, goes to the session's smallPalClick with the row. Each cell draws one sample picture of
 * its set at full scale.
 */
#include "app/palettes/small_tile_palette.h"

#include "app/palettes/palette_finder.h"
#include "app/palettes/palette_grid.h"
#include "app/widgets/render_bridge.h"
#include "app/widgets/text_room.h"
#include "app/widgets/window_placement.h"
#include "core/session/editor_session.h"

#include <QVBoxLayout>
#include <algorithm>

namespace mapedit {
namespace {

constexpr int kSamples[3] = {33, 0, 17};

} // namespace

SmallTilePalette::SmallTilePalette(EditorSession& session, QWidget* parent)
    : QWidget(parent, Qt::Tool), session_(session),
      grid_(new PaletteGrid(3, 1, this)) {
    setWindowTitle(tr("Small Tile"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    auto* finder = new PaletteFinder(tr("Set number"), [this](int set) {
        // Numbers from the set count upward are refused, so the field beeps. Otherwise clickCell
        // reports the row just as a mouse click would.
        if (set >= session_.palettes().smallSetCount) return false;
        grid_->clickCell(0, set);
        return true;
    }, this);
    layout->addWidget(finder);
    // Wide enough for the window manager to show the whole title beside its
    // buttons, not "Sm… Tile".
    resize(std::max(170, TitleRoom(this)), 483 + finder->sizeHint().height()); // the grid keeps its room
    PlaceAtMapRight(this, 490, 90);
    grid_->setDrawCell([this](QPainter& p, int c, int r, const QRect& cell) { drawCell(p, c, r, cell); });
    connect(grid_, &PaletteGrid::cellClicked, this, [this](int row, int) { session_.smallPalClick(row); });
    refreshRows();
}

void SmallTilePalette::refreshRows() { grid_->setRowCount(session_.palettes().smallSetCount + 1); }

void SmallTilePalette::showEvent(QShowEvent* event) {
    // Unlike refreshRows, this count comes from the session's smallTileRowCount.
    grid_->setRowCount(session_.smallTileRowCount());
    QWidget::showEvent(event);
}

void SmallTilePalette::drawCell(QPainter& painter, int col, int row, const QRect& cell) {
    if (row < 0 || row >= session_.libraries().smallTilesImageCount()) return;
    // Picture numbers run 60 to a set: row 2, column 0 draws picture 2 * 60 + 33 = 153.
    DrawPalettePicture(painter, session_.libraries().smallTiles(), cell.left(), cell.top(),
                       row * 60 + kSamples[col], 1.0);
}

} // namespace mapedit
