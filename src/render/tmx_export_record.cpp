#include "render/tmx_export_record.h"

#include "core/map/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Removes `name` from the folder `dirFd` when it is a regular file there
// (not a link, nor a folder put in the file's place).
bool removeRegularFile(int dirFd, const std::string& name) {
    struct stat st {};
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return false;
    return ::unlinkat(dirFd, name.c_str(), 0) == 0;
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
    // Everything below the folder is looked at through descriptors, never by
    // path: a name that is a link now (to a file or to a folder anywhere) is
    // someone else's and is left, and nothing is reached through one.
    const UniqueFd top(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!top.valid()) return;
    std::set<std::string> emptied;
    for (const std::string& name : recorded) {
        if (kept.count(name) || !isExportName(name)) continue;
        const fs::path path(name);
        if (!path.has_parent_path()) {
            removeRegularFile(top.get(), name);
            continue;
        }
        const std::string sub = path.parent_path().string(); // one level: isExportName allows no more
        const UniqueFd dir(::openat(top.get(), sub.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (dir.valid() && removeRegularFile(dir.get(), path.filename().string())) emptied.insert(sub);
    }
    // Only an empty folder goes; a link put in a folder's place is no folder.
    for (const std::string& sub : emptied) ::unlinkat(top.get(), sub.c_str(), AT_REMOVEDIR);
}

} // namespace mapedit
