#include "check_command.h"

#include "cli_args.h"
#include "progress_line.h"

#include "core/checks/map_checks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <iostream>
#include <map>

namespace mapedit::cli {
namespace {

constexpr char kUsage[] = "usage: mapedit-cli check FILE.map|FILE.sem... [-C LIBDIR] [--json] [--quiet]\n";

std::string cellText(const Finding& f) {
    return f.x < 0 ? std::string() : std::to_string(f.x) + "," + std::to_string(f.y) + ":";
}

void printText(const CheckReport& r) {
    for (const Finding& f : r.findings)
        std::cout << r.file << ":" << cellText(f) << " " << FindingKindName(f.kind) << ": " << f.message << "\n";
    if (r.findings.empty()) {
        std::cout << r.file << ": clean\n";
        return;
    }
    std::map<std::string, int> counts;
    for (const Finding& f : r.findings) ++counts[FindingKindName(f.kind)];
    std::cout << r.file << ": " << r.findings.size() << (r.findings.size() == 1 ? " finding" : " findings") << " (";
    bool first = true;
    for (const auto& [kind, n] : counts) std::cout << (first ? "" : ", ") << kind << " " << n, first = false;
    std::cout << ")\n";
}

QJsonObject toJson(const CheckReport& r) {
    QJsonArray findings;
    QJsonObject counts;
    for (const Finding& f : r.findings) {
        QJsonObject item{{"kind", FindingKindName(f.kind)}, {"message", QString::fromStdString(f.message)}};
        if (f.x >= 0) item["x"] = f.x, item["y"] = f.y;
        findings.append(item);
        counts[FindingKindName(f.kind)] = counts[FindingKindName(f.kind)].toInt() + 1;
    }
    return {{"file", QString::fromStdString(r.file)},
            {"type", r.segment ? "segment" : "map"},
            {"width", r.width},
            {"height", r.height},
            {"clean", r.findings.empty()},
            {"counts", counts},
            {"findings", findings}};
}

} // namespace

int RunCheck(const std::vector<std::string>& arguments) {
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
        line.update(done++);
        CheckReport report;
        std::string error;
        const bool read = CheckMapFile(path, libraries, report, error);
        line.wipe();
        if (!read) {
            std::cerr << error << "\n";
            allClean = false;
            continue;
        }
        allClean = allClean && report.findings.empty();
        total += report.findings.size();
        if (json)
            files.append(toJson(report));
        else
            printText(report);
    }
    if (json) {
        const QJsonObject doc{{"files", files}, {"findings", qint64(total)}, {"clean", allClean}};
        std::cout << QJsonDocument(doc).toJson(QJsonDocument::Indented).toStdString();
    }
    return allClean ? 0 : 1;
}

} // namespace mapedit::cli
