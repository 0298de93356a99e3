// Crash recovery in the window: copies written while the map has unsaved
// changes, removed after saves and when the changes are gone, copies that
// cannot be written said in the status bar, the sweeping at start of what
// dead editors left, and the offer at start of the copies that no running
// editor owns, each held by the editor offering it.

#include "app_fixture.h"

#include "app/palettes/tile_palette.h"
#include "app/recovery/crash_recovery.h"
#include "app/recovery/recovery_dialog.h"
#include "app/shell/startup_actions.h"
#include "app/widgets/user_settings.h"
#include "core/map/recovery_folder.h"

#include <QLockFile>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

using namespace mapedit;
using namespace mapedit::testing;

namespace {

// A copy as an editor that died would have left it (its lock file is stale
// or missing).
QString LeaveCopy(const QString& folder, const QString& name, const std::string& mapFile, int light) {
    MapGrid grid;
    grid.at(5, 6).light = uint8_t(light);
    RecoveryInfo info;
    info.width = 40;
    info.height = 30;
    info.fileName = mapFile;
    info.savedAt = 1700000000 + light;
    RecoverySnapshot snap;
    snap.take(grid, info);
    const QString path = folder + "/" + name + kRecoveryExtension;
    if (!WriteRecoveryCopy(path.toStdString(), snap)) return {};
    return path;
}

// Answers the next modal dialog with `choice` (row 0 selected), after
// running `meanwhile` while it is shown.
void AnswerDialog(RecoveryDialog::Choice choice, std::function<void()> meanwhile = {}) {
    QTimer::singleShot(0, [choice, meanwhile] {
        auto* dialog = qobject_cast<RecoveryDialog*>(QApplication::activeModalWidget());
        if (meanwhile) meanwhile();
        if (dialog) dialog->choose(choice);
    });
}

// The process id of an editor that has died: a forked child that exits at once.
qint64 DeadPid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// The lock file that editor left: what this process's lock holds, with the
// dead process named instead, as the dead editor would have written it.
void LeaveDeadLock(const QString& lockPath, qint64 pid) {
    QTemporaryDir scratch;
    QLockFile mine(scratch.filePath("x.lock"));
    QVERIFY(mine.tryLock(0));
    QFile held(scratch.filePath("x.lock"));
    QVERIFY(held.open(QIODevice::ReadOnly));
    const QByteArray contents = held.readAll();
    QFile dead(lockPath);
    QVERIFY(dead.open(QIODevice::WriteOnly));
    dead.write(QByteArray::number(pid) + contents.mid(contents.indexOf('\n')));
}

QString DeadEditorBase(qint64 pid) { return QString::fromStdString(RecoveryBaseName(pid, 1700000000000)); }

void Touch(const QString& path, qint64 secondsAgo) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(QDateTime::currentSecsSinceEpoch() - secondsAgo), 0}};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0);
}

} // namespace

class TestCrashRecovery : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void copyFollowsUnsavedChanges();
    void copyGoesAfterSaving();
    void offerListsOnlyCopiesOfEditorsThatAreGone();
    void restoreOpensTheCopyUnsavedUnderItsName();
    void discardAllRemovesTheCopies();
    void laterKeepsThem();
    void offerComesBeforeThePalettes();
    void intervalComesFromTheSettings();
    void copiesThatCannotBeWrittenAreSaidOnceAfterEachSuccess();
    void anEditorHoldsTheCopiesItOffers();
    void startSweepsWhatDeadEditorsLeft();
};

void TestCrashRecovery::initTestCase() {
    QCoreApplication::setOrganizationName("mapedit-tests");
    static QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
}

void TestCrashRecovery::copyFollowsUnsavedChanges() {
    AppFixture f;
    f.show();
    QTemporaryDir folder;
    CrashRecovery recovery(f.session(), folder.path());
    QCOMPARE(recovery.timer()->interval(), 60 * 1000);
    recovery.tick();
    recovery.waitForWriter();
    QVERIFY(!QFile::exists(recovery.ownCopyPath())); // nothing unsaved yet

    f.session().doc().grid.at(3, 3).light = 4;
    f.session().doc().modified = true;
    recovery.tick();
    f.session().doc().grid.at(3, 3).light = 9; // painting goes on while it is written
    recovery.waitForWriter();
    QVERIFY(QFile::exists(recovery.ownCopyPath()));
    MapGrid back;
    RecoveryInfo info;
    QVERIFY(LoadRecoveryCopy(recovery.ownCopyPath().toStdString(), info, back));
    QCOMPARE(int(back.at(3, 3).light), 4);
    QCOMPARE(info.width, 200);
    // No leftovers of the temporary file.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).filter("mrec").size(), 1);

    // The changes dropped (as after "No" on moving a segment window): gone.
    f.session().doc().modified = false;
    recovery.tick();
    QVERIFY(!QFile::exists(recovery.ownCopyPath()));
}

void TestCrashRecovery::copyGoesAfterSaving() {
    AppFixture f;
    f.show();
    QTemporaryDir folder;
    CrashRecovery recovery(f.session(), folder.path());
    f.session().doc().modified = true;
    recovery.tick();
    recovery.waitForWriter();
    QVERIFY(QFile::exists(recovery.ownCopyPath()));
    // Save As with a file chosen: the session reports the save.
    f.session().documentSavedHook();
    QVERIFY(!QFile::exists(recovery.ownCopyPath()));
}

void TestCrashRecovery::offerListsOnlyCopiesOfEditorsThatAreGone() {
    AppFixture f;
    QTemporaryDir folder;
    const QString gone = LeaveCopy(folder.path(), "copy-a", "/maps/a.map", 1);
    const QString running = LeaveCopy(folder.path(), "copy-b", "/maps/b.map", 2);
    QLockFile liveLock(folder.path() + "/copy-b.lock"); // held by a running editor
    QVERIFY(liveLock.tryLock(0));
    CrashRecovery recovery(f.session(), folder.path());
    f.session().doc().modified = true;
    recovery.tick();
    recovery.waitForWriter(); // its own copy is never offered
    const std::vector<RecoveryEntry> offered = recovery.orphanedCopies();
    QCOMPARE(int(offered.size()), 1);
    QCOMPARE(QString::fromStdString(offered[0].path), gone);
    QCOMPARE(RecoveryTitle(offered[0]), QString("/maps/a.map"));
    QVERIFY(QFile::exists(running));

    RecoveryDialog dialog(offered);
    QCOMPARE(dialog.table()->rowCount(), 1);
    QCOMPARE(dialog.table()->item(0, 0)->text(), QString("/maps/a.map"));
    QVERIFY(!dialog.table()->item(0, 1)->text().isEmpty());
    QVERIFY(!dialog.table()->item(0, 2)->text().isEmpty());
    QCOMPARE(dialog.chosenRow(), 0);
}

void TestCrashRecovery::restoreOpensTheCopyUnsavedUnderItsName() {
    AppFixture f;
    f.show();
    QTemporaryDir folder;
    const QString mapPath = f.dir.filePath("a.map");
    const QString left = LeaveCopy(folder.path(), "copy-a", mapPath.toStdString(), 7);
    CrashRecovery recovery(f.session(), folder.path());
    AnswerDialog(RecoveryDialog::Choice::Restore);
    QVERIFY(recovery.offerRestore(&f.window()));
    const MapDocument& doc = f.session().doc();
    QVERIFY(doc.modified);
    QCOMPARE(QString::fromStdString(doc.fileName), mapPath);
    QCOMPARE(int(doc.grid.at(5, 6).light), 7);
    QCOMPARE(doc.width, 40);
    QVERIFY(!QFile::exists(mapPath)); // nothing is written until the user saves
    // The restored copy is now this editor's own: not offered again, and
    // still there should this run die too.
    QVERIFY(!QFile::exists(left));
    QVERIFY(QFile::exists(recovery.ownCopyPath()));
    QVERIFY(recovery.orphanedCopies().empty());
}

void TestCrashRecovery::discardAllRemovesTheCopies() {
    AppFixture f;
    QTemporaryDir folder;
    const QString a = LeaveCopy(folder.path(), "copy-a", "/m/a.map", 1);
    const QString b = LeaveCopy(folder.path(), "copy-b", "", 2);
    QFile damaged(folder.path() + "/copy-c.mrec");
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("junk");
    damaged.close();
    CrashRecovery recovery(f.session(), folder.path());
    QCOMPARE(int(recovery.orphanedCopies().size()), 3);
    AnswerDialog(RecoveryDialog::Choice::DiscardAll);
    QVERIFY(!recovery.offerRestore(&f.window()));
    QVERIFY(recovery.orphanedCopies().empty());
    QVERIFY(!f.session().doc().modified);
}

void TestCrashRecovery::laterKeepsThem() {
    AppFixture f;
    QTemporaryDir folder;
    LeaveCopy(folder.path(), "copy-a", "/m/a.map", 1);
    CrashRecovery recovery(f.session(), folder.path());
    AnswerDialog(RecoveryDialog::Choice::Later);
    QVERIFY(!recovery.offerRestore(&f.window()));
    QCOMPARE(int(recovery.orphanedCopies().size()), 1);
    QVERIFY(!f.session().doc().modified);
}

// Palettes stay above every other window: were they shown first, they could
// cover the offer's buttons. They come back once it is answered.
void TestCrashRecovery::offerComesBeforeThePalettes() {
    QTemporaryDir dir;
    const QString settingsFile = dir.filePath("editor.ini");
    {
        QSettings remembered(settingsFile, QSettings::IniFormat);
        remembered.setValue("palettes/tile/visible", true);
    }
    EditorApp app(EditorApp::Options{dir.path().toStdString(), false, settingsFile.toStdString()});
    app.mainWindow().show();
    QVERIFY(QTest::qWaitForWindowExposed(&app.mainWindow()));
    QTemporaryDir folder;
    LeaveCopy(folder.path(), "copy-a", "/m/a.map", 1);
    CrashRecovery recovery(app.session(), folder.path());
    bool offered = false, paletteShownDuringOffer = true;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<RecoveryDialog*>(QApplication::activeModalWidget());
        offered = dialog != nullptr;
        paletteShownDuringOffer = app.windows().tilePalette->isVisible();
        if (dialog) dialog->choose(RecoveryDialog::Choice::Later);
    });
    RunStartupActions(app, &recovery, QString());
    QVERIFY(offered);
    QVERIFY(!paletteShownDuringOffer);
    QVERIFY(app.windows().tilePalette->isVisible());
}

// The file every other setting is kept in, not one of its own.
void TestCrashRecovery::intervalComesFromTheSettings() {
    QSettings settings = UserSettings();
    const std::pair<QVariant, int> cases[] = {{QVariant(), 60}, {10, 10}, {1, 60}, {"soon", 60}};
    for (const auto& [value, seconds] : cases) {
        if (value.isValid())
            settings.setValue("recovery/intervalSeconds", value);
        else
            settings.remove("recovery/intervalSeconds");
        settings.sync();
        QCOMPARE(CrashRecovery::IntervalSeconds(), seconds);
    }
    settings.remove("recovery/intervalSeconds");
}

void TestCrashRecovery::copiesThatCannotBeWrittenAreSaidOnceAfterEachSuccess() {
    AppFixture f;
    f.show();
    QTemporaryDir folder;
    CrashRecovery recovery(f.session(), folder.path());
    QStatusBar* bar = f.window().statusBar();
    recovery.showProblemsIn(bar);
    QSignalSpy said(&recovery, &CrashRecovery::copyNotWritten);
    const QString own = recovery.ownCopyPath();
    QVERIFY(QDir().mkdir(own)); // where the copy goes: it cannot be written
    f.session().doc().modified = true;

    // The timer's way: the result comes back to the window on its own.
    recovery.tick();
    QTRY_COMPARE(said.size(), 1);
    const QString text = said[0][0].toString();
    QVERIFY(text.startsWith(kRecoveryNotWrittenText));
    QVERIFY2(text.contains(own) && text.contains("not a regular file"), qPrintable(text));
    QCOMPARE(bar->currentMessage(), text);
    bar->clearMessage();

    // Each step's setup, and whether the user hears of its write.
    struct Step {
        const char* name;
        std::function<void()> before;
        bool said;
    };
    const Step steps[] = {
        {"failing again", [] {}, false},
        {"written", [&] { QVERIFY(QDir().rmdir(own)); }, false},
        {"failing after a success", [&] {
             QFile::remove(own);
             QVERIFY(QDir().mkdir(own));
         }, true},
        {"still failing", [] {}, false},
        {"failing after a save",
         [&] {
             f.session().documentSavedHook();
             f.session().doc().modified = true;
         },
         true},
    };
    qsizetype expected = 1;
    for (const Step& step : steps) {
        step.before();
        recovery.tick();
        recovery.waitForWriter();
        QApplication::processEvents(); // a late signal would count too
        expected += step.said ? 1 : 0;
        QVERIFY2(said.size() == expected, step.name);
        QCOMPARE(bar->currentMessage(), step.said ? said.last()[0].toString() : QString());
        bar->clearMessage();
    }
}

// Two editors starting after a crash: the copy one of them offers is neither
// offered, restored nor discarded by the other until that offer ends.
void TestCrashRecovery::anEditorHoldsTheCopiesItOffers() {
    AppFixture firstApp, secondApp;
    QTemporaryDir folder;
    const qint64 dead = DeadPid();
    const QString copy = LeaveCopy(folder.path(), DeadEditorBase(dead), "/m/a.map", 3);
    LeaveDeadLock(folder.path() + "/" + DeadEditorBase(dead) + ".lock", dead);
    CrashRecovery first(firstApp.session(), folder.path());
    CrashRecovery second(secondApp.session(), folder.path());

    // While the first one's dialog is shown.
    int seenBySecond = -1;
    AnswerDialog(RecoveryDialog::Choice::Later, [&] { seenBySecond = int(second.orphanedCopies().size()); });
    QVERIFY(!first.offerRestore(&firstApp.window()));
    QCOMPARE(seenBySecond, 0);
    // The offer ended: the copy is free again, and now the second one holds it.
    const std::vector<RecoveryEntry> offered = second.orphanedCopies();
    QCOMPARE(int(offered.size()), 1);
    QVERIFY(first.orphanedCopies().empty());
    first.discard(offered);
    QVERIFY(QFile::exists(copy));
    const FileResult refused = first.restore(copy);
    QVERIFY(!refused);
    QVERIFY(refused.reason.find(copy.toStdString()) != std::string::npos);
    QVERIFY(!firstApp.session().doc().modified);

    QVERIFY(second.restore(copy));
    QCOMPARE(int(secondApp.session().doc().grid.at(5, 6).light), 3);
    second.releaseClaims();
    QVERIFY(first.orphanedCopies().empty()); // it is the second one's own copy now
    QVERIFY(QFile::exists(second.ownCopyPath()));
}

// Lock files of dead editors go (also of those that died before their first
// copy), their copies stay to be offered; the temporary files of killed
// writes go, only the old ones while another editor may be writing. Nothing
// else is touched.
void TestCrashRecovery::startSweepsWhatDeadEditorsLeft() {
    AppFixture f;
    QTemporaryDir folder;
    const QDir dir(folder.path());
    const qint64 dead = DeadPid();
    const QString deadLock = dir.filePath(DeadEditorBase(dead) + ".lock");
    LeaveDeadLock(deadLock, dead);
    const QString deadCopy = LeaveCopy(folder.path(), DeadEditorBase(dead + 1), "/m/b.map", 2);
    LeaveDeadLock(dir.filePath(DeadEditorBase(dead + 1) + ".lock"), dead);
    // A running editor before its first copy.
    QLockFile running(dir.filePath(QString::fromStdString(
                                       RecoveryBaseName(QCoreApplication::applicationPid(), 5)) +
                                   ".lock"));
    QVERIFY(running.tryLock(0));
    const QString freshTemp = dir.filePath(".~0000000a.tmp"), oldTemp = dir.filePath(".~0000000b.tmp");
    Touch(freshTemp, 0);
    Touch(oldTemp, 2 * CrashRecovery::kStaleTempSeconds);
    const QStringList notOurs = {"copy-x.lock", "notes.lock", ".~0000000B.tmp", "old.tmp"};
    for (const QString& name : notOurs) LeaveDeadLock(dir.filePath(name), dead);

    {
        CrashRecovery recovery(f.session(), folder.path());
        QVERIFY(!QFile::exists(deadLock));
        QVERIFY(QFile::exists(deadCopy));
        QVERIFY(QFile::exists(running.fileName()));
        QVERIFY(QFile::exists(freshTemp)); // perhaps the running editor's write
        QVERIFY(!QFile::exists(oldTemp));
        QCOMPARE(int(recovery.orphanedCopies().size()), 1);
    }
    running.unlock();
    // No other editor runs: every temporary file of ours is left over.
    CrashRecovery recovery(f.session(), folder.path());
    QVERIFY(!QFile::exists(freshTemp));
    for (const QString& name : notOurs) QVERIFY2(QFile::exists(dir.filePath(name)), qPrintable(name));
    QVERIFY(QFile::exists(deadCopy));
}

QTEST_MAIN(TestCrashRecovery)
#include "tst_crash_recovery.moc"
