/*
 * Draws conflict outlines on a transparent child widget that covers the map view's viewport. The
 * widget is sized to the viewport, follows later viewport resizes through an event filter, and
 * refreshes on the view's move and repaint signals. refresh shows the layer only while the
 * session's conflict set is nonempty. paintEvent maps each cell to screen pixels from the zoom and
 * scroll, clips to the paint box, and frames near-warning cells before open conflicts.
 */
#include "app/map_view/conflict_outlines.h"

#include "app/map_view/map_view.h"
#include "core/session/editor_session.h"

#include <QEvent>
#include <QPainter>
#include <QPaintEvent>

namespace mapedit {

ConflictOutlines::ConflictOutlines(EditorSession& session, MapView& view)
    : QWidget(view.viewport()), session_(session), view_(view) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(view.viewport()->rect());
    view.viewport()->installEventFilter(this);
    connect(&view, &MapView::viewMoved, this, &ConflictOutlines::refresh);
    connect(&view, &MapView::mapRepaintRequested, this, &ConflictOutlines::refresh);
    hide();
}

void ConflictOutlines::refresh() {
    const ConflictSet& set = session_.conflicts().set();
    const bool any = !set.empty();
    // Showing or hiding the widget already causes a repaint, so update is needed only when it
    // stays visible.
    if (any != isVisible())
        setVisible(any);
    else if (any)
        update();
}

bool ConflictOutlines::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_.viewport() && event->type() == QEvent::Resize) setGeometry(view_.viewport()->rect());
    return QWidget::eventFilter(watched, event);
}

// Where the map view draws a cell: x * 48 * zoom, y * 32 * zoom, cut toward zero.
QRect ConflictOutlines::cellRect(int x, int y) const {
    const double zoom = session_.view().zoomRate;
    // For example, zoom 0.5 and cell (3,2) give x0=72, y0=32, x1=96, y1=48: a 24x16 rectangle from
    // (72,32) to (95,47), before the scroll offset.
    const int x0 = int(x * 48 * zoom), y0 = int(y * 32 * zoom);
    const int x1 = int((x + 1) * 48 * zoom), y1 = int((y + 1) * 32 * zoom);
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)).translated(-view_.scrollX(), -view_.scrollY());
}

void ConflictOutlines::paintEvent(QPaintEvent* event) {
    const ConflictSet& set = session_.conflicts().set();
    if (set.empty()) return;
    QPainter painter(this);
    // Clipping to the paint box keeps outlines off the dark area beyond the map.
    painter.setClipRect(event->rect().intersected(view_.paintBoxOnViewport()));
    const auto frame = [&](int x, int y, QRgb colour, int width) {
        const QRect r = cellRect(x, y);
        if (!r.intersects(event->rect())) return;
        painter.setPen(QPen(QColor::fromRgba(colour), width));
        const double in = width / 2.0; // the stroke stays inside the cell
        painter.drawRect(QRectF(r.x(), r.y(), r.width(), r.height()).adjusted(in, in, -in, -in));
    };
    painter.setBrush(Qt::NoBrush);
    // Near frames (width 1) are drawn first, so a width-2 conflict frame on the same cell covers
    // them.
    for (const MergeConflict& n : set.file().near) frame(n.x, n.y, kNearColour, 1);
    const std::vector<MergeConflict>& conflicts = set.file().conflicts;
    for (size_t i = 0; i < conflicts.size(); ++i)
        if (set.state()[i] == Resolution::Open) frame(conflicts[i].x, conflicts[i].y, kConflictColour, 2);
}

} // namespace mapedit
