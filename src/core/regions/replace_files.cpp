#include "core/regions/replace_files.h"

#include "core/map/file_io.h"
#include "core/map/map_file.h"
#include "core/segments/project_file.h"
#include "core/segments/segment_files.h"
#include "core/util/text_utils.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

namespace mapedit {
namespace {

int le16(const std::string& bytes, size_t at) {
    const auto byte = [&](size_t i) { return i < bytes.size() ? int(uint8_t(bytes[i])) : 0; };
    return byte(at) | (byte(at + 1) << 8);
}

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
FileReplacer::~FileReplacer() = default;

FileReplace FileReplacer::replaceInMap(const std::string& path) {
    std::string bytes;
    if (FileResult read = ReadWholeFile(path, bytes); !read) return failed(read);
    const int width = le16(bytes, 0), height = le16(bytes, 2);
    if (FileResult size = CheckMapSize(width, height, path); !size) return failed(size);
    // The cells as the reader sees them: what the file lacks is empty.
    const size_t cellBytes = size_t(width) * size_t(height) * sizeof(MapCell);
    const size_t full = kMapHeaderSize + cellBytes;
    if (bytes.size() < full) bytes.resize(full, '\0');
    std::vector<MapCell> cells(size_t(width) * size_t(height));
    std::memcpy(static_cast<void*>(cells.data()), bytes.data() + kMapHeaderSize, cellBytes);
    FileReplace r;
    size_t first = size_t(-1), last = size_t(-1);
    const CellReplacer replacer(rule_);
    if (dry_) {
        r.matched = replacer.count(cells.data(), cells.size());
        return r;
    }
    r.matched = replacer.apply(cells.data(), cells.size(), &first, &last);
    if (first == size_t(-1)) return r;
    std::memcpy(bytes.data() + kMapHeaderSize, cells.data(), cellBytes);
    if (FileResult saved = ReplaceFile(path, bytes.data(), bytes.size()); !saved) return failed(saved);
    r.written = true;
    return r;
}

FileReplace FileReplacer::replaceInSegment(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) && !ec)
        return failed(FileResult::failure("Cannot open " + path + ": no such file"));
    SegmentCells segment;
    if (FileResult read = ReadSegmentFile(path, segment); !read) return failed(read);
    if (!block_) block_ = std::make_unique<MapGrid>();
    for (int x = 0; x < kSegmentCells; ++x)
        std::memset(static_cast<void*>(block_->column(x)), 0, kSegmentCells * sizeof(MapCell));
    PlaceSegment(*block_, 0, 0, segment);
    FileReplace r;
    if (dry_) {
        r.matched = CountReplace(*block_, kSegmentCells, kSegmentCells, rule_, nullptr);
        return r;
    }
    const ReplaceCount count = ReplaceInGrid(*block_, kSegmentCells, kSegmentCells, rule_, nullptr);
    r.matched = count.matched;
    if (count.changed.empty()) return r;
    if (FileResult saved = SaveSegment(*block_, 0, 0, path); !saved) return failed(saved);
    r.written = true;
    return r;
}

FileResult FileReplacer::projectSegmentFiles(const std::string& projectPath, std::vector<std::string>& files) {
    ProjectFileFields fields;
    if (FileResult read = ReadProjectFile(projectPath, fields); !read) return read;
    const int cols = ClampSegmentCount(fields.cols), rows = ClampSegmentCount(fields.rows);
    if (cols == 0 || rows == 0)
        return FileResult::failure(projectPath + ": the project has " + std::to_string(fields.cols) + " x " +
                                   std::to_string(fields.rows) + " segments");
    const std::string ident = TrimBlanks(fields.ident);
    if (!IsSafeSegmentIdent(ident)) return FileResult::failure(kBadIdentText + ident + " (" + projectPath + ")");
    std::string folder = std::filesystem::path(projectPath).parent_path().string();
    if (folder.empty()) folder = ".";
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
