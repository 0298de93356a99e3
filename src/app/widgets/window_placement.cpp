#include "app/widgets/window_placement.h"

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

// Qt's saved geometry holds the frame's place as well, so the window comes
// back exactly where it stood, whatever frame the window system adds.
bool RestorePlace(QWidget* window, const QString& key) {
    const QByteArray stored = EditorSettings().value(key).toByteArray();
    return !stored.isEmpty() && window->restoreGeometry(stored);
}

void RememberPlace(const QWidget* window, const QString& key) {
    EditorSettings().setValue(key, window->saveGeometry());
}

} // namespace mapedit
