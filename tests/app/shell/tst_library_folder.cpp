// The folder the libraries are read from: the command line's, else the
// remembered one while it exists, else none; and the hint after the
// warnings, only when none was chosen and the folder holds no library.

#include "app/shell/library_folder.h"

#include "app_fixture.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace mapedit;

class TestLibraryFolder : public QObject {
    Q_OBJECT
private slots:
    void chosenFolder_data();
    void chosenFolder();
    void hintOnlyWithoutAnyLibrary();
    void firstStartOffersTheFolderFirst();
    void chosenFolderAppliesAtOnce();
};

namespace {

// Clicks the button with this text of the message box that opens next.
void ClickInNextBox(const QString& text, bool* seen) {
    QTimer::singleShot(0, [text, seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (QAbstractButton* b : box->buttons())
            if (b->text() == text) {
                *seen = true;
                b->click();
            }
    });
}

} // namespace

// Nothing chosen and nothing found: the start asks for the folder before it
// reads a library; the chosen folder is remembered.
void TestLibraryFolder::firstStartOffersTheFolderFirst() {
    QTemporaryDir home, libs, config;
    QFile(libs.filePath("Tiles.orb")).open(QIODevice::WriteOnly);
    QVERIFY(NeedsLibraryFolderOffer(QString(), home.path()));
    QVERIFY2(!NeedsLibraryFolderOffer(libs.path(), home.path()), "chosen");
    QVERIFY2(!NeedsLibraryFolderOffer(QString(), libs.path()), "found");

    QSettings settings(config.filePath("mapedit.ini"), QSettings::IniFormat);
    bool seen = false;
    QString askedFrom;
    ClickInNextBox("Choose Folder…", &seen);
    const QString chosen = OfferLibraryFolder(nullptr, &settings, home.path(), [&](QWidget*, const QString& from) {
        askedFrom = from;
        return libs.path();
    });
    QVERIFY(seen);
    QCOMPARE(askedFrom, home.path());
    QCOMPARE(chosen, libs.path());
    QCOMPARE(settings.value(kLibraryFolderKey).toString(), libs.path());

    settings.remove(kLibraryFolderKey);
    seen = false;
    ClickInNextBox("Go On Without", &seen);
    QCOMPARE(OfferLibraryFolder(nullptr, &settings, home.path(), [&](QWidget*, const QString&) { return libs.path(); }),
             QString());
    QVERIFY(seen);
    QVERIFY(!settings.contains(kLibraryFolderKey));
}

// Library Folder… applies at once: after the save question a new editor
// starts on the folder with the open map, and this one closes.
void TestLibraryFolder::chosenFolderAppliesAtOnce() {
    mapedit::testing::AppFixture f;
    f.show();
    QStringList started;
    f.window().setRestarter([&](const QString&, const QStringList& arguments) {
        started = arguments;
        return true;
    });
    f.session().doc().fileName = "/maps/town.map";
    f.session().doc().modified = true;
    bool seen = false;
    ClickInNextBox(QApplication::translate("QPlatformTheme", "Cancel"), &seen);
    f.window().applyLibraryFolder("/libs");
    QVERIFY(seen);
    QVERIFY2(started.isEmpty(), "Cancel keeps this editor");
    QVERIFY(f.window().isVisible());

    f.session().doc().modified = false;
    f.window().applyLibraryFolder("/libs");
    QCOMPARE(started, (QStringList{"--libraries", "/libs", "/maps/town.map"}));
    QVERIFY(!f.window().isVisible());
}

void TestLibraryFolder::chosenFolder_data() {
    QTest::addColumn<QString>("commandLine"); // "dir": an existing folder
    QTest::addColumn<QString>("remembered");  // "dir", "gone" or ""
    QTest::addColumn<QString>("expected");    // "dir", "other" or ""
    QTest::newRow("nothing") << "" << "" << "";
    QTest::newRow("remembered") << "" << "dir" << "dir";
    QTest::newRow("remembered, since removed") << "" << "gone" << "";
    QTest::newRow("command line") << "other" << "" << "other";
    QTest::newRow("command line before remembered") << "other" << "dir" << "other";
}

void TestLibraryFolder::chosenFolder() {
    QFETCH(QString, commandLine);
    QFETCH(QString, remembered);
    QFETCH(QString, expected);
    QTemporaryDir dir, other, config;
    QSettings settings(config.filePath("mapedit.conf"), QSettings::IniFormat);
    const QString gone = dir.filePath("gone");
    auto path = [&](const QString& key) {
        return key == "dir" ? dir.path() : key == "other" ? other.path() : key == "gone" ? gone : QString();
    };
    if (!remembered.isEmpty()) settings.setValue(kLibraryFolderKey, path(remembered));
    QCOMPARE(ChosenLibraryFolder(path(commandLine), &settings), path(expected));
    QCOMPARE(ChosenLibraryFolder(path(commandLine), nullptr), path(commandLine));
}

void TestLibraryFolder::hintOnlyWithoutAnyLibrary() {
    QTemporaryDir home;
    QFile(home.filePath("notes.txt")).open(QIODevice::WriteOnly);
    const QString hint = MissingLibrariesHint(home.path(), false);
    // It names the folder, the files looked for and both ways to choose one.
    for (const QString& part : {QDir::toNativeSeparators(home.path()), QString("Tiles.orb"),
                                QString("SmTiles.Orb"), QString("Objects8.orb"), QString("objects9.orb"),
                                QString("Options > Library Folder…"), QString("--libraries DIR")})
        QVERIFY2(hint.contains(part), qPrintable(part + " missing in: " + hint));
    QCOMPARE(MissingLibrariesHint(home.path(), true), QString()); // chosen: the warnings say enough
    QFile(home.filePath("Objects3.orb")).open(QIODevice::WriteOnly); // one library is a working folder
    QCOMPARE(MissingLibrariesHint(home.path(), false), QString());
}

QTEST_MAIN(TestLibraryFolder)
#include "tst_library_folder.moc"
