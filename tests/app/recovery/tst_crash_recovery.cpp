// Crash recovery in the window: copies written while the map has unsaved
// changes, removed after saves and when the changes are gone, and the offer
// at start of the copies that no running editor owns.

#include "app_fixture.h"

#include "app/palettes/tile_palette.h"
#include "app/recovery/crash_recovery.h"
#include "app/recovery/recovery_dialog.h"
#include "app/shell/startup_actions.h"

#include <QLockFile>
#include <QSettings>
#include <QTableWidget>
#include <QTimer>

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

// Answers the next modal dialog with `choice` (row 0 selected).
void AnswerDialog(RecoveryDialog::Choice choice) {
    QTimer::singleShot(0, [choice] {
        auto* dialog = qobject_cast<RecoveryDialog*>(QApplication::activeModalWidget());
        if (dialog) dialog->choose(choice);
    });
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

void TestCrashRecovery::intervalComesFromTheSettings() {
    QSettings settings;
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

QTEST_MAIN(TestCrashRecovery)
#include "tst_crash_recovery.moc"
