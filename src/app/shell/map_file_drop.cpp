/*
 * Opens a map when its file is dropped on the main window. An event filter on the window accepts
 * drags that carry a local .map file. On the drop, it passes that path to the open callback, but
 * only after the drop event has returned.
 */
#include "app/shell/map_file_drop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace mapedit {

MapFileDrop::MapFileDrop(QWidget* window, std::function<bool(const QString&)> open)
    : QObject(window), open_(std::move(open)) {
    // Without this the window receives no drag events for the filter to see.
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

QString MapFileDrop::mapFileOf(const QMimeData* mime) {
    if (!mime || !mime->hasUrls()) return {};
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile() && url.toLocalFile().endsWith(".map", Qt::CaseInsensitive))
            return url.toLocalFile();
    return {};
}

bool MapFileDrop::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // Returning false leaves other drags to the window's own handling, which refuses them by
        // default.
        if (mapFileOf(drag->mimeData()).isEmpty()) return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString file = mapFileOf(drop->mimeData());
        if (file.isEmpty()) return false;
        drop->acceptProposedAction();
        // The save prompt is modal: it must not run inside the drop, which
        // holds the dragging application until it returns.
        QMetaObject::invokeMethod(this, [this, file] { open_(file); }, Qt::QueuedConnection);
        return true;
    }
    default:
        // Every other event passes on unchanged.
        return QObject::eventFilter(watched, event);
    }
}

} // namespace mapedit
