#pragma once
// What the editor's command line asks for. --help and --version answer and
// end the run; an unknown option, a missing folder or an unknown language
// is refused with the usage before any window or file is touched.

#include <QString>
#include <optional>

class QCoreApplication;

namespace mapedit {

struct StartOptions {
    QString mapFile;   // a map to open at start; empty: none
    QString libraries; // --libraries DIR; empty: not given
    QString language;  // --lang CODE; empty: not given
};

// nullopt: the run ends with `exitCode` (0 after --help or --version, 2 for
// wrong usage), its answer already printed.
std::optional<StartOptions> ParseCommandLine(const QCoreApplication& app, int& exitCode);

} // namespace mapedit
