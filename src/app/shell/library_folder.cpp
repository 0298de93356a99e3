#include "app/shell/library_folder.h"

#include "core/images/library_set.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

namespace mapedit {

QString ChosenLibraryFolder(const QString& fromCommandLine, const QSettings* settings) {
    if (!fromCommandLine.isEmpty()) return QFileInfo(fromCommandLine).absoluteFilePath();
    if (!settings) return {};
    const QString remembered = settings->value(kLibraryFolderKey).toString();
    // A folder removed since is no choice: the start goes on as without one.
    return !remembered.isEmpty() && QFileInfo(remembered).isDir() ? remembered : QString();
}

QString MissingLibrariesHint(const QString& folder, bool chosen) {
    if (chosen || LibrarySet::anyLibraryIn(QDir(folder).absolutePath().toStdString())) return {};
    QStringList names;
    for (const std::string& name : LibrarySet::fileNamesLookedFor()) names << QString::fromStdString(name);
    return QCoreApplication::translate(
               "mapedit::LibraryFolder",
               "No image library was found in %1.\n\n"
               "The editor looks there for %2 and objects10.orb onwards, each with its index "
               "(.orx).\n\n"
               "Choose the folder that holds them with Options > Library Folder… (used from the "
               "next start), or start the editor with --libraries DIR.")
        .arg(QDir::toNativeSeparators(QDir(folder).absolutePath()), names.join(", "));
}

void ChooseLibraryFolder(QWidget* parent, QSettings* settings) {
    const QString start = settings ? settings->value(kLibraryFolderKey, QDir::currentPath()).toString()
                                   : QDir::currentPath();
    const QString folder = QFileDialog::getExistingDirectory(
        parent, QCoreApplication::translate("mapedit::LibraryFolder", "Library Folder"), start);
    if (folder.isEmpty()) return;
    if (settings) settings->setValue(kLibraryFolderKey, folder);
    QMessageBox::information(
        parent, QCoreApplication::translate("mapedit::LibraryFolder", "Library Folder"),
        QCoreApplication::translate("mapedit::LibraryFolder",
                                    "The editor reads its image libraries from %1 from its next start.")
            .arg(QDir::toNativeSeparators(folder)));
}

} // namespace mapedit
