#include "app/window_placement.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>

namespace mapedit {
namespace {

// Keeps the window off the client area's edges and scroll bars.
constexpr int kClientMargin = 4;
// How much of a remembered window's top must lie on a screen to reach it.
constexpr int kReachableHeight = 20;
constexpr int kReachableWidth = 40;

QSettings EditorSettings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, "mapedit", "mapedit");
}

} // namespace

void PlaceAtScreenRight(QWidget* window, int fromRight, int top) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    window->move(area.right() - fromRight - window->width(), area.top() + top);
}

QRect MainClientArea(const QWidget* mainWindow) {
    const auto* main = qobject_cast<const QMainWindow*>(mainWindow);
    if (!main || !main->isVisible() || !main->centralWidget()) return {};
    const QWidget* client = main->centralWidget();
    if (const auto* area = qobject_cast<const QAbstractScrollArea*>(client)) client = area->viewport();
    return QRect(client->mapToGlobal(QPoint(0, 0)), client->size());
}

void PlaceAtClientRight(QWidget* window, const QRect& client) {
    // Before the first showing the frame is not known yet: the window
    // system adds it around the same size.
    const int width = std::max(window->frameGeometry().width(), window->width());
    const int x = std::max(client.left(), client.right() + 1 - kClientMargin - width);
    window->move(x, client.top() + kClientMargin);
}

std::optional<QPoint> RememberedPosition(const QString& key, const QSize& size) {
    const QVariant stored = EditorSettings().value(key);
    if (!stored.isValid()) return std::nullopt;
    const QPoint position = stored.toPoint();
    const QRect titleBar(position, QSize(size.width(), kReachableHeight));
    const int reachableWidth = std::min(size.width(), kReachableWidth);
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect seen = screen->availableGeometry().intersected(titleBar);
        if (seen.height() >= kReachableHeight && seen.width() >= reachableWidth) return position;
    }
    return std::nullopt;
}

void RememberPosition(const QString& key, QPoint position) { EditorSettings().setValue(key, position); }

} // namespace mapedit
