#pragma once
// What a full repaint of the view shows now, on white, the canvas's size:
// the picture the view's canvas must equal after any touch-up.

#include "app/map_view/map_canvas.h"
#include "app/map_view/map_view.h"
#include "core/session/editor_session.h"
#include "render/map_renderer.h"

#include <QImage>
#include <QPainter>

namespace mapedit::testing {

inline QImage FullRepaint(EditorSession& session, MapView* view) {
    const MapCanvas& canvas = view->canvas();
    QImage full(canvas.image().size(), QImage::Format_RGB32);
    full.fill(Qt::white);
    MapRenderer renderer(session.doc(), session.view(), session.libraries());
    const QSize window = view->window()->frameGeometry().size();
    renderer.setGeometry({canvas.originX(), canvas.originY(), window.width(), window.height(),
                          session.paintBoxWidth(), session.paintBoxHeight()});
    QPainter painter(&full);
    renderer.mapPaintPaint(painter);
    return full;
}

} // namespace mapedit::testing
