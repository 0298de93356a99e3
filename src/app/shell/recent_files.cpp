#include "app/shell/recent_files.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

namespace mapedit {
namespace {

constexpr char kKey[] = "recentFiles";

// One spelling per file, so that a file opened twice is listed once.
QString normalised(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

} // namespace

RecentFiles::RecentFiles(QMenu* menu, std::function<bool(const QString&)> open, QObject* parent)
    : QObject(parent), menu_(menu), open_(std::move(open)) {
    // Opening rebuilds this menu, so it runs after the menu has finished
    // with the chosen action.
    connect(menu_, &QMenu::triggered, this, [this](QAction* action) {
        const QString file = action->data().toString();
        QMetaObject::invokeMethod(
            this, [this, file] { if (open_(file)) add(file); }, Qt::QueuedConnection);
    });
    rebuildMenu();
}

void RecentFiles::setSettings(QSettings* settings) {
    settings_ = settings;
    if (!settings_) return;
    files_ = settings_->value(kKey).toStringList().mid(0, kMaxFiles);
    rebuildMenu();
}

void RecentFiles::add(const QString& path) {
    if (path.isEmpty()) return;
    const QString file = normalised(path);
    files_.removeAll(file);
    files_.prepend(file);
    while (files_.size() > kMaxFiles) files_.removeLast();
    store();
    rebuildMenu();
}

void RecentFiles::store() {
    if (settings_) settings_->setValue(kKey, files_);
}

void RecentFiles::rebuildMenu() {
    menu_->clear();
    menu_->setEnabled(!files_.isEmpty());
    for (int i = 0; i < files_.size(); ++i) {
        QAction* action = menu_->addAction(QString("&%1 %2").arg(i + 1).arg(files_[i]));
        action->setData(files_[i]);
    }
}

} // namespace mapedit
