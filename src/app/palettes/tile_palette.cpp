/*
 * Builds the Tile tool window: a three-column grid with one row per tile set plus an empty row,
 * each showing three sample pictures at half scale, and a number field that jumps to a set. Row
 * clicks go to the session's mainPalClick. F1 and F5 pressed in the grid go to mainPalKeyDown, and
 * a flagged set shows a "#" over its first picture.
 */
#include "app/palettes/tile_palette.h"

#include "app/palettes/palette_finder.h"
#include "app/palettes/palette_grid.h"
#include "app/widgets/mouse_input.h"
#include "app/widgets/render_bridge.h"
#include "app/widgets/window_placement.h"
#include "core/session/editor_session.h"

#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace mapedit {
namespace {

// The sample pictures of a set: a centre piece, the first piece, an edge.
constexpr int kSamples[3] = {22, 0, 21};

} // namespace

TilePalette::TilePalette(EditorSession& session, QWidget* parent)
    : QWidget(parent, Qt::Tool), session_(session),
      grid_(new PaletteGrid(3, 2, this)) {
    setWindowTitle(tr("Tile"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    auto* finder = new PaletteFinder(tr("Set number"), [this](int set) {
        if (set >= session_.palettes().tileSetCount) return false;
        grid_->clickCell(0, set);
        return true;
    }, this);
    layout->addWidget(finder);
    setFixedWidth(171);
    resize(171, 483 + finder->sizeHint().height()); // the grid keeps its room
    PlaceAtMapRight(this, 20, 90);
    grid_->setDrawCell([this](QPainter& p, int c, int r, const QRect& cell) { drawCell(p, c, r, cell); });
    connect(grid_, &PaletteGrid::cellClicked, this, [this](int row, int) { session_.mainPalClick(row); });
    // Non-arrow keys from the grid arrive here as Qt key codes.
    connect(grid_, &PaletteGrid::keyPressed, this, &TilePalette::keyPressed);
    grid_->installEventFilter(this);
    refreshRows();
}

bool TilePalette::eventFilter(QObject* watched, QEvent* event) {
    // F1 flags a set here, though it opens the help everywhere else: the key
    // reaches the grid before any shortcut sees it.
    if (watched == grid_ && event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        // Accepting the override makes F1 an ordinary key press on the grid, which then reaches
        // keyPressed.
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TilePalette::refreshRows() { grid_->setRowCount(session_.palettes().tileSetCount + 1); }

void TilePalette::drawCell(QPainter& painter, int col, int row, const QRect& cell) {
    const PaletteState& pal = session_.palettes();
    // The extra empty row, and any row past the set count, draws nothing.
    if (row < 0 || row >= pal.tileSetCount) return;
    DrawPalettePicture(painter, session_.libraries().tiles(), cell.left(), cell.top(),
                       row * 50 + kSamples[col], 0.5);
    if (col == 0 && pal.setFlags.isFlagged(row)) {
        painter.setPen(Qt::black);
        painter.setBackground(Qt::white);
        // The opaque white background keeps the mark readable over the picture.
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.drawText(QRect(cell.left(), cell.top() + 4, cell.width(), cell.height() - 4),
                         Qt::AlignLeft | Qt::AlignTop, "#");
    }
}

void TilePalette::keyPressed(int qtKey) {
    const int key = VirtualKeyFrom(qtKey);
    // Only F1 and F5, after conversion to the session's key codes, are forwarded; other keys are
    // dropped.
    if (key != kKeyF1 && key != kKeyF5) return;
    session_.mainPalKeyDown(key);
    // Repaints at once so that a changed flag mark shows.
    grid_->viewport()->update();
}

} // namespace mapedit
