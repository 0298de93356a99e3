/*
 * Runs the check command. It opens the libraries from the -C folder, reporting their warnings on
 * stderr, and then checks each positional file with CheckMapFile. Each report is printed as text,
 * or collected into a JSON document that is written once at the end. A progress line on stderr is
 * updated before each file and wiped before that file's output. The exit status is 2 for wrong
 * usage, 1 when any file had findings or could not be read, and 0 otherwise.
 */
#include "check_command.h"

#include "check_report_output.h"
#include "cli_args.h"
#include "progress_line.h"

#include "core/checks/map_checks.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <iostream>

namespace mapedit::cli {
namespace {

constexpr char kUsage[] = "usage: mapedit-cli check FILE.map|FILE.sem... [-C LIBDIR] [--json] [--quiet]\n";

} // namespace

int RunCheck(const std::vector<std::string>& arguments) {
    // -C takes a value; --json and --quiet stand alone.
    const ParsedArgs args = ParseArgs(arguments, {"-C"}, {"--json", "--quiet"});
    if (!args.ok || args.positional.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    const bool json = args.flags.count("--json") != 0;
    LibrarySet libraries;
    for (const std::string& warning : libraries.openAll(LibraryFolder(args))) std::cerr << warning << "\n";

    bool allClean = true;
    size_t total = 0;
    QJsonArray files;
    ProgressLine line("check", "files", int64_t(args.positional.size()),
                      ShowProgress(args.flags.count("--quiet") != 0), std::cerr);
    int64_t done = 0;
    for (const std::string& path : args.positional) {
        // The line shows how many files were finished before this one, which is 0 for the first.
        line.update(done++);
        CheckReport report;
        std::string error;
        const bool read = CheckMapFile(path, libraries, report, error);
        // The line is wiped before any output, so report lines never mix with it.
        line.wipe();
        if (!read) {
            std::cerr << error << "\n";
            // An unreadable file counts as not clean, but it adds nothing to the JSON files or to
            // the total.
            allClean = false;
            continue;
        }
        allClean = allClean && report.findings.empty();
        total += report.findings.size();
        if (json)
            files.append(CheckReportJson(report));
        else
            PrintCheckReport(std::cout, report);
    }
    if (json) {
        // "clean" is also false when a file could not be read, even though no entry in "files"
        // shows it.
        const QJsonObject doc{{"files", files}, {"findings", qint64(total)}, {"clean", allClean}};
        std::cout << QJsonDocument(doc).toJson(QJsonDocument::Indented).toStdString();
    }
    return allClean ? 0 : 1;
}

} // namespace mapedit::cli
