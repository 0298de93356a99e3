#include "render/tmx_export_record.h"

#include "core/map/file_io.h"

#include <filesystem>
#include <regex>
#include <sstream>

namespace mapedit {
namespace {

namespace fs = std::filesystem;

constexpr char kRecordHeading[] =
    "# Files export-tmx wrote here; the next export removes those it no longer writes.\n";

// A tileset file or one of its pictures, as the export names them; nothing
// that could lead out of the folder.
bool isExportName(const std::string& name) {
    static const std::regex shape(R"([^/]+\.tsx|[^/]+/[0-9]+\.png)");
    if (!std::regex_match(name, shape) || name.front() == '.') return false;
    for (const fs::path& part : fs::path(name))
        if (part == ".." || part == ".") return false;
    return true;
}

} // namespace

std::set<std::string> ReadTmxExportRecord(const std::string& folder) {
    std::set<std::string> files;
    std::string text;
    if (!ReadWholeFile((fs::path(folder) / kTmxExportRecordName).string(), text)) return files;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] != '#' && isExportName(line)) files.insert(line);
    }
    return files;
}

FileResult WriteTmxExportRecord(const std::string& folder, const std::set<std::string>& files) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return FileResult::failure(folder + ": cannot create the tileset folder: " + ec.message());
    std::string text = kRecordHeading;
    for (const std::string& name : files) text += name + "\n";
    return ReplaceFile((fs::path(folder) / kTmxExportRecordName).string(), text.data(), text.size());
}

void RemoveFormerExportFiles(const std::string& folder, const std::set<std::string>& recorded,
                             const std::set<std::string>& kept) {
    std::set<fs::path> emptied;
    for (const std::string& name : recorded) {
        if (kept.count(name) || !isExportName(name)) continue;
        const fs::path path = fs::path(folder) / name;
        std::error_code ec;
        // Only a file as the export wrote it: a link or a folder put in its
        // place since belongs to someone else.
        if (!fs::is_regular_file(fs::symlink_status(path, ec))) continue;
        if (fs::remove(path, ec) && fs::path(name).has_parent_path()) emptied.insert(path.parent_path());
    }
    for (const fs::path& dir : emptied) {
        std::error_code ec;
        if (fs::is_empty(dir, ec)) fs::remove(dir, ec);
    }
}

} // namespace mapedit
