#pragma once
// Crash recovery in the window: while the map (or segment window) has unsaved
// changes, a recovery copy is written every minute (setting
// "recovery/intervalSeconds") into the per-user data folder. The snapshot is
// one block copy on the window thread; the file is written on a worker
// thread. The copy goes away after a save, once the changes are dropped and
// on a clean exit. A copy that cannot be written is reported in the status
// bar. At start, the folder is swept of what dead editors left (their lock
// files, the temporary files of writes they did not finish), and copies that
// no running editor owns are offered for restoring; an editor holds the lock
// of each copy it offers, so two editors starting together never offer the
// same copy.

#include "core/map/recovery_copy.h"
#include "core/session/recovery_notice.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>

class QStatusBar;
class QTimer;
class QWidget;

namespace mapedit {

class EditorSession;

class CrashRecovery : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultIntervalSeconds = 60;
    // A temporary file untouched this long is no write in progress, even
    // while other editors run.
    static constexpr int kStaleTempSeconds = 3600;
    // How long the status bar says that a copy was not written.
    static constexpr int kProblemMessageMs = 20000;

    // Copies live in `folder` (created when needed, and swept of what dead
    // editors left); the session's saves are reported to this object through
    // the session's save hook.
    CrashRecovery(EditorSession& session, const QString& folder, QObject* parent = nullptr);
    ~CrashRecovery() override;

    // <per-user data folder>/recovery.
    static QString DefaultFolder();
    // The interval setting, at least 5 seconds.
    static int IntervalSeconds();

    // Where a copy that could not be written is reported (besides the signal).
    void showProblemsIn(QStatusBar* bar);

    // Copies left behind by editors that are no longer running and that no
    // other editor is offering. Each one listed is claimed (its lock held)
    // until releaseClaims(), so that no other editor offers, restores or
    // discards it meanwhile.
    std::vector<RecoveryEntry> orphanedCopies();
    void releaseClaims() { claims_.clear(); }
    // Lists orphaned copies and lets the user restore one or discard them;
    // true when a copy was restored. The claims end with the offer.
    bool offerRestore(QWidget* parent);
    // Restores one copy into the session; it becomes this editor's own copy.
    // Refused when another editor holds the copy.
    FileResult restore(const QString& path);
    // Deletes copies this editor holds or can claim (never its own, which it
    // manages itself, nor one another editor holds).
    void discard(const std::vector<RecoveryEntry>& entries);

    // One tick of the timer: writes a copy when the map has unsaved changes,
    // removes it when it has none.
    void tick();
    // Waits for a copy being written (and reports it if it failed).
    void waitForWriter();
    // Removes this editor's copy (after a save, or on a clean exit).
    void dropOwnCopy();

    QString ownCopyPath() const { return ownPath_; }
    QTimer* timer() const { return timer_; }

signals:
    // A copy could not be written: said once while the failures go on, and
    // again at a failure after a copy was written or the changes were saved.
    void copyNotWritten(const QString& text);

private:
    void startWriting();
    void collectWrite();
    void sweepFolder();
    bool claim(const QString& copyPath);
    bool isOwn(const QString& copyPath) const;

    EditorSession& session_;
    QString folder_;
    QString ownPath_;
    std::unique_ptr<QLockFile> lock_;
    QTimer* timer_ = nullptr;
    RecoverySnapshot snapshot_;
    QFuture<FileResult> writer_;
    QFutureWatcher<FileResult> watcher_;
    bool writePending_ = false; // a write whose result is not yet looked at
    RecoveryNotice notice_;
    QPointer<QStatusBar> statusBar_;
    // The locks of the copies this editor is offering or restoring, by path.
    std::map<QString, std::unique_ptr<QLockFile>> claims_;
};

} // namespace mapedit
