#pragma once
// Crash recovery in the window: while the map (or segment window) has unsaved
// changes, a recovery copy is written every minute (setting
// "recovery/intervalSeconds") into the per-user data folder. The snapshot is
// one block copy on the window thread; the file is written on a worker
// thread. The copy goes away after a save, once the changes are dropped and
// on a clean exit. At start, copies that no running editor owns are offered
// for restoring.

#include "core/map/recovery_copy.h"

#include <QFuture>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QTimer;
class QWidget;

namespace mapedit {

class EditorSession;

class CrashRecovery : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultIntervalSeconds = 60;

    // Copies live in `folder` (created when needed); the session's saves are
    // reported to this object through the session's save hook.
    CrashRecovery(EditorSession& session, const QString& folder, QObject* parent = nullptr);
    ~CrashRecovery() override;

    // <per-user data folder>/recovery.
    static QString DefaultFolder();
    // The interval setting, at least 5 seconds.
    static int IntervalSeconds();

    // Copies left behind by editors that are no longer running.
    std::vector<RecoveryEntry> orphanedCopies() const;
    // Lists orphaned copies and lets the user restore one or discard them;
    // true when a copy was restored.
    bool offerRestore(QWidget* parent);
    // Restores one copy into the session; it becomes this editor's own copy.
    FileResult restore(const QString& path);
    // Deletes copies (not this editor's own, which it manages itself).
    void discard(const std::vector<RecoveryEntry>& entries);

    // One tick of the timer: writes a copy when the map has unsaved changes,
    // removes it when it has none.
    void tick();
    // Waits for a copy being written.
    void waitForWriter();
    // Removes this editor's copy (after a save, or on a clean exit).
    void dropOwnCopy();

    QString ownCopyPath() const { return ownPath_; }
    QTimer* timer() const { return timer_; }

private:
    void startWriting();

    EditorSession& session_;
    QString folder_;
    QString ownPath_;
    std::unique_ptr<QLockFile> lock_;
    QTimer* timer_ = nullptr;
    RecoverySnapshot snapshot_;
    QFuture<FileResult> writer_;
};

} // namespace mapedit
