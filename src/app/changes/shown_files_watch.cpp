/*
 * Two timers drive checkNow: poll_ every second, and the single-shot soon_, started by each file
 * or folder notice from the watcher. checkNow puts itself off while a modal dialog is open or a
 * mouse button is down, hides a bar whose question is no longer open, acts on what
 * ShownFiles::check reports, and then calls follow, since the shown files may differ after a
 * reload. The bar's buttons go to reload and keepMine, which act on the session's ShownFiles and
 * hide the bar.
 */
#include "app/changes/shown_files_watch.h"

#include "app/changes/changed_on_disk_bar.h"
#include "core/session/editor_session.h"

#include <QApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QStatusBar>
#include <QTimer>

namespace mapedit {
namespace {

constexpr int kPollMs = 1000;
// Writers replace a file in a few steps; one look after the last notice.
constexpr int kSettleMs = 150;
constexpr int kMessageMs = 10000;

} // namespace

ShownFilesWatch::ShownFilesWatch(EditorSession& session, QWidget* view, QStatusBar* statusBar, QObject* parent)
    : QObject(parent), session_(session), statusBar_(statusBar), bar_(new ChangedOnDiskBar(view)),
      watcher_(new QFileSystemWatcher(this)), poll_(new QTimer(this)), soon_(new QTimer(this)) {
    // A replaced file is a new file: its folder's notice is what comes.
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &ShownFilesWatch::lookSoon);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &ShownFilesWatch::lookSoon);
    // Starting a running single-shot timer restarts it, so a burst of notices gives one look 150
    // ms after the last.
    soon_->setSingleShot(true);
    soon_->setInterval(kSettleMs);
    connect(soon_, &QTimer::timeout, this, &ShownFilesWatch::checkNow);
    poll_->setInterval(kPollMs);
    connect(poll_, &QTimer::timeout, this, &ShownFilesWatch::checkNow);
    poll_->start();
    connect(bar_, &ChangedOnDiskBar::reloadClicked, this, &ShownFilesWatch::reload);
    connect(bar_, &ChangedOnDiskBar::keepClicked, this, &ShownFilesWatch::keepMine);
    // Watching starts with the files shown at construction.
    follow();
}

QStringList ShownFilesWatch::watched() const { return followed_; }

// The watcher follows the files the map shows now and their folders.
void ShownFilesWatch::follow() {
    // Each file is followed by its folder, once per folder: a.map and b.map in one folder give
    // a.map, the folder, b.map.
    QStringList paths;
    for (const std::string& path : session_.shownFiles().paths()) {
        const QString file = QString::fromStdString(path);
        paths << file;
        const QString folder = QFileInfo(file).absolutePath();
        if (!paths.contains(folder)) paths << folder;
    }
    // A missing path stays in followed_ but is not given to the watcher, so the counts differ and
    // each call rebuilds the watch until the file appears.
    if (paths == followed_ && watcher_->files().size() + watcher_->directories().size() == paths.size()) return;
    if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
    if (!watcher_->directories().isEmpty()) watcher_->removePaths(watcher_->directories());
    QStringList there;
    for (const QString& p : paths)
        if (QFileInfo::exists(p)) there << p;
    if (!there.isEmpty()) watcher_->addPaths(there);
    followed_ = paths;
}

void ShownFilesWatch::lookSoon() { soon_->start(); }

void ShownFilesWatch::checkNow() {
    if (QApplication::activeModalWidget() || QApplication::mouseButtons() != Qt::NoButton) {
        // The look is retried 150 ms later, again and again, until the dialog closes and the
        // buttons are up.
        lookSoon();
        return;
    }
    ShownFiles& shown = session_.shownFiles();
    // Saved or loaded since the bar was shown: nothing is left to choose.
    if (bar_->isVisible() && (!shown.pending() || !session_.doc().modified)) {
        shown.keepMine();
        bar_->hide();
    }
    switch (shown.check()) {
    case ShownFiles::Change::None:
    case ShownFiles::Change::Failed: break; // a failed read has shown its reason
    case ShownFiles::Change::Reloaded:
        bar_->hide();
        say(tr("Read again after a change on disk: %1").arg(names(shown.changedFiles())));
        emit reloaded();
        break;
    case ShownFiles::Change::Told: {
        const QString changed = names(shown.changedFiles());
        say(tr("Changed on disk: %1. Your changes are kept until you choose.").arg(changed));
        bar_->tell(tr("%1 changed on disk. Reload it, or keep your changes?").arg(changed));
        break;
    }
    }
    follow();
}

void ShownFilesWatch::reload() {
    if (session_.shownFiles().reload()) {
        say(tr("Read again: %1").arg(names(session_.shownFiles().paths())));
        emit reloaded();
    }
    bar_->hide();
}

void ShownFilesWatch::keepMine() {
    session_.shownFiles().keepMine();
    bar_->hide();
}

QString ShownFilesWatch::names(const std::vector<std::string>& paths) const {
    QStringList list;
    for (const std::string& p : paths) list << QFileInfo(QString::fromStdString(p)).fileName();
    // A whole window read again is named by its count, not nine names.
    if (list.size() > 3) return tr("%n files", nullptr, int(list.size()));
    return list.join(", ");
}

void ShownFilesWatch::say(const QString& text) {
    // With no status bar the message is dropped.
    if (statusBar_) statusBar_->showMessage(text, kMessageMs);
}

} // namespace mapedit
