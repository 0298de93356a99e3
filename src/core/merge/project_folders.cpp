/*
 * Finds the files of segment projects on disk with std::filesystem: telling project inputs and
 * file kinds apart by extension, listing the .sem and .mp names across version folders, and
 * reading a file that may be absent. File system errors come back through error_code rather than
 * exceptions.
 */
#include "core/merge/project_folders.h"

#include "core/map/file_io.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

namespace mapedit {
namespace {

namespace fs = std::filesystem;

bool hasExtension(const std::string& name, const char* ext) {
    std::string e = fs::path(name).extension().string();
    // Lower-cased first, so "Town.MP" and "town.mp" both match ".mp".
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return e == ext;
}

} // namespace

bool IsProjectFileName(const std::string& name) { return hasExtension(name, ".mp"); }
bool IsSegmentFileName(const std::string& name) { return hasExtension(name, ".sem"); }

bool IsProjectInput(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec) || IsProjectFileName(path);
}

std::string ProjectFolderOf(const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return path;
    const std::string folder = fs::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

std::string JoinPath(const std::string& folder, const std::string& name) { return (fs::path(folder) / name).string(); }

FileResult ProjectFileNames(const std::vector<std::string>& folders, std::vector<std::string>& names) {
    std::set<std::string> found;
    for (const std::string& folder : folders) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) return FileResult::failure(folder + ": not a folder");
        // The loop stops at the first listing error, which the check after it turns into a failure
        // naming the folder.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (IsSegmentFileName(name) || IsProjectFileName(name)) found.insert(name);
        }
        if (ec) return FileResult::failure(folder + ": " + ec.message());
    }
    names.assign(found.begin(), found.end());
    return FileResult::success();
}

FileResult ReadOptionalFile(const std::string& folder, const std::string& name, std::optional<std::string>& bytes) {
    const std::string path = JoinPath(folder, name);
    std::error_code ec;
    // Cleared first, so the caller sees no bytes both on absence and on a failed read.
    bytes.reset();
    // symlink_status reports a missing file as an error as well as by its type.
    if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) return FileResult::success();
    std::string read;
    if (FileResult r = ReadWholeFile(path, read); !r) return r;
    bytes = std::move(read);
    return FileResult::success();
}

} // namespace mapedit
