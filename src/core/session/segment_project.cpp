#include "core/session/segment_project.h"

#include "core/map/file_io.h"

#include "core/session/editor_session.h"
#include "core/segments/segment_files.h"
#include "core/session/segment_editing.h"
#include "core/util/text_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace mapedit {
namespace {

int32_t clampCount(int32_t n) {
    if (n < 0) return 0;
    return n > kMaxSegmentCount ? kMaxSegmentCount : n;
}

int32_t clampIndex(int32_t i, int32_t count) {
    if (i >= count) i = count - 1;
    return i < 0 ? 0 : i;
}

// At most `max` bytes of `text`, never ending inside a UTF-8 character.
std::string cutToBytes(const std::string& text, size_t max) {
    if (text.size() <= max) return text;
    size_t n = max;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return text.substr(0, n);
}

void putLe32(unsigned char* p, int32_t v) {
    const auto u = uint32_t(v);
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(u >> (8 * i));
}

int32_t le32(const unsigned char* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                   uint32_t(p[3]) << 24);
}

} // namespace

std::string TrimBlanks(const std::string& text) {
    size_t first = 0, last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
    return text.substr(first, last - first);
}

bool IsSafeSegmentIdent(const std::string& ident) {
    if (ident == "." || ident == "..") return false;
    // Both separators: project files travel between systems. A NUL byte
    // would cut the path short.
    return ident.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::string SegmentName(const std::string& ident, int col, int row) {
    return ident + std::to_string(100 + row) + std::to_string(100 + col);
}

SegmentProject::SegmentProject(EditorSession& session) : session_(session) {
    // The save prompt saves the segment window while it is edited.
    session_.saveSegmentsHook = [this] { return SaveSegments(session_); };
}

// --- The name grid ------------------------------------------------------------

void SegmentProject::fillGrid(const std::string& ident, int32_t cols, int32_t rows) {
    cols_ = clampCount(cols);
    rows_ = clampCount(rows);
    gridIdent_ = ident;
    named_ = true;
    leftCol_ = clampIndex(leftCol_, cols_);
    topRow_ = clampIndex(topRow_, rows_);
}

std::string SegmentProject::cellName(int col, int row) const {
    if (!named_ || col < 0 || row < 0 || col >= cols_ || row >= rows_) return {};
    return SegmentName(gridIdent_, col, row);
}

void SegmentProject::scrollTo(int32_t col, int32_t row) {
    leftCol_ = clampIndex(col, cols_);
    topRow_ = clampIndex(row, rows_);
}

// --- Files --------------------------------------------------------------------

FileResult SegmentProject::saveProject(const std::string& path) const {
    unsigned char bytes[kProjectFileSize] = {};
    const std::string ident = cutToBytes(TrimBlanks(edIdent), kProjectIdentMax);
    bytes[0] = uint8_t(ident.size());
    std::memcpy(bytes + 1, ident.data(), ident.size());
    putLe32(bytes + 16, ParseIntDef(edCol, 0));
    putLe32(bytes + 20, ParseIntDef(edRow, 0));
    return ReplaceFile(path, bytes, sizeof bytes);
}

FileResult SegmentProject::loadProject(const std::string& path) {
    UniqueFd fd;
    if (FileResult opened = OpenForReading(path, fd); !opened) return opened;
    unsigned char bytes[kProjectFileSize] = {};
    size_t got = 0;
    if (!ReadUpTo(fd.get(), bytes, sizeof bytes, got))
        return FileResult::failure(SystemReason("Cannot read", path));
    // The identifier never reaches beyond its 16 bytes, whatever its length
    // byte says.
    const size_t len = bytes[0] > kProjectIdentMax ? kProjectIdentMax : bytes[0];
    std::string ident(reinterpret_cast<const char*>(bytes + 1), len);
    if (!IsSafeSegmentIdent(TrimBlanks(ident)))
        return FileResult::failure(kBadIdentText + TrimBlanks(ident) + " (" + path + ")");
    edIdent = std::move(ident);
    edCol = std::to_string(le32(bytes + 16));
    edRow = std::to_string(le32(bytes + 20));
    return FileResult::success();
}

void SegmentProject::collectWindow() {
    for (auto& column : windowNames)
        for (std::string& name : column) name.clear();
    for (int j = 0; j < kWindowSegments && topRow_ + j < rows_; ++j)
        for (int i = 0; i < kWindowSegments && leftCol_ + i < cols_; ++i)
            windowNames[i][j] = cellName(leftCol_ + i, topRow_ + j);
    session_.segmentTopLeftName = windowNames[0][0];
}

// --- Buttons ------------------------------------------------------------------

void SegmentProject::setProjectDirFrom(const std::string& chosen) {
    std::filesystem::path p(chosen);
    if (p.is_relative() && !session_.workDir().empty())
        p = std::filesystem::path(session_.workDir()) / p;
    std::string dir = p.parent_path().string();
    if (!dir.empty() && dir.back() != '/') dir += '/';
    projectDir = dir;
}

std::string SegmentProject::projectPath(const std::string& chosen) const {
    std::filesystem::path p(chosen);
    if (p.is_relative() && !session_.workDir().empty())
        p = std::filesystem::path(session_.workDir()) / p;
    return p.string();
}

bool SegmentProject::btnNewClick() {
    const int32_t cols = ParseIntDef(edCol, 0);
    const int32_t rows = ParseIntDef(edRow, 0);
    if (cols <= 0 || rows <= 0) return true;
    const std::string ident = TrimBlanks(edIdent);
    if (!IsSafeSegmentIdent(ident)) {
        session_.host().showError(kBadIdentText + ident);
        return false;
    }
    projectDir.clear(); // a new project must be saved before it can be edited
    fillGrid(ident, cols, rows);
    return true;
}

FileResult SegmentProject::btnSaveClick() {
    const std::optional<std::string> chosen = session_.host().chooseProjectFileToSave();
    if (!chosen) return FileResult::failure({});
    setProjectDirFrom(*chosen);
    FileResult saved = saveProject(projectPath(*chosen));
    if (!saved) session_.host().showError(saved.reason);
    return saved;
}

FileResult SegmentProject::btnOpenClick() {
    const std::optional<std::string> chosen = session_.host().chooseProjectFileToOpen();
    if (!chosen) return FileResult::failure({});
    FileResult loaded = loadProject(projectPath(*chosen));
    if (!loaded) {
        session_.host().showError(loaded.reason);
        return loaded;
    }
    setProjectDirFrom(*chosen);
    fillGrid(TrimBlanks(edIdent), ParseIntDef(edCol, 0), ParseIntDef(edRow, 0));
    return loaded;
}

SegmentProject::WindowState SegmentProject::windowState() const {
    WindowState state{leftCol_, topRow_, originX, originY, {}};
    for (int i = 0; i < kWindowSegments; ++i)
        for (int j = 0; j < kWindowSegments; ++j) state.names[i][j] = windowNames[i][j];
    return state;
}

void SegmentProject::restore(const WindowState& state) {
    leftCol_ = state.leftCol;
    topRow_ = state.topRow;
    originX = session_.segmentOriginX = state.originX;
    originY = session_.segmentOriginY = state.originY;
    for (int i = 0; i < kWindowSegments; ++i)
        for (int j = 0; j < kWindowSegments; ++j) windowNames[i][j] = state.names[i][j];
    session_.segmentTopLeftName = windowNames[0][0];
}

EditOutcome SegmentProject::askToSave() {
    if (!session_.doc().modified) return EditOutcome::Editing;
    const SaveAnswer answer = session_.host().askSave(kSegmentSaveQuestion);
    if (answer == SaveAnswer::Cancel) return EditOutcome::Cancelled;
    if (answer == SaveAnswer::No) return EditOutcome::Editing;
    // The grid goes back where it came from: into its segment files while a
    // segment window is edited, otherwise through Save As like any map.
    if (session_.doc().segmentEditing)
        return SaveSegments(session_) ? EditOutcome::Editing : EditOutcome::Refused;
    switch (session_.runSaveAs()) {
    case SaveOutcome::Saved: return EditOutcome::Editing;
    case SaveOutcome::Cancelled: return EditOutcome::Cancelled;
    case SaveOutcome::Failed: break;
    }
    return EditOutcome::Refused;
}

EditOutcome SegmentProject::editWindow(const WindowState& before) {
    // Nothing moves or loads until the map's changes are safe or given up.
    if (const EditOutcome asked = askToSave(); !asked) {
        restore(before);
        return asked;
    }
    originX = leftCol_ * kSegmentCells;
    originY = topRow_ * kSegmentCells;
    session_.segmentOriginX = originX;
    session_.segmentOriginY = originY;
    collectWindow();
    if (EditSegments(session_)) return EditOutcome::Editing;
    // A segment that could not be read: the grid still holds the old window.
    if (!projectDir.empty()) restore(before);
    return EditOutcome::Refused;
}

EditOutcome SegmentProject::btnEditClick() { return editWindow(windowState()); }

void SegmentProject::btnCancelClick() { session_.doc().segmentEditing = false; }

bool SegmentProject::btnSaveSegsClick() {
    if (projectDir.empty()) {
        session_.host().showMessage(kSegmentCancelledText);
        return false;
    }
    return SaveSegments(session_);
}

EditOutcome SegmentProject::moveWindow(SegmentDirection direction) {
    const WindowState before = windowState();
    switch (direction) {
    case SegmentDirection::Left:
        if (leftCol_ > 0) --leftCol_;
        break;
    case SegmentDirection::Right:
        if (leftCol_ + 2 < cols_ - 1) ++leftCol_;
        break;
    case SegmentDirection::Up:
        if (topRow_ > 0) --topRow_;
        break;
    case SegmentDirection::Down:
        if (topRow_ + 2 < rows_ - 1) ++topRow_;
        break;
    }
    return editWindow(before);
}

} // namespace mapedit
