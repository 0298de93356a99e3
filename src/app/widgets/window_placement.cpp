#include "app/widgets/window_placement.h"

#include "app/widgets/user_settings.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QEvent>
#include <QMainWindow>
#include <QScreen>
#include <QStyle>
#include <QSettings>
#include <QWidget>
#include <algorithm>

namespace mapedit {
namespace {

// Keeps the window off the client area's edges and scroll bars.
constexpr int kClientMargin = 4;

} // namespace

void PlaceAtScreenRight(QWidget* window, int fromRight, int top) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    window->move(area.right() - fromRight - window->width(), area.top() + top);
}

namespace {

// The screen offsets were chosen for a top of 90 pixels: that top becomes
// the map view's top.
constexpr int kScreenTop = 90;

class FirstShowPlacer : public QObject {
public:
    FirstShowPlacer(QWidget* window, int fromRight, int top)
        : QObject(window), window_(window), fromRight_(fromRight), top_(top), start_(window->pos()) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show) {
            window_->removeEventFilter(this);
            const QRect client = MainClientArea(window_->parentWidget());
            if (window_->pos() == start_ && client.isValid()) {
                const int width = std::max(window_->frameGeometry().width(), window_->width());
                const int x = std::max(client.left(), client.right() - fromRight_ - width);
                // Before its first showing the window system has not framed the
                // window yet and puts the frame's title bar above the point
                // asked for: that room is left for it.
                const int frameTop = window_->geometry().top() - window_->frameGeometry().top();
                const int title = frameTop > 0 ? 0 : window_->style()->pixelMetric(QStyle::PM_TitleBarHeight);
                const int y = client.top() + kClientMargin + title + std::max(0, top_ - kScreenTop);
                window_->move(x, y);
            }
            deleteLater();
        }
        return false;
    }

private:
    QWidget* window_;
    int fromRight_, top_;
    QPoint start_;
};

} // namespace

void PlaceAtMapRight(QWidget* window, int fromRight, int top) {
    PlaceAtScreenRight(window, fromRight, top);
    new FirstShowPlacer(window, fromRight, top);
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
    const QByteArray stored = UserSettings().value(key).toByteArray();
    return !stored.isEmpty() && window->restoreGeometry(stored);
}

void RememberPlace(const QWidget* window, const QString& key) {
    UserSettings().setValue(key, window->saveGeometry());
}

} // namespace mapedit
