#include "app/widgets/modal_on_top.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace mapedit {

ModalOnTop::ModalOnTop(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

bool ModalOnTop::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (!widget->isWindow()) return false;
    switch (event->type()) {
    case QEvent::Show:
        // Before the window is mapped: the window manager places it in the
        // upper layer from the start. Only the platform window takes the
        // hint; the widget's own flags stay as they are.
        if (widget->isModal())
            if (QWindow* handle = widget->windowHandle()) handle->setFlag(Qt::WindowStaysOnTopHint, true);
        break;
    case QEvent::WindowActivate:
        // A window the dialog blocks came forward (a click on a palette):
        // the dialog goes back on top, once the window manager is done.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != widget && !modal->isAncestorOf(widget))
            QTimer::singleShot(0, modal, [modal] {
                modal->raise();
                modal->activateWindow();
            });
        break;
    default:
        break;
    }
    return false;
}

} // namespace mapedit
