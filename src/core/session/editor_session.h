#pragma once
// The editing session: everything the main window owns (the map, the undo
// copy, the view settings, the tool state, the palettes' state and the image
// libraries) with every command that changes it. The window, the script runner
// and the tests all drive the editor through this one object; side effects that
// need a person or a screen go through the EditorHost.

#include "core/host/editor_host.h"
#include "core/images/library_set.h"
#include "core/map/map_document.h"
#include "core/objects/object_browser.h"
#include "core/tools/object_placement.h"
#include "core/objects/object_set_palette.h"
#include "core/session/conflict_resolution.h"
#include "core/session/edit_history.h"
#include "core/session/history_steps.h"
#include "core/session/recent_picks.h"
#include "core/session/region_editing.h"
#include "core/session/region_tool.h"
#include "core/session/segment_project.h"
#include "core/session/shown_files.h"
#include "core/session/tile_flags.h"
#include "core/tools/tool_context.h"
#include "core/tools/tool_state.h"
#include "core/session/view_settings.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mapedit {

// The state of the three tile palettes that the tools read.
struct PaletteState {
    int32_t tileSetCount = 0;      // sets of the "Tile" palette
    TileFlags setFlags;            // "Tile.atr" flags, one per set
    int32_t mainPalRow = 0;        // current row of the "Tile" palette
    int32_t tileDetailRow = 0;     // current cell of the "Tile Detail" palette
    int32_t tileDetailCol = 0;
    int32_t smallSetCount = 0;     // sets of the "Small Tile" palette
};

// A rectangle in paint-box pixels.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const PixelRect&) const = default;
};

enum class Layer { Background, Middle, Objects, AttribMarks, Transparency };
// What the view can hide besides the five layer switches.
enum class ViewExtra { Lights, Doors, RegionOverlay };

// How Save As ended.
enum class SaveOutcome { Saved, Cancelled, Failed };

// Keys the session reacts to (virtual-key codes).
inline constexpr int kKeyZ = 90;
inline constexpr int kKeyF1 = 112;
inline constexpr int kKeyF5 = 116;
inline constexpr int kKeyF11 = 122;

inline constexpr char kAskSaveText[] = "文件以被更新，是否保存?";
inline constexpr char kUseSegmentToolText[] = "Use Segment Tool";
inline constexpr char kConvertDoneText[] = "转换完成!!";
// Batch Convert(Old) when some files failed: followed by each file and why.
inline constexpr char kConvertFailedText[] = "Not converted: ";
inline constexpr char kUntitledText[] = "未命名";
inline constexpr char kUnsavedText[] = "未保存";
inline constexpr char kSizeLimitText[] = "地图大小（最大支持 999 x 999）";

class EditorSession {
public:
    explicit EditorSession(EditorHost& host);
    // A session on a document that the caller keeps, as it stands, so that
    // many short sessions can share one grid (one start-up clears it).
    EditorSession(EditorHost& host, MapDocument& doc);

    // --- Start-up -------------------------------------------------------
    // Creation of the main window: start values, libraries of `folder` (the
    // working folder; empty means the current one), the empty map.
    void formCreate(const std::string& folder = {}, ImageLibrary::TickSource tick = {});
    // First showing: Block mode and the palettes' set counts.
    void formShow();
    void resetMap();
    void sizeMapView();
    void timer1Timer();
    bool formCloseQuery() { return askSave(); }

    // --- Document commands (File menu) ---------------------------------
    // Each returns false when it failed or was refused; the reason has been
    // shown through the host.
    // The save prompt: false when the command asking must stop (Cancel, or a
    // Yes whose save was cancelled or failed), so no change is lost.
    bool askSave();
    bool newMap();
    bool openMap();
    bool openOldFormat();
    // Open with the file already chosen (named on the command line, dropped
    // on the window, a recent file): the save prompt and the refusal during
    // segment editing as in Open, no dialog; a failed load shows its reason.
    bool openMapFile(const std::string& path);
    bool save();
    bool saveAs();
    SaveOutcome runSaveAs();
    bool resize();
    // Sets the map's size as Resize does (cells outside stay in the grid),
    // without its dialog: for edits that grow the map back, and their undo.
    void applyMapSize(int width, int height);
    bool clearEdited();
    bool batchConvertOld();

    // --- View controls ---------------------------------------------------
    void zoomIn();
    void zoomOut();
    void toggleLayer(Layer layer);
    bool layerChecked(Layer layer) const;
    void toggleViewExtra(ViewExtra extra);
    bool viewExtraShown(ViewExtra extra) const;
    void mapScroll();
    void shiftMap(int dx, int dy);
    void setObjectViewNormalSize(bool on) {
        objectViewNormalSize_ = on;
        objectBrowser_.setNormalSize(on);
    }
    bool objectViewNormalSize() const { return objectViewNormalSize_; }
    std::string zoomLabel() const;

    // --- Tool state and mouse dispatch -------------------------------------
    void setEditMode(EditMode mode);                  // SpeedButton1..6
    void drawTargetItemClicked(DrawTarget target);    // the Tools menu radio items
    // The draw target chosen elsewhere (the tool bar's target button, a
    // pick): as a palette click sets it, the Tools menu's marks as they are.
    void setDrawTarget(DrawTarget target);
    std::optional<DrawTarget> checkedDrawTargetItem() const { return checkedTarget_; }
    std::pair<int, int> mouseToCell(int x, int y) const;
    // Whether a middle-button press on the map does nothing in the current
    // mode (then the window pans with it): Erase and Attrib act with every
    // button, Limit on big tiles too; the region tool, only the left one.
    bool middleButtonFree() const;
    void mapPaintMouseDown(MouseButton button, const ShiftState& shift, int x, int y);
    void mapPaintMouseMove(const ShiftState& shift, int x, int y);
    // The release ends the stroke: what the press and the drag after it
    // changed is one row of the History. No tool acts on it.
    void mapPaintMouseUp() { endStroke(); }
    // A press at a known cell that starts a stroke, as mapPaintMouseDown does
    // (in Pick mode it picks instead, and the mode ends).
    void pressAtCell(MouseButton button, const ShiftState& shift, int col, int row);
    // The same with the cell already known (scripts name cells, not pixels).
    void mouseDownAtCell(MouseButton button, const ShiftState& shift, int col, int row);
    void mouseMoveAtCell(const ShiftState& shift, int col, int row);
    void formKeyDown(int key, const ShiftState& shift);
    void undo();
    void clearSelection();
    // Cells of an object set, as (x, y, hasObject) in list order.
    struct SelectionCell {
        int x = 0, y = 0;
        bool hasObject = false;
    };
    void setSelection(const std::vector<SelectionCell>* cells);
    // The rectangles the focus cursor outlines for a cell, in paint-box pixels.
    std::vector<PixelRect> focusRects(int col, int row) const;
    // The full repaint covered the cursor.
    void mapRepainted() { tools_.focusShown = false; }

    // --- Palettes ---------------------------------------------------------
    void mainPalClick(int row);
    void mainPalKeyDown(int key);
    void tileDetailClick(int row, int col);
    int selectedTile() const;
    void smallPalClick(int row);
    int tileDetailRowCount() const;
    int smallTileRowCount() const;

    // --- Cell move -------------------------------------------------------
    bool cellMoveInsert(const std::string& picture, const std::string& offset);
    bool cellMoveDelete(const std::string& picture);

    // --- Object set palette ---------------------------------------------------
    // A click on a row: the Object Tile Set target and its outline.
    void objectSetGridClick(int row);
    // A key in the palette's grid (F5 repaints the map here).
    SetKeyAction objectSetKeyDown(int key, const ShiftState& shift);
    // The "Load" and "Save" buttons; false when the file failed (reported).
    bool objectSetLoadClick();
    bool objectSetSaveClick();

    // --- History of edits ---------------------------------------------------
    // The window attaches a history that watches every change of the grid;
    // scripts run without one, so nothing here changes what they do.
    void attachHistory(EditHistory* history);
    EditHistory* history() const { return history_; }
    // Back to the state right after row `serial` (an entry, or the first row
    // for the state the history began with). This is an edit of its own: the
    // undo snapshot first (Ctrl+Z returns to the state before the jump),
    // MapModified, and a new entry. False, and nothing done, when there is no
    // such row or the map is in that state already.
    bool jumpToHistory(uint64_t serial);
    // The same, its row named `rowName` (a step of the walk below).
    bool jumpToHistory(uint64_t serial, const std::string& rowName);
    // "Step Back" and "Step Forward": the History one row at a time.
    HistorySteps& historySteps() { return historySteps_; }
    const HistorySteps& historySteps() const { return historySteps_; }

    // --- Pick and Paint Selection -------------------------------------------
    // Takes what cell (col, row) holds into the palettes and the draw target,
    // so the next click paints the same: the layer of the draw target when
    // the cell has it, else its object, small tile or big tile (the first it
    // has). False, and nothing changed, when the cell holds none of them.
    bool pickAt(int col, int row);
    // The picks painted with lately, and taking one of them back as the
    // palettes' choice and the draw target (false when it no longer can be:
    // a library that is not loaded).
    const RecentPicks& recentPicks() const { return recentPicks_; }
    bool takePick(const RecentPick& pick);
    // The window's Pick mode: the next press on the map picks instead of
    // painting, then the mode ends.
    void setPickMode(bool on);
    bool pickMode() const { return pickMode_; }
    // The current mode and pick applied to every selected cell (or big-tile
    // block) as one edit: one undo snapshot, one History row, through the
    // same tools a click runs. False, and nothing changed, when the
    // selection is empty or the mode and target paint nothing by a click
    // without a dialog.
    bool paintSelection();
    // The grid now holds another map (open, New, segment window, a restored
    // copy): the history starts again from it, its first row named `start`.
    void restartHistory(std::string start = "Start");

    // --- Regions: selection, layer choice, clipboard, replace ---------------
    RegionEditing& regions() { return regions_; }
    const RegionEditing& regions() const { return regions_; }
    // The window's Select mode and paste stamp (off at start; scripts never
    // turn it on).
    RegionTool& regionTool() { return regionTool_; }
    const RegionTool& regionTool() const { return regionTool_; }

    // --- Conflicts of a merge beside the open map ----------------------------
    ConflictResolution& conflicts() { return conflicts_; }
    const ConflictResolution& conflicts() const { return conflicts_; }

    // --- Files changed on disk ------------------------------------------------
    // The open map's file or the segment window's files, read again when
    // another program writes them.
    ShownFiles& shownFiles() { return shownFiles_; }
    const ShownFiles& shownFiles() const { return shownFiles_; }

    // --- State ------------------------------------------------------------
    MapDocument& doc() { return doc_; }
    const MapDocument& doc() const { return doc_; }
    ToolState& tools() { return tools_; }
    const ToolState& tools() const { return tools_; }
    ViewSettings& view() { return view_; }
    const ViewSettings& view() const { return view_; }
    LibrarySet& libraries() { return libs_; }
    ObjectBrowser& objectBrowser() { return objectBrowser_; }
    const ObjectBrowser& objectBrowser() const { return objectBrowser_; }
    PaletteState& palettes() { return palettes_; }
    const PaletteState& palettes() const { return palettes_; }
    ObjectSetPalette& objectSets() { return objectSets_; }
    const ObjectSetPalette& objectSets() const { return objectSets_; }
    EditorHost& host() { return host_; }
    const std::string& startDir() const { return startDir_; }
    const std::string& workDir() const { return workDir_; }
    int paintBoxWidth() const { return paintWidth_; }
    int paintBoxHeight() const { return paintHeight_; }
    const std::string& statusText(StatusPanel panel) const;
    // The map now belongs to this file: its path and name go to the status bar.
    void adoptFileName(const std::string& path);
    ToolContext toolContext();

    // Segment editing hooks: the origin of the segment window in the whole
    // map and the name of its top-left segment.
    int segmentOriginX = 0;
    int segmentOriginY = 0;
    std::string segmentTopLeftName;
    // Saves the segment window when the save prompt is answered Yes during
    // segment editing.
    std::function<bool()> saveSegmentsHook; // false when not every segment was saved
    // Called after the map or the segment window was written successfully
    // (Save As, or the segment window saved back into its files).
    std::function<void()> documentSavedHook;
    // The segment project window's state (it sets saveSegmentsHook).
    SegmentProject& segments() { return segments_; }
    const SegmentProject& segments() const { return segments_; }

private:
    bool takeBigTile(int picture);
    bool takeSmallTile(int picture);
    bool takeObject(int object);
    void notePaintedPick();
    friend class RegionEditing; // notes its edits like every other command
    friend class ConflictResolution;
    friend class RegionTool;    // shows the cell under the mouse like a move does
    friend class ShownFiles;    // a reload is an edit with its snapshot and row

    // Shows the size dialog starting at `width` x `height`.
    bool executeSizeDialog(int& width, int& height);
    bool openWith(bool convertOld, std::optional<std::string> given);
    bool loadChosenFile(const std::string& chosen, bool convertOld);
    bool refuseDuringSegments();
    void setStatus(StatusPanel panel, const std::string& text);
    void applyZoom();
    void dispatchLeftClick(const ShiftState& shift, int col, int row);
    void eraseFocus();
    // The Object tool asks the browser for its picture at the click.
    void putObjectAt(int col, int row, const ShiftState& shift) {
        ToolContext ctx = toolContext();
        PutObjectAt(ctx, col, row, shift, objectBrowser_.selectedObjectNumber());
    }
    // The Object Tile Set tool takes the palette's current set at the click.
    void putObjectSet(int col, int row);
    void setFocusAt(int col, int row);
    // The cell under the mouse in the status bar (the whole map's position
    // during segment editing).
    void showCoords(int col, int row);
    // What a move shows in Select mode: the cell in the status bar and the
    // one-cell cursor on it.
    void showCellUnderMouse(int col, int row);
    // After a command that may have changed cells; col/row -1 when it has no
    // cell. `always`: a row even when no cell changed (a Take of the side the
    // cells already hold is still a step of its own).
    void noteEdit(std::string tool, int col = -1, int row = -1, bool always = false);
    // The same for an edit that knows the stretches of cells it may have
    // changed (x, first row, length; by column, then row): the History files
    // them without comparing the map.
    void noteEditWithin(std::string tool, int col, int row, const std::vector<CellRun>& stretches);
    // The undo snapshot of an edit about to write up to `cells` cells: the
    // History's copy of the grid when the edit covers most of it and the
    // grid is level with the copy, so a large paste copies the map once
    // instead of twice.
    void saveUndoBefore(size_t cells);
    // The same for a step of the mouse: merged into the row of the press
    // while the stroke lasts.
    void noteStrokeStep(std::string tool, int col, int row);
    bool recordEdit(std::string tool, int col, int row, bool always, bool merge);
    void beginStroke();
    void endStroke();
    // Tells the host which cells the History's newest entry changed.
    void reportChangedCells();
    std::string resolvePath(const std::string& path) const;

    EditorHost& host_;
    EditHistory* history_ = nullptr;
    std::unique_ptr<MapDocument> ownDoc_; // empty when the caller keeps the document
    MapDocument& doc_;
    ToolState tools_;
    ViewSettings view_;
    LibrarySet libs_;
    PaletteState palettes_;
    ObjectSetPalette objectSets_;
    std::optional<DrawTarget> checkedTarget_;
    // The press in progress and the History row its steps go into (0: none
    // yet).
    struct Stroke {
        bool open = false;
        uint64_t row = 0;
        uint64_t generation = 0;
    };
    Stroke stroke_;
    // What the size dialog shows for New: the size last chosen in it.
    int lastChosenWidth_ = 20;
    int lastChosenHeight_ = 20;
    bool objectViewNormalSize_ = false;
    std::string startDir_;
    std::string workDir_;
    int paintWidth_ = 0;
    int paintHeight_ = 0;
    std::string status_[4];
    ObjectBrowser objectBrowser_{libs_, tools_, host_};
    SegmentProject segments_{*this}; // after saveSegmentsHook, which it sets
    RegionEditing regions_{*this};
    ConflictResolution conflicts_{*this};
    HistorySteps historySteps_{*this};
    bool pickMode_ = false;
    RecentPicks recentPicks_;
    RegionTool regionTool_{*this};
    ShownFiles shownFiles_{*this};
};

} // namespace mapedit
