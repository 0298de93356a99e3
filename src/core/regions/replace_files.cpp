/*
 * Applies a replace rule to cell files on disk. replaceInMap and replaceInSegment both go through
 * replaceInFile, which reads the cells with ReadFileCells. It then counts or applies the rule with
 * a CellReplacer and writes changed cells back with WriteFileCells. projectSegmentFiles turns a
 * project file into the paths of its segment files for those calls.
 */
#include "core/regions/replace_files.h"

#include "core/segments/file_cells.h"
#include "core/segments/project_file.h"
#include "core/segments/segment_files.h"
#include "core/util/text_utils.h"

#include <filesystem>

namespace mapedit {
namespace {

// A failure reports no matches and no write, even when the rule had already matched cells in
// memory.
FileReplace failed(FileResult why) {
    FileReplace r;
    r.result = std::move(why);
    return r;
}

} // namespace

ReplaceFileKind ReplaceFileKindOf(const std::string& path) {
    const std::string ext = LowerExtension(path);
    if (ext == ".map") return ReplaceFileKind::Map;
    if (ext == ".sem") return ReplaceFileKind::Segment;
    if (ext == ".mp") return ReplaceFileKind::Project;
    return ReplaceFileKind::Unknown;
}

FileReplacer::FileReplacer(const ReplaceRule& rule, bool dry) : rule_(rule), dry_(dry) {}

FileReplace FileReplacer::replaceInFile(const std::string& path, CellFileKind kind) {
    FileCells cells;
    if (FileResult read = ReadFileCells(path, kind, cells); !read) return failed(read);
    const CellReplacer replacer(rule_);
    FileReplace r;
    if (dry_) {
        r.matched = replacer.count(cells.cells.data(), cells.cells.size());
        return r;
    }
    // apply sets first to the index of the first changed cell. If size_t(-1) is left in place, no
    // byte changed and the file is not rewritten, though matched is still reported.
    size_t first = size_t(-1);
    r.matched = replacer.apply(cells.cells.data(), cells.cells.size(), &first);
    if (first == size_t(-1)) return r;
    if (FileResult saved = WriteFileCells(path, cells); !saved) return failed(saved);
    r.written = true;
    return r;
}

FileReplace FileReplacer::replaceInMap(const std::string& path) { return replaceInFile(path, CellFileKind::Map); }

FileReplace FileReplacer::replaceInSegment(const std::string& path) {
    return replaceInFile(path, CellFileKind::Segment);
}

FileResult FileReplacer::projectSegmentFiles(const std::string& projectPath, std::vector<std::string>& files) {
    ProjectFileFields fields;
    if (FileResult read = ReadProjectFile(projectPath, fields); !read) return read;
    const int cols = ClampSegmentCount(fields.cols), rows = ClampSegmentCount(fields.rows);
    // The message quotes the counts as the file gives them, before clamping.
    if (cols == 0 || rows == 0)
        return FileResult::failure(projectPath + ": the project has " + std::to_string(fields.cols) + " x " +
                                   std::to_string(fields.rows) + " segments");
    const std::string ident = TrimBlanks(fields.ident);
    // The identifier is trimmed and checked before it becomes part of any path.
    if (!IsSafeSegmentIdent(ident)) return FileResult::failure(kBadIdentText + ident + " (" + projectPath + ")");
    std::string folder = std::filesystem::path(projectPath).parent_path().string();
    // A bare file name has no parent directory, so segments are looked for in the current
    // directory.
    if (folder.empty()) folder = ".";
    // files is cleared only after every check has passed, so a refusal leaves the caller's list as
    // it was.
    files.clear();
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            std::string path = SegmentPath(folder, SegmentName(ident, col, row));
            // A missing segment is an empty one and stays missing; one that
            // cannot even be looked at is listed, so that reading it says why.
            std::error_code ec;
            if (std::filesystem::exists(path, ec) || ec) files.push_back(std::move(path));
        }
    return FileResult::success();
}

} // namespace mapedit
