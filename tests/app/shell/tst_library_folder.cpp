// The folder the libraries are read from: the command line's, else the
// remembered one while it exists, else none; and the hint after the
// warnings, only when none was chosen and the folder holds no library.

#include "app/shell/library_folder.h"

#include <QDir>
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
};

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
