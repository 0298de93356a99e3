#include "app/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace mapedit {

void PlaceAtScreenRight(QWidget* window, int fromRight, int top) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    window->move(area.right() - fromRight - window->width(), area.top() + top);
}

} // namespace mapedit
