/*
 * Keeps a named grid of segments (an identifier with column and row counts), the folder its files
 * lie in, and the 3 x 3 window of that grid that the session's map edits. The buttons fill the
 * fields, read or write the project file and choose the window's place. Every edit of a window
 * goes through editWindow, which checks holds, asks about the map's unsaved changes, collects the
 * window's names, takes its holds and loads it through EditSegments, and puts the previous place
 * back when any step stops. The session shares the origin, the top-left name, the save hook and
 * its segmentEditing flag with this class. The holder is made lazily from the hold environment, so
 * a test's environment has to be set before the first hold.
 */
#include "core/session/segment_project.h"

#include "core/map/file_io.h"

#include "core/session/editor_session.h"
#include "core/segments/segment_files.h"
#include "core/session/segment_editing.h"
#include "core/util/text_utils.h"

#include <cstring>
#include <filesystem>

namespace mapedit {

// Recovery copies keep the window's stamps in one flat array indexed column * 3 + row, so its
// length must be the window's nine cells.
static_assert(kRecoveryWindowFiles == kWindowSegments * kWindowSegments);

namespace {

// Keeps an index in 0..count - 1. For example, 5 of 3 gives 2 and -1 gives 0. A count of 0 also
// gives 0, because 0 - 1 is then raised back to 0.
int32_t clampIndex(int32_t i, int32_t count) {
    if (i >= count) i = count - 1;
    return i < 0 ? 0 : i;
}

} // namespace

// The hook lets the session's save prompt write the segment window through SaveSegments without
// knowing about this class.
SegmentProject::SegmentProject(EditorSession& session) : session_(session) {
    // The save prompt saves the segment window while it is edited.
    session_.saveSegmentsHook = [this] { return SaveSegments(session_); };
}

SegmentProject::~SegmentProject() = default; // the holder releases every hold

// --- The name grid ------------------------------------------------------------

void SegmentProject::fillGrid(const std::string& ident, int32_t cols, int32_t rows) {
    // The current scroll place is kept but clamped to the new counts. For example, column 4 in a
    // grid that becomes 3 wide becomes 2.
    cols_ = ClampSegmentCount(cols);
    rows_ = ClampSegmentCount(rows);
    gridIdent_ = ident;
    named_ = true;
    leftCol_ = clampIndex(leftCol_, cols_);
    topRow_ = clampIndex(topRow_, rows_);
}

std::string SegmentProject::cellName(int col, int row) const {
    // Until fillGrid has run, every cell is nameless, so windows collected before a New, Open or
    // recovery have only empty names.
    if (!named_ || col < 0 || row < 0 || col >= cols_ || row >= rows_) return {};
    return SegmentName(gridIdent_, col, row);
}

void SegmentProject::scrollTo(int32_t col, int32_t row) {
    leftCol_ = clampIndex(col, cols_);
    topRow_ = clampIndex(row, rows_);
}

// --- Files --------------------------------------------------------------------

FileResult SegmentProject::saveProject(const std::string& path) const {
    // The counts are written as parsed from the typed fields, not from the grid, so unsaved edits
    // to the fields are what the file gets.
    return WriteProjectFile(path, {TrimBlanks(edIdent), ParseIntDef(edCol, 0), ParseIntDef(edRow, 0)});
}

FileResult SegmentProject::loadProject(const std::string& path) {
    ProjectFileFields fields;
    FileResult read = ReadProjectFile(path, fields);
    if (!read) return read;
    // The identifier is checked trimmed, but the field keeps the file's text as read; callers trim
    // it again before naming segments.
    if (!IsSafeSegmentIdent(TrimBlanks(fields.ident)))
        return FileResult::failure(kBadIdentText + TrimBlanks(fields.ident) + " (" + path + ")");
    edIdent = fields.ident;
    edCol = std::to_string(fields.cols);
    edRow = std::to_string(fields.rows);
    return read;
}

void SegmentProject::collectWindow() {
    // Clearing first leaves cells past the project's right or bottom edge empty. For example, with
    // 4 columns and leftCol_ 2, only offsets 0 and 1 get names.
    for (auto& column : windowNames)
        for (std::string& name : column) name.clear();
    for (int j = 0; j < kWindowSegments && topRow_ + j < rows_; ++j)
        for (int i = 0; i < kWindowSegments && leftCol_ + i < cols_; ++i)
            windowNames[i][j] = cellName(leftCol_ + i, topRow_ + j);
    session_.segmentTopLeftName = windowNames[0][0];
}

std::vector<std::string> SegmentProject::windowSegmentsAt(int32_t col, int32_t row) const {
    std::vector<std::string> names;
    // Works like collectWindow for any top-left cell without touching windowNames, so holds can be
    // checked at a new place before anything changes.
    for (int j = 0; j < kWindowSegments && row + j < rows_; ++j)
        for (int i = 0; i < kWindowSegments && col + i < cols_; ++i)
            if (std::string name = cellName(col + i, row + j); !name.empty()) names.push_back(std::move(name));
    return names;
}

std::vector<std::string> SegmentProject::windowSegments() const {
    std::vector<std::string> names;
    for (int j = 0; j < kWindowSegments; ++j)
        for (int i = 0; i < kWindowSegments; ++i)
            if (!windowNames[i][j].empty()) names.push_back(windowNames[i][j]);
    return names;
}

// --- Holds --------------------------------------------------------------------

SegmentHolder& SegmentProject::holder() {
    // The holder is bound to whichever environment is current when the first hold is taken.
    if (!holder_) holder_ = std::make_unique<SegmentHolder>(*holdEnv_);
    return *holder_;
}

void SegmentProject::setHoldEnvironment(const HoldEnvironment& env) {
    // The old holder is dropped first so that no holder outlives the environment it was made with.
    holder_.reset();
    holdEnv_ = &env;
}

bool SegmentProject::refuseHeldWindow() {
    if (projectDir.empty()) return false; // nothing is loaded without a folder
    const std::vector<SegmentHold> held =
        LiveHoldsOn(projectDir, windowSegmentsAt(leftCol_, topRow_), *holdEnv_, holder().editorId());
    if (held.empty()) return false;
    session_.host().showWarning(HeldSegmentsText(held));
    return true;
}

bool SegmentProject::holdWindow() {
    // With no folder nothing can be held; EditSegments then refuses with its own message.
    if (projectDir.empty()) return true;
    const std::vector<SegmentHold> held = holder().take(projectDir, windowSegments());
    if (held.empty()) return true;
    session_.host().showWarning(HeldSegmentsText(held));
    return false;
}

void SegmentProject::holdOnlyEditedWindow() {
    // With no holder yet, nothing has been held, so there is nothing to keep or release.
    if (!holder_) return;
    if (session_.doc().segmentEditing && !projectDir.empty())
        holder_->keepOnly(projectDir, windowSegments());
    else
        holder_->releaseAll();
}

// --- Buttons ------------------------------------------------------------------

void SegmentProject::setProjectDirFrom(const std::string& chosen) {
    std::filesystem::path p(chosen);
    // A relative choice is resolved against the work folder. For example, "maps/a.mp" in "/w"
    // gives the folder "/w/maps/". A bare "a.mp" with no work folder leaves the folder empty.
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
    // Counts that are zero, negative or not numbers leave the grid as it is, without a message.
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
    // A failure with no reason tells the caller that the dialog was cancelled rather than that
    // something went wrong.
    if (!chosen) return FileResult::failure({});
    setProjectDirFrom(*chosen);
    FileResult saved = saveProject(projectPath(*chosen));
    if (!saved) session_.host().showError(saved.reason);
    return saved;
}

FileResult SegmentProject::btnOpenClick() {
    const std::optional<std::string> chosen = session_.host().chooseProjectFileToOpen();
    if (!chosen) return FileResult::failure({});
    return openProjectFile(*chosen);
}

FileResult SegmentProject::openProjectFile(const std::string& chosen) {
    const std::string path = projectPath(chosen);
    // loadProject writes the fields before the folder check runs, so these copies let a failed
    // check put them back.
    const std::string before[] = {edIdent, edCol, edRow};
    FileResult loaded = loadProject(path);
    if (loaded) loaded = CheckProjectPlace(std::filesystem::path(path).parent_path().string(), edIdent);
    if (!loaded) {
        edIdent = before[0], edCol = before[1], edRow = before[2];
        session_.host().showError(loaded.reason);
        return loaded;
    }
    // The folder changes only once both the file and its place have passed, so a failed open keeps
    // the previous project usable.
    setProjectDirFrom(chosen);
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
    // The origin is written to the session as well as the project, since the session keeps its own
    // copy of it.
    originX = session_.segmentOriginX = state.originX;
    originY = session_.segmentOriginY = state.originY;
    for (int i = 0; i < kWindowSegments; ++i)
        for (int j = 0; j < kWindowSegments; ++j) windowNames[i][j] = state.names[i][j];
    session_.segmentTopLeftName = windowNames[0][0];
}

EditOutcome SegmentProject::askToSave() {
    // An unmodified map needs no question, and the edit goes on.
    if (!session_.doc().modified) return EditOutcome::Editing;
    const SaveAnswer answer = session_.host().askSave(kSegmentSaveQuestion);
    if (answer == SaveAnswer::Cancel) return EditOutcome::Cancelled;
    if (answer == SaveAnswer::No) return EditOutcome::Editing;
    // The grid goes back where it came from: into its segment files while a
    // segment window is edited, otherwise through Save As like any map.
    if (session_.doc().segmentEditing)
        return SaveSegments(session_) ? EditOutcome::Editing : EditOutcome::Refused;
    // A failed Save As stops the edit like a refused segment save, because the map's changes are
    // still not on disk.
    switch (session_.runSaveAs()) {
    case SaveOutcome::Saved: return EditOutcome::Editing;
    case SaveOutcome::Cancelled: return EditOutcome::Cancelled;
    case SaveOutcome::Failed: break;
    }
    return EditOutcome::Refused;
}

EditOutcome SegmentProject::editWindow(const WindowState& before) {
    // A window someone else edits is refused before anything is asked,
    // saved or loaded.
    if (refuseHeldWindow()) {
        restore(before);
        return EditOutcome::Refused;
    }
    // Nothing moves or loads until the map's changes are safe or given up.
    if (const EditOutcome asked = askToSave(); !asked) {
        restore(before);
        return asked;
    }
    // The origin is the window's top-left in map cells. For example, leftCol_ 2 gives 2 *
    // kSegmentCells.
    originX = leftCol_ * kSegmentCells;
    originY = topRow_ * kSegmentCells;
    session_.segmentOriginX = originX;
    session_.segmentOriginY = originY;
    collectWindow();
    // Another editor may have taken a segment since the look above.
    if (holdWindow() && EditSegments(session_)) {
        holdOnlyEditedWindow();
        return EditOutcome::Editing;
    }
    // A segment held or not read: the grid still holds the old window.
    if (!projectDir.empty()) restore(before);
    // Runs after the names are settled, so holds follow windowNames, or all go when no window is
    // being edited.
    holdOnlyEditedWindow();
    return EditOutcome::Refused;
}

// The window is the one at the grid's current scroll place, with the current state as what a
// refusal puts back.
EditOutcome SegmentProject::btnEditClick() { return editWindow(windowState()); }

void SegmentProject::btnCancelClick() {
    // The flag is cleared first so that holdOnlyEditedWindow releases every hold.
    session_.doc().segmentEditing = false;
    holdOnlyEditedWindow();
}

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
        // The window moves right only while its right column stays inside the grid. With 5
        // columns, leftCol_ 1 becomes 2, but 2 stays, since 4 < 4 fails. A grid 3 or fewer columns
        // wide never moves.
        if (leftCol_ + 2 < cols_ - 1) ++leftCol_;
        break;
    case SegmentDirection::Up:
        if (topRow_ > 0) --topRow_;
        break;
    case SegmentDirection::Down:
        if (topRow_ + 2 < rows_ - 1) ++topRow_;
        break;
    }
    // editWindow runs even when the window could not move, so the same window is loaded again
    // after the save question.
    return editWindow(before);
}

EditOutcome SegmentProject::moveWindowTo(int32_t col, int32_t row) {
    const WindowState before = windowState();
    // scrollTo clamps the place to the grid, so a place outside it loads the nearest window
    // instead.
    scrollTo(col, row);
    return editWindow(before);
}

// --- Recovery -----------------------------------------------------------------

FileResult SegmentProject::reopenWindow(const SegmentWindowRef& ref) {
    if (FileResult checked = CheckProjectPlace(ref.projectDir, ref.ident); !checked) return checked;
    const int32_t cols = ClampSegmentCount(ref.cols), rows = ClampSegmentCount(ref.rows);
    // The place is checked against the clamped counts, while the message gives the counts as the
    // copy recorded them.
    if (ref.leftCol < 0 || ref.topRow < 0 || ref.leftCol >= cols || ref.topRow >= rows)
        return FileResult::failure(kWindowOutsideProjectText + std::string("column ") +
                                   std::to_string(ref.leftCol) + ", row " + std::to_string(ref.topRow) +
                                   " of " + std::to_string(ref.cols) + " x " + std::to_string(ref.rows) +
                                   " segments");
    projectDir = ref.projectDir;
    if (projectDir.back() != '/') projectDir += '/';
    const std::string ident = TrimBlanks(ref.ident);
    edIdent = ident;
    edCol = std::to_string(ref.cols);
    edRow = std::to_string(ref.rows);
    fillGrid(ident, ref.cols, ref.rows);
    scrollTo(ref.leftCol, ref.topRow);
    originX = session_.segmentOriginX = leftCol_ * kSegmentCells;
    originY = session_.segmentOriginY = topRow_ * kSegmentCells;
    collectWindow();
    for (int i = 0; i < kWindowSegments; ++i)
        for (int j = 0; j < kWindowSegments; ++j) windowStamps[i][j] = ref.stamps[size_t(i * kWindowSegments + j)];
    // With the flag set, a later save writes the window into its segment files and not through
    // Save As.
    session_.doc().segmentEditing = true;
    // The restored window is held where nobody else holds it; its cells are
    // the copy's whatever the files hold, so a hold elsewhere stops nothing.
    holder().take(projectDir, windowSegments());
    holdOnlyEditedWindow();
    return FileResult::success();
}

SegmentWindowRef SegmentProject::windowRef() const {
    // The place comes from the origin, which only a load sets, so scrolling the grid afterwards
    // does not change the window the copy records.
    SegmentWindowRef ref{projectDir, gridIdent_, cols_, rows_, originX / kSegmentCells, originY / kSegmentCells, {}};
    for (int i = 0; i < kWindowSegments; ++i)
        for (int j = 0; j < kWindowSegments; ++j) ref.stamps[size_t(i * kWindowSegments + j)] = windowStamps[i][j];
    return ref;
}

} // namespace mapedit
