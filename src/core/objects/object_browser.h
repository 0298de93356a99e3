#pragma once
// The object browser ("Objects"): which object library it shows, how large
// its pictures are drawn, its one-row grid of pictures and the current column,
// and the object number the Object tool places.

#include <cstdint>

namespace mapedit {

class EditorHost;
class ImageLibrary;
class LibrarySet;
struct ToolState;

// The grid has at most this many columns; pictures beyond it cannot be picked.
inline constexpr int kBrowserMaxColumns = 65535;
// The library list's indexes that choose a library; others mean no selection.
inline constexpr int kBrowserLibraryLimit = 15;
inline constexpr int kBrowserColumnWidth = 24;
inline constexpr int kBrowserNormalColumnWidth = 48;

class ObjectBrowser {
public:
    // The window's creation: half-size pictures, the first library.
    ObjectBrowser(LibrarySet& libraries, ToolState& tools, EditorHost& host);

    // Each showing and each library change: column width and column count.
    void formShow();
    // The library list's selection changed to `index`.
    void cbOrbIndexListChange(int index);
    // A click in the grid on column `col`. A column the grid does not have is
    // a click beside the cells, which changes nothing.
    void objGridClick(int col);

    // The object number of the current column, -1 when it shows no picture.
    int selectedObjectNumber() const;
    // The library shown (null for an extra library that was not created).
    ImageLibrary* library() const;
    // The library's picture count as its header states it (0 without one).
    int pictureCount() const;
    // Whether the cell of column `col` shows a picture.
    bool showsPicture(int col) const { return col >= 0 && col < pictureCount(); }
    double pictureScale() const { return normalSize_ ? 1.0 : 0.5; }

    int32_t libraryIndex() const { return libraryIndex_; }
    bool normalSize() const { return normalSize_; }
    void setNormalSize(bool on) { normalSize_ = on; }
    int columnCount() const { return columnCount_; }
    int columnWidth() const { return columnWidth_; }
    int currentColumn() const { return currentColumn_; }
    // Whether the window has been shown at least once.
    bool shown() const { return shown_; }

private:
    LibrarySet& libraries_;
    ToolState& tools_;
    EditorHost& host_;
    int32_t libraryIndex_ = 0;
    bool normalSize_ = false;
    int columnCount_ = 1;
    int columnWidth_ = kBrowserColumnWidth;
    int currentColumn_ = 0;
    bool shown_ = false;
};

} // namespace mapedit
