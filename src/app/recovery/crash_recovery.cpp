#include "app/recovery/crash_recovery.h"

#include "app/recovery/recovery_dialog.h"
#include "core/session/editor_session.h"
#include "core/session/recovery_session.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace mapedit {
namespace {

constexpr int kMinimumIntervalSeconds = 5;

QString lockPathOf(const QString& copyPath) {
    const QFileInfo info(copyPath);
    return info.dir().filePath(info.completeBaseName() + ".lock");
}

// True when a running editor holds the copy's lock. A lock left by a dead
// process is stale and is taken (and released) here.
bool ownedByRunningEditor(const QString& copyPath) {
    QLockFile lock(lockPathOf(copyPath));
    if (lock.tryLock(0)) {
        lock.unlock();
        return false;
    }
    return lock.error() == QLockFile::LockFailedError;
}

} // namespace

CrashRecovery::CrashRecovery(EditorSession& session, const QString& folder, QObject* parent)
    : QObject(parent), session_(session), folder_(folder) {
    QDir().mkpath(folder_);
    const QString id = QString("copy-%1-%2")
                           .arg(QCoreApplication::applicationPid())
                           .arg(QDateTime::currentMSecsSinceEpoch());
    ownPath_ = QDir(folder_).filePath(id + kRecoveryExtension);
    lock_ = std::make_unique<QLockFile>(lockPathOf(ownPath_));
    lock_->setStaleLockTime(0); // only a dead owner makes a lock stale
    lock_->tryLock(0);
    timer_ = new QTimer(this);
    timer_->setInterval(IntervalSeconds() * 1000);
    connect(timer_, &QTimer::timeout, this, &CrashRecovery::tick);
    timer_->start();
    session_.documentSavedHook = [this] { dropOwnCopy(); };
    // Leaving the program normally (after the save prompt of closing agreed)
    // leaves nothing to recover.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &CrashRecovery::dropOwnCopy);
}

CrashRecovery::~CrashRecovery() {
    waitForWriter();
    session_.documentSavedHook = nullptr;
}

QString CrashRecovery::DefaultFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath("recovery");
}

int CrashRecovery::IntervalSeconds() {
    bool ok = false;
    const int seconds = QSettings().value("recovery/intervalSeconds", kDefaultIntervalSeconds).toInt(&ok);
    return ok && seconds >= kMinimumIntervalSeconds ? seconds : kDefaultIntervalSeconds;
}

void CrashRecovery::tick() {
    if (!session_.doc().modified) {
        dropOwnCopy();
        return;
    }
    // A copy still being written (a slow disk) is left to finish; the next
    // tick takes a fresh one.
    if (writer_.isRunning()) return;
    startWriting();
}

void CrashRecovery::startWriting() {
    const int64_t now = QDateTime::currentSecsSinceEpoch();
    snapshot_.take(session_.doc().grid, DescribeForRecovery(session_, now));
    const std::string path = ownPath_.toStdString();
    writer_ = QtConcurrent::run([this, path] { return WriteRecoveryCopy(path, snapshot_); });
}

void CrashRecovery::waitForWriter() {
    if (writer_.isValid()) writer_.waitForFinished();
}

void CrashRecovery::dropOwnCopy() {
    waitForWriter();
    QFile::remove(ownPath_);
}

std::vector<RecoveryEntry> CrashRecovery::orphanedCopies() const {
    std::vector<RecoveryEntry> orphans;
    for (RecoveryEntry& e : ListRecoveryCopies(folder_.toStdString())) {
        const QString path = QString::fromStdString(e.path);
        if (QFileInfo(path) == QFileInfo(ownPath_) || ownedByRunningEditor(path)) continue;
        orphans.push_back(std::move(e));
    }
    return orphans;
}

FileResult CrashRecovery::restore(const QString& path) {
    FileResult r = RestoreRecoveryCopy(session_, path.toStdString());
    if (!r) return r;
    // The copy stays on disk as this editor's own until the next tick
    // replaces it, so a crash right after restoring loses nothing.
    waitForWriter();
    QFile::remove(ownPath_);
    QFile::rename(path, ownPath_);
    QFile::remove(lockPathOf(path));
    return r;
}

void CrashRecovery::discard(const std::vector<RecoveryEntry>& entries) {
    for (const RecoveryEntry& e : entries) {
        const QString path = QString::fromStdString(e.path);
        if (QFileInfo(path) == QFileInfo(ownPath_)) continue;
        QFile::remove(path);
        QFile::remove(lockPathOf(path));
    }
}

bool CrashRecovery::offerRestore(QWidget* parent) {
    const std::vector<RecoveryEntry> copies = orphanedCopies();
    if (copies.empty()) return false;
    RecoveryDialog dialog(copies, parent);
    const RecoveryDialog::Choice choice = dialog.ask();
    if (choice == RecoveryDialog::Choice::DiscardAll) {
        discard(copies);
        return false;
    }
    if (choice != RecoveryDialog::Choice::Restore) return false;
    const FileResult r = restore(QString::fromStdString(copies[size_t(dialog.chosenRow())].path));
    if (!r) {
        QMessageBox::warning(parent, RecoveryDialog::kTitle, QString::fromStdString(r.reason));
        return false;
    }
    return true;
}

} // namespace mapedit
