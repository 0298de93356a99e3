#pragma once
// The folder the editor reads its image libraries from. It becomes the
// working folder before start-up: `--libraries DIR` names it for one run,
// "Library Folder…" in the Options menu remembers it for the next starts.
// An editor started from a desktop menu runs in the home folder, where no
// library lies; a hint then says where they are looked for.

#include <QString>
#include <QStringList>

#include <functional>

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

// A start with no folder chosen (none on the command line, none remembered
// that still exists) in a working folder `folder` without any library: the
// start offers the choice of a folder before it reads any library.
bool NeedsLibraryFolderOffer(const QString& chosen, const QString& folder);

// The offer: the hint and a "Choose Folder…" button. The folder chosen (and
// remembered in `settings`), or empty when the user goes on without one.
// `choose` asks for the folder (a folder dialog by default).
QString OfferLibraryFolder(QWidget* parent, QSettings* settings, const QString& folder,
                           const std::function<QString(QWidget*, const QString&)>& choose = {});

// The Options menu item: asks for a folder and remembers it; then
// `applyNow` (when given) makes the running editor use it at once.
void ChooseLibraryFolder(QWidget* parent, QSettings* settings,
                         const std::function<void(const QString&)>& applyNow = {});

// The arguments of a new editor that reads its libraries from `folder` and
// opens `mapFile` (none: no map).
QStringList RestartArguments(const QString& folder, const QString& mapFile);

} // namespace mapedit
