#pragma once
// The segment project window's state and buttons: a grid of segment names
// (identifier, columns, rows; stored in a 24-byte .mp file), the folder the
// segment files lie in, and the 3 x 3 block of segments (the segment window)
// that the main window edits. The window itself only shows this state.

#include "core/map/file_result.h"
#include "core/map/file_stamp.h"
#include "core/map/recovery_copy.h"
#include "core/segments/project_file.h"
#include "core/segments/segment_files.h"
#include "core/segments/segment_holder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mapedit {

class EditorSession;

inline constexpr char kSegmentSaveQuestion[] = "작업중인 맵을 저장하시겠습니까?";
inline constexpr char kSegmentCancelledText[] = "취소 되었습니다";
// Followed by the window's place and the project's size: a recovery copy
// whose window does not lie in its project (its cells would go into other
// segments than they came from).
inline constexpr char kWindowOutsideProjectText[] = "The segment window lies outside its project: ";

inline constexpr int kWindowSegments = 3; // the segment window is 3 x 3 segments

enum class SegmentDirection { Left, Right, Up, Down };

// How "进行编辑" (and every move of the window) ended; true when editing runs.
struct EditOutcome {
    enum Kind {
        Editing,   // the window was loaded and is being edited
        Cancelled, // the save question was cancelled, or its save dialog: nothing changed
        Refused,   // a message said why (no folder, a file not read or not written)
    };
    Kind kind = Editing;
    EditOutcome(Kind k) : kind(k) {} // NOLINT: a kind is an outcome
    explicit operator bool() const { return kind == Editing; }
    bool operator==(Kind k) const { return kind == k; }
};

class SegmentProject {
public:
    // The session owns the project; the project reads and changes the
    // session's map and flags through it.
    explicit SegmentProject(EditorSession& session);
    ~SegmentProject();
    SegmentProject(const SegmentProject&) = delete;
    SegmentProject& operator=(const SegmentProject&) = delete;

    // The three fields as the user typed them.
    std::string edIdent = "A";
    std::string edCol = "3";
    std::string edRow = "3";
    // Folder of the project file, ending with a separator; empty for a
    // project that has not been saved or opened.
    std::string projectDir;
    // Names of the segments in the segment window, [column offset][row
    // offset]; empty where the window reaches past the project's edge.
    std::string windowNames[kWindowSegments][kWindowSegments];
    // The window's segment files as it loaded or last saved them; a save
    // names the files that changed since before it writes over them.
    FileStamp windowStamps[kWindowSegments][kWindowSegments];
    int32_t originX = 0;
    int32_t originY = 0;

    // --- The name grid ------------------------------------------------------
    void fillGrid(const std::string& ident, int32_t cols, int32_t rows);
    const std::string& gridIdent() const { return gridIdent_; }
    int32_t colCount() const { return cols_; }
    int32_t rowCount() const { return rows_; }
    std::string cellName(int col, int row) const; // empty outside the grid
    // The grid's top-left visible cell.
    int32_t leftCol() const { return leftCol_; }
    int32_t topRow() const { return topRow_; }
    // Scrolls the grid; each coordinate is kept to 0..count - 1.
    void scrollTo(int32_t col, int32_t row);

    // --- Files ----------------------------------------------------------------
    FileResult saveProject(const std::string& path) const;
    // The fields show the file's identifier and counts. Bytes missing from a
    // short file count as zero. A file that cannot be read, or whose
    // identifier would name files outside the folder, changes nothing.
    FileResult loadProject(const std::string& path);

    void collectWindow();

    // --- Buttons --------------------------------------------------------------
    // Refused with a message when the identifier is not safe.
    bool btnNewClick();
    // False when the dialog was cancelled (no reason) or the file could not be
    // written (reported; the folder is taken all the same).
    FileResult btnSaveClick();
    // False when the dialog was cancelled (no reason) or the file could not be
    // read or names unsafe segments (reported; the previous project stays).
    FileResult btnOpenClick();
    // Open with the file already chosen (a project named on the command line
    // or opened from the desktop): as Open after its dialog.
    FileResult openProjectFile(const std::string& chosen);
    // Editing when segment editing runs and the project window is to close.
    EditOutcome btnEditClick();
    // Ends segment editing; the project window closes.
    void btnCancelClick();
    bool btnSaveSegsClick();
    // Moves the segment window one segment where the project allows, then
    // loads it again as btnEditClick does (whose result it returns). A
    // cancelled question leaves the window where it was.
    EditOutcome moveWindow(SegmentDirection direction);
    // Scrolls the grid so that (col, row) is its top-left cell, then loads the
    // window as btnEditClick does (whose result it returns); a cancelled
    // question leaves the window where it was, as moveWindow does. For views
    // that pick the window's place directly (the World window).
    EditOutcome moveWindowTo(int32_t col, int32_t row);

    // --- Holds ------------------------------------------------------------------
    // While a window is edited its segments are held (segment_holds.h): a
    // window with a segment another editor holds is refused, before the save
    // question, with a message naming each hold; nothing changes. Holds go
    // as the window moves on, when editing is cancelled and with the session.
    SegmentHolder& holder();
    // Tests judge holds by a clock and processes of their own. Releases the
    // holds kept so far.
    void setHoldEnvironment(const HoldEnvironment& env);
    const HoldEnvironment& holdEnvironment() const { return *holdEnv_; }
    // The names of the window whose top-left segment is (col, row), in
    // reading order, without the empty ones.
    std::vector<std::string> windowSegmentsAt(int32_t col, int32_t row) const;
    // The names of the window being edited (windowNames), likewise.
    std::vector<std::string> windowSegments() const;
    // Keeps the holds of the window being edited, and none while no window
    // is edited.
    void holdOnlyEditedWindow();

    // --- Recovery ---------------------------------------------------------------
    // The window a recovery copy names becomes the one being edited (its
    // cells come from the copy, not from the files). Refused, changing
    // nothing, when its folder or identifier fails the checks of a project
    // opened by hand, or when its top-left segment is not in the project.
    FileResult reopenWindow(const SegmentWindowRef& ref);
    // The window as a recovery copy records it.
    SegmentWindowRef windowRef() const;

private:
    // What a cancelled or failed edit puts back.
    struct WindowState {
        int32_t leftCol = 0, topRow = 0, originX = 0, originY = 0;
        std::string names[kWindowSegments][kWindowSegments];
    };
    WindowState windowState() const;
    void restore(const WindowState& state);
    // Saves the map on request; Cancelled or Refused stop the edit.
    EditOutcome askToSave();
    EditOutcome editWindow(const WindowState& before);
    void setProjectDirFrom(const std::string& chosen);
    std::string projectPath(const std::string& chosen) const;
    // Refused (with the message) when another editor holds a segment of the
    // window at the grid's top-left cell.
    bool refuseHeldWindow();
    // Holds the segments of windowNames; false (with the message) when
    // another editor was quicker.
    bool holdWindow();

    EditorSession& session_;
    std::string gridIdent_;
    bool named_ = false; // the grid starts as 3 x 3 empty cells
    int32_t cols_ = 3;
    int32_t rows_ = 3;
    int32_t leftCol_ = 0;
    int32_t topRow_ = 0;
    const HoldEnvironment* holdEnv_ = &SystemHoldEnvironment();
    std::unique_ptr<SegmentHolder> holder_; // made at the first hold
};

} // namespace mapedit
