#pragma once
// The folder the editor reads its image libraries from. It becomes the
// working folder before start-up: `--libraries DIR` names it for one run,
// "Library Folder…" in the Options menu remembers it for the next starts.
// An editor started from a desktop menu runs in the home folder, where no
// library lies; a hint then says where they are looked for.

#include <QString>

class QSettings;
class QWidget;

namespace mapedit {

inline constexpr char kLibraryFolderKey[] = "start/libraryFolder";

// The folder of this run: the command line's first, then the remembered
// one when it still exists; empty when none was chosen.
QString ChosenLibraryFolder(const QString& fromCommandLine, const QSettings* settings);

// When nothing was chosen and `folder` holds no library at all: the hint
// naming it, the files looked for and how to choose a folder. Empty
// otherwise.
QString MissingLibrariesHint(const QString& folder, bool chosen);

// The Options menu item: asks for a folder and remembers it for the next
// start (the libraries of a running editor stay as they are).
void ChooseLibraryFolder(QWidget* parent, QSettings* settings);

} // namespace mapedit
