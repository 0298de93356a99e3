#include "app/palettes/recent_picks_bar.h"

#include "app/widgets/render_bridge.h"
#include "core/map/map_grid.h"
#include "core/session/editor_session.h"

#include <QAction>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace mapedit {
namespace {

constexpr int kIconWidth = 48;
constexpr int kIconHeight = 32;

} // namespace

RecentPicksBar::RecentPicksBar(EditorSession& session, QWidget* parent)
    : QToolBar(tr("Recent Picks"), parent), session_(session) {
    setObjectName(QStringLiteral("RecentPicksBar")); // its place is remembered by this name
    // As tall as the tool bar's buttons, so that the first pick does not
    // push the map down.
    setIconSize(QSize(kIconWidth * 3 / 4, kIconHeight * 3 / 4));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void RecentPicksBar::refresh() {
    const RecentPicks& picks = session_.recentPicks();
    if (picks.version() == shownVersion_) return;
    shownVersion_ = picks.version();
    clear();
    for (const RecentPick& pick : picks.items()) {
        QAction* action = addAction(iconOf(pick), describe(pick));
        connect(action, &QAction::triggered, this, [this, pick] {
            if (!session_.takePick(pick)) session_.host().beep();
        });
    }
}

QString RecentPicksBar::describe(const RecentPick& pick) {
    switch (pick.target) {
    case DrawTarget::BigTile:
        return tr("Big tile: set %1, picture %2").arg(pick.value / 50).arg(pick.value);
    case DrawTarget::SmallTile: return tr("Small tile: set %1").arg(pick.value / 60);
    case DrawTarget::Object:
        return tr("Object %1:%2").arg(pick.value / kObjectMultiplier).arg(pick.value % kObjectMultiplier);
    default: return {};
    }
}

// The picture the palettes show for the pick, at their scale.
QIcon RecentPicksBar::iconOf(const RecentPick& pick) const {
    QPixmap pixmap(kIconWidth, kIconHeight);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    LibrarySet& libraries = session_.libraries();
    switch (pick.target) {
    case DrawTarget::BigTile: DrawPalettePicture(painter, libraries.tiles(), 0, 0, pick.value, 0.5); break;
    case DrawTarget::SmallTile: DrawPalettePicture(painter, libraries.smallTiles(), 0, 0, pick.value, 1.0); break;
    case DrawTarget::Object:
        if (ImageLibrary* library = libraries.objectLibrary(pick.value)) {
            // Scaled down to the strip's height, as the browser shows it in its row.
            QPixmap full(kIconWidth * 4, kIconHeight * 4);
            full.fill(Qt::white);
            QPainter fullPainter(&full);
            DrawPalettePicture(fullPainter, *library, 0, 0, pick.value % kObjectMultiplier, 1.0);
            fullPainter.end();
            // Only the picture itself, whatever its size, fills the icon.
            const QImage drawn = full.toImage();
            QRect used;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    if ((drawn.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) used |= QRect(x, y, 1, 1);
            if (!used.isEmpty()) {
                const QPixmap picture = full.copy(used).scaled(kIconWidth, kIconHeight, Qt::KeepAspectRatio,
                                                               Qt::SmoothTransformation);
                painter.drawPixmap((kIconWidth - picture.width()) / 2, (kIconHeight - picture.height()) / 2, picture);
            }
        }
        break;
    default: break;
    }
    painter.end();
    return QIcon(pixmap);
}

} // namespace mapedit
