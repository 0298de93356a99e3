/*
 * Formats a CheckReport as text lines or as a JSON object. Both forms leave out coordinates for
 * findings with a negative x, which belong to the whole file. Both also count the findings per
 * kind name.
 */
#include "check_report_output.h"

#include <QJsonArray>

#include <map>
#include <string>

namespace mapedit::cli {
namespace {

std::string cellText(const Finding& f) {
    // For x 3 and y 7 this gives "3,7:", making the line "FILE:3,7: KIND: text". A negative x
    // gives "", making "FILE: KIND: text".
    return f.x < 0 ? std::string() : std::to_string(f.x) + "," + std::to_string(f.y) + ":";
}

} // namespace

void PrintCheckReport(std::ostream& out, const CheckReport& r) {
    for (const Finding& f : r.findings)
        out << r.file << ":" << cellText(f) << " " << FindingKindName(f.kind) << ": " << f.message
            << "\n";
    if (r.findings.empty()) {
        out << r.file << ": clean\n";
        return;
    }
    // std::map keeps the kinds sorted by name, so the summary lists them alphabetically whatever
    // order the findings came in.
    std::map<std::string, int> counts;
    for (const Finding& f : r.findings)
        ++counts[FindingKindName(f.kind)];
    out << r.file << ": " << r.findings.size()
        << (r.findings.size() == 1 ? " finding" : " findings") << " (";
    bool first = true;
    for (const auto& [kind, n] : counts)
        out << (first ? "" : ", ") << kind << " " << n, first = false;
    out << ")\n";
}

QJsonObject CheckReportJson(const CheckReport& r) {
    QJsonArray findings;
    QJsonObject counts;
    for (const Finding& f : r.findings) {
        QJsonObject item{{"kind", FindingKindName(f.kind)},
                         {"message", QString::fromStdString(f.message)}};
        if (f.x >= 0) item["x"] = f.x, item["y"] = f.y;
        findings.append(item);
        // A key not yet present reads as undefined, and toInt() gives 0 for it, so the first
        // finding of a kind sets 1.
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

} // namespace mapedit::cli
