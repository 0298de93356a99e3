#pragma once
// What the editor's command line asks for. --help and --version answer and
// end the run; an unknown option, a missing folder or an unknown language
// is refused with the usage before any window or file is touched.

#include <QString>
#include <QStringList>
#include <optional>

namespace mapedit {

struct StartOptions {
    QString mapFile;   // a map to open at start; empty: none
    QString libraries; // --libraries DIR; empty: not given
    QString language;  // --lang CODE; empty: not given
};

// nullopt: the run ends with `exitCode` (0 after --help or --version, 2 for
// wrong usage), its answer already printed. `arguments` as the program got
// them; Qt's own window options among them (-platform NAME, -style NAME, …)
// are left to Qt. Needs a QCoreApplication, no window system.
std::optional<StartOptions> ParseCommandLine(const QStringList& arguments, int& exitCode);

// The arguments without Qt's own window options and their values.
QStringList WithoutQtOptions(const QStringList& arguments);

} // namespace mapedit
