/*
 * Decides and remembers the folder the image libraries are read from. ChosenLibraryFolder takes
 * the command-line folder or a remembered one; NeedsLibraryFolderOffer and OfferLibraryFolder ask
 * at start when nothing was chosen and the working folder holds no library. ChooseLibraryFolder
 * serves the menu item and can hand the folder to the caller to apply at once, and
 * RestartArguments builds the command line of a new editor using it. Each choice is stored under
 * kLibraryFolderKey.
 */
#include "app/shell/library_folder.h"

#include "core/images/library_set.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

namespace mapedit {

QString ChosenLibraryFolder(const QString& fromCommandLine, const QSettings* settings) {
    // A command-line folder is made absolute against the current folder but, unlike a remembered
    // one, is not checked for existence.
    if (!fromCommandLine.isEmpty()) return QFileInfo(fromCommandLine).absoluteFilePath();
    if (!settings) return {};
    const QString remembered = settings->value(kLibraryFolderKey).toString();
    // A folder removed since is no choice: the start goes on as without one.
    return !remembered.isEmpty() && QFileInfo(remembered).isDir() ? remembered : QString();
}

QString MissingLibrariesHint(const QString& folder, bool chosen) {
    // No hint when a folder was chosen or any library lies in folder; the folder is made absolute
    // before LibrarySet looks into it.
    if (chosen || LibrarySet::anyLibraryIn(QDir(folder).absolutePath().toStdString())) return {};
    QStringList names;
    // These names, joined by commas, fill %2 of the hint.
    for (const std::string& name : LibrarySet::fileNamesLookedFor()) names << QString::fromStdString(name);
    return QCoreApplication::translate(
               "mapedit::LibraryFolder",
               "No image library was found in %1.\n\n"
               "The editor looks there for %2 and objects10.orb onwards, each with its index "
               "(.orx).\n\n"
               "Choose the folder that holds them with Options > Library Folder… (the editor then "
               "reads them at once), or start the editor with --libraries DIR.")
        .arg(QDir::toNativeSeparators(QDir(folder).absolutePath()), names.join(", "));
}

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("mapedit::LibraryFolder", text); }

QString AskFolder(QWidget* parent, const QString& start) {
    return QFileDialog::getExistingDirectory(parent, Tr("Library Folder"), start);
}

} // namespace

bool NeedsLibraryFolderOffer(const QString& chosen, const QString& folder) {
    // The same test as MissingLibrariesHint with "chosen" meaning a non-empty string: an empty
    // chosen and a folder without any library give true.
    return chosen.isEmpty() && !LibrarySet::anyLibraryIn(QDir(folder).absolutePath().toStdString());
}

QString OfferLibraryFolder(QWidget* parent, QSettings* settings, const QString& folder,
                           const std::function<QString(QWidget*, const QString&)>& choose) {
    // NoButton here, so the box holds only the two buttons added below; the hint is built as if
    // nothing was chosen.
    QMessageBox box(QMessageBox::Information, QCoreApplication::applicationName(),
                    MissingLibrariesHint(folder, false), QMessageBox::NoButton, parent);
    QPushButton* chooseButton = box.addButton(Tr("Choose Folder…"), QMessageBox::AcceptRole);
    box.addButton(Tr("Go On Without"), QMessageBox::RejectRole);
    box.setDefaultButton(chooseButton);
    box.exec();
    // Closing the box counts the same as "Go On Without": only a click on chooseButton goes on.
    if (box.clickedButton() != chooseButton) return {};
    // A given choose replaces the folder dialog; either starts at folder.
    const QString chosen = choose ? choose(parent, folder) : AskFolder(parent, folder);
    // A cancelled folder dialog leaves the setting as it was.
    if (chosen.isEmpty()) return {};
    if (settings) settings->setValue(kLibraryFolderKey, chosen);
    return chosen;
}

void ChooseLibraryFolder(QWidget* parent, QSettings* settings, const std::function<void(const QString&)>& applyNow) {
    // The dialog starts in the remembered folder, else in the current one, also when there are no
    // settings.
    const QString start = settings ? settings->value(kLibraryFolderKey, QDir::currentPath()).toString()
                                   : QDir::currentPath();
    const QString folder = AskFolder(parent, start);
    if (folder.isEmpty()) return;
    if (settings) settings->setValue(kLibraryFolderKey, folder);
    // The folder is already remembered before applyNow runs, so it holds for the next start
    // whatever applyNow does; the message below appears only without applyNow.
    if (applyNow) return applyNow(folder);
    QMessageBox::information(parent, Tr("Library Folder"),
                             Tr("The editor reads its image libraries from %1 from its next start.")
                                 .arg(QDir::toNativeSeparators(folder)));
}

// E.g. folder "/maps" and mapFile "a.map" give --libraries /maps a.map; an empty mapFile adds
// nothing, so the new editor opens no map.
QStringList RestartArguments(const QString& folder, const QString& mapFile) {
    QStringList args{QStringLiteral("--libraries"), folder};
    if (!mapFile.isEmpty()) args << mapFile;
    return args;
}

} // namespace mapedit
