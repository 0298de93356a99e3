#include "app/recovery/crash_recovery.h"

#include "app/widgets/user_settings.h"

#include "app/recovery/recovery_dialog.h"
#include "core/map/recovery_folder.h"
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
#include <QStatusBar>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace mapedit {
namespace {

constexpr int kMinimumIntervalSeconds = 5;
constexpr char kCopyHeldText[] = "Another editor is offering or restoring this copy: ";

QString lockPathOf(const QString& copyPath) {
    const QFileInfo info(copyPath);
    return info.dir().filePath(info.completeBaseName() + kRecoveryLockExtension);
}

// One spelling per file, whichever way a caller wrote the path.
QString keyOf(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

} // namespace

CrashRecovery::CrashRecovery(EditorSession& session, const QString& folder, QObject* parent)
    : QObject(parent), session_(session), folder_(folder) {
    QDir().mkpath(folder_);
    const std::string base =
        RecoveryBaseName(QCoreApplication::applicationPid(), QDateTime::currentMSecsSinceEpoch());
    ownPath_ = QDir(folder_).filePath(QString::fromStdString(base) + kRecoveryExtension);
    lock_ = std::make_unique<QLockFile>(lockPathOf(ownPath_));
    lock_->setStaleLockTime(0); // only a dead owner makes a lock stale
    lock_->tryLock(0);
    sweepFolder();
    timer_ = new QTimer(this);
    timer_->setInterval(IntervalSeconds() * 1000);
    connect(timer_, &QTimer::timeout, this, &CrashRecovery::tick);
    timer_->start();
    connect(&watcher_, &QFutureWatcher<FileResult>::finished, this, &CrashRecovery::collectWrite);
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
    const int seconds = UserSettings().value("recovery/intervalSeconds", kDefaultIntervalSeconds).toInt(&ok);
    return ok && seconds >= kMinimumIntervalSeconds ? seconds : kDefaultIntervalSeconds;
}

// The lock files of editors that died (also those that died before their
// first copy) go; a copy stays, to be offered. The temporary files of
// interrupted writes go too: all of them when no other editor runs, else
// only those too old to be a write in progress.
void CrashRecovery::sweepFolder() {
    const QDir dir(folder_);
    const QString ownLock = QFileInfo(lockPathOf(ownPath_)).fileName();
    bool othersRunning = false;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (name == ownLock || !IsEditorLockName(name.toStdString())) continue;
        QLockFile lock(dir.filePath(name));
        lock.setStaleLockTime(0);
        if (lock.tryLock(0))
            lock.unlock(); // removes it
        else
            othersRunning = true; // a running editor's, or one we may not judge
    }
    SweepStaleTempFiles(folder_.toStdString(), QDateTime::currentSecsSinceEpoch(),
                        othersRunning ? kStaleTempSeconds : 0);
}

void CrashRecovery::showProblemsIn(QStatusBar* bar) { statusBar_ = bar; }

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
    collectWrite(); // the last write's result, if its signal has not come yet
    const int64_t now = QDateTime::currentSecsSinceEpoch();
    snapshot_.take(session_.doc().grid, DescribeForRecovery(session_, now));
    const std::string path = ownPath_.toStdString();
    writer_ = QtConcurrent::run([this, path] { return WriteRecoveryCopy(path, snapshot_); });
    writePending_ = true;
    watcher_.setFuture(writer_);
}

void CrashRecovery::collectWrite() {
    if (!writePending_ || !writer_.isFinished()) return;
    writePending_ = false;
    const std::optional<std::string> text = notice_.written(writer_.result());
    if (!text) return;
    const QString shown = QString::fromStdString(*text);
    if (statusBar_) statusBar_->showMessage(shown, kProblemMessageMs);
    emit copyNotWritten(shown);
}

void CrashRecovery::waitForWriter() {
    if (!writer_.isValid()) return;
    writer_.waitForFinished();
    collectWrite();
}

void CrashRecovery::dropOwnCopy() {
    waitForWriter();
    QFile::remove(ownPath_);
    notice_.nothingUnsaved();
}

bool CrashRecovery::isOwn(const QString& copyPath) const { return keyOf(copyPath) == keyOf(ownPath_); }

// The copy's lock, taken when it is free: no lock file, or one whose editor
// is dead (a live editor's lock is never stale, however old).
bool CrashRecovery::claim(const QString& copyPath) {
    const QString key = keyOf(copyPath);
    if (claims_.count(key)) return true;
    auto lock = std::make_unique<QLockFile>(lockPathOf(key));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return false;
    claims_[key] = std::move(lock);
    return true;
}

std::vector<RecoveryEntry> CrashRecovery::orphanedCopies() {
    std::vector<RecoveryEntry> orphans;
    for (RecoveryEntry& e : ListRecoveryCopies(folder_.toStdString())) {
        const QString path = QString::fromStdString(e.path);
        if (isOwn(path) || !claim(path)) continue;
        // Restored by another editor between the listing and the claim.
        if (!QFileInfo::exists(path)) {
            claims_.erase(keyOf(path));
            continue;
        }
        orphans.push_back(std::move(e));
    }
    return orphans;
}

FileResult CrashRecovery::restore(const QString& path) {
    if (!claim(path)) return FileResult::failure(kCopyHeldText + path.toStdString());
    FileResult r = RestoreRecoveryCopy(session_, path.toStdString());
    if (!r) return r;
    // The copy stays on disk as this editor's own until the next tick
    // replaces it, so a crash right after restoring loses nothing.
    waitForWriter();
    QFile::remove(ownPath_);
    QFile::rename(path, ownPath_);
    claims_.erase(keyOf(path)); // its lock goes with it
    return r;
}

void CrashRecovery::discard(const std::vector<RecoveryEntry>& entries) {
    for (const RecoveryEntry& e : entries) {
        const QString path = QString::fromStdString(e.path);
        if (isOwn(path) || !claim(path)) continue;
        QFile::remove(path);
        claims_.erase(keyOf(path));
    }
}

bool CrashRecovery::offerRestore(QWidget* parent) {
    const std::vector<RecoveryEntry> copies = orphanedCopies();
    // Whatever the answer, the copies left are free again when the offer ends.
    struct Release {
        CrashRecovery* recovery;
        ~Release() { recovery->releaseClaims(); }
    } release{this};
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
        QMessageBox::warning(parent, RecoveryDialog::tr(RecoveryDialog::kTitle), QString::fromStdString(r.reason));
        return false;
    }
    return true;
}

} // namespace mapedit
