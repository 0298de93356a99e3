// `mapedit-cli check` on one file: the first byte picks a .map (even) or a
// .sem (odd), the rest is the file. It is checked against the small asset
// folder's libraries and its report rendered as JSON and read back. Then the
// editor loads it, saves it with its own writer, and the saved file is
// checked twice:
// - the two reports are the same (the check depends on nothing but the file
//   and the libraries);
// - a file the editor wrote has no finding about the file as a whole (header,
//   length, bytes beyond the cells);
// - the cells the check read are the ones the editor loaded: the findings on
//   background and middle pictures and on content beyond the map are the
//   same, and for a segment (which the save does not renumber) every cell
//   finding is;
// - after the map's save, library 7 holds only objects the save cannot move.

#include "fuzz_support.h"
#include "script_assets.h"

#include "check_report_output.h"

#include "core/checks/map_checks.h"
#include "core/map/map_file.h"
#include "core/segments/segment_files.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <filesystem>

using namespace mapedit;
using namespace mapedit::fuzz;

namespace {

// Checking and saving cost what the header's size holds, and an input holds
// at most some 1600 cells: a larger header only adds empty cells, which take
// no other path through the checks (fuzz_map_file bounds its maps alike).
constexpr int64_t kMaxCells = 16384;
// Rendering JSON costs more than the checks; every finding takes the same
// path through it, so the first ones show that it says what the report says.
constexpr size_t kJsonFindings = 8;

LibrarySet& libraries() {
    static LibrarySet* libs = [] {
        const std::string dir = ScratchFile("assets");
        std::filesystem::create_directories(dir);
        WriteScriptAssets(dir);
        auto* set = new LibrarySet; // kept for the whole run
        set->openAll(dir);
        return set;
    }();
    return *libs;
}

MapGrid& grid() {
    static MapGrid* g = new MapGrid; // kept for the whole run: 24 MB
    return *g;
}

CheckReport check(const std::string& path) {
    CheckReport report;
    std::string error;
    if (!CheckMapFile(path, libraries(), report, error))
        Fail("cannot check " + path + ": " + error);
    return report;
}

// Findings are compared in place: a file may have a finding on each of its
// thousands of cells, and copying their messages would cost more than the
// checks.
bool sameFinding(const Finding& a, const Finding& b) {
    return a.kind == b.kind && a.x == b.x && a.y == b.y && a.message == b.message;
}

bool sameReport(const CheckReport& a, const CheckReport& b) {
    return a.file == b.file && a.segment == b.segment && a.width == b.width &&
           a.height == b.height &&
           std::equal(a.findings.begin(), a.findings.end(), b.findings.begin(),
                      b.findings.end(), sameFinding);
}

// The findings about cells whose kind `keep` accepts, in report order.
template <typename Keep>
std::vector<const Finding*> cellFindings(const CheckReport& r, Keep keep) {
    std::vector<const Finding*> out;
    for (const Finding& f : r.findings)
        if (f.x >= 0 && keep(f.kind)) out.push_back(&f);
    return out;
}

bool sameFindings(const std::vector<const Finding*>& a, const std::vector<const Finding*>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Finding* x, const Finding* y) { return sameFinding(*x, *y); });
}

// The JSON form says what the report says (of its first findings), and
// reads back as JSON.
void checkJson(const CheckReport& all) {
    CheckReport r{all.file, all.segment, all.width, all.height, {}};
    r.findings.assign(all.findings.begin(),
                      all.findings.begin() +
                          ptrdiff_t(std::min(all.findings.size(), kJsonFindings)));
    const QByteArray text = QJsonDocument(cli::CheckReportJson(r)).toJson(QJsonDocument::Compact);
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        Fail("the check's JSON does not read back");
    const QJsonObject o = doc.object();
    if (o["file"].toString().toStdString() != r.file ||
        o["type"].toString() != (r.segment ? "segment" : "map") ||
        o["width"].toInt(-1) != r.width || o["height"].toInt(-1) != r.height ||
        o["clean"].toBool() != r.findings.empty())
        Fail("the check's JSON describes another file");
    const QJsonArray items = o["findings"].toArray();
    if (size_t(items.size()) != r.findings.size())
        Fail("the check's JSON holds another number of findings");
    int counted = 0;
    const QJsonObject counts = o["counts"].toObject();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        counted += it->toInt();
    if (size_t(counted) != r.findings.size())
        Fail("the check's JSON counts another number of findings");
    for (size_t i = 0; i < r.findings.size(); ++i) {
        const Finding& f = r.findings[i];
        const QJsonObject item = items[qsizetype(i)].toObject();
        if (item["kind"].toString() != FindingKindName(f.kind) ||
            item["message"].toString().toStdString() != f.message || item["x"].toInt(-1) != f.x ||
            item["y"].toInt(-1) != f.y)
            Fail("the check's JSON holds another finding");
    }
}

// Loads the file as the editor does and saves it with the editor's writer;
// false when the editor refuses it (a map) or the write failed.
bool resave(const std::string& in, bool segment, const std::string& out, int& w, int& h) {
    if (segment) {
        grid().zeroCells();
        if (!LoadSegment(grid(), 0, 0, in)) Fail("a segment file cannot be read");
        if (!SaveSegment(grid(), 0, 0, out)) Fail("a loaded segment cannot be saved");
        w = h = kSegmentCells;
        return true;
    }
    if (!LoadMapFile(in, grid(), w, h)) return false;
    if (!SaveMapFile(out, grid(), w, h)) Fail("a loaded map cannot be saved");
    return true;
}

bool picturesOrBeyond(FindingKind k) {
    return k == FindingKind::MissingBackPicture || k == FindingKind::MissingMiddlePicture ||
           k == FindingKind::ContentBeyondMap;
}

void checkSaved(const CheckReport& original, const std::string& saved, int w, int h) {
    const CheckReport once = check(saved), twice = check(saved);
    if (!sameReport(once, twice)) Fail("the same file checks differently twice");
    if (once.width != w || once.height != h)
        Fail("the check reads another size than the editor wrote");
    for (const Finding& f : once.findings) {
        if (f.x < 0)
            Fail(std::string("a file the editor wrote has a finding: ") + FindingKindName(f.kind));
        if (f.kind == FindingKind::Library7Object &&
            f.message.find("stays in library 7") == std::string::npos)
            Fail("the map's save left an object in library 7 that it moves");
    }
    const auto all = [](FindingKind) { return true; };
    if (original.segment
            ? !sameFindings(cellFindings(original, all), cellFindings(once, all))
            : !sameFindings(cellFindings(original, picturesOrBeyond),
                            cellFindings(once, picturesOrBeyond)))
        Fail("the check read other cells than the editor loaded");
}

int headerNumber(const uint8_t* data, size_t size, size_t at) {
    return (at < size ? data[at] : 0) | (at + 1 < size ? data[at + 1] : 0) << 8;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    libraries();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return -1;
    const bool segment = data[0] & 1;
    ++data, --size;
    if (!segment &&
        int64_t(headerNumber(data, size, 0)) * headerNumber(data, size, 2) > kMaxCells &&
        headerNumber(data, size, 0) <= kGridSize && headerNumber(data, size, 2) <= kGridSize)
        return -1;
    static const std::string inMap = ScratchFile("in.map"), inSem = ScratchFile("in.sem");
    static const std::string outMap = ScratchFile("out.map"), outSem = ScratchFile("out.sem");
    const std::string& in = segment ? inSem : inMap;
    WriteFile(in, data, size);

    const CheckReport original = check(in);
    if (original.segment != segment) Fail("a file checked as the wrong kind");
    checkJson(original);
    const bool refused =
        std::any_of(original.findings.begin(), original.findings.end(),
                    [](const Finding& f) { return f.kind == FindingKind::RefusedHeader; });
    int w = 0, h = 0;
    const std::string& out = segment ? outSem : outMap;
    const bool loaded = resave(in, segment, out, w, h);
    if (!segment && loaded == refused)
        Fail("the check and the editor disagree on refusing the map");
    if (loaded) checkSaved(original, out, w, h);
    return 0;
}
