#pragma once
// Draws the map grid into the map view's paint box.
//
// The paint box is the whole map at the current zoom; only part of it is on
// screen. The painter given to every operation draws on a canvas holding the
// visible part: canvas pixel (0, 0) is paint-box pixel (scrollX, scrollY). The
// renderer applies that translation itself (and clips to the paint box), so
// pass a painter with no transformation of its own.
//
//   MapRenderer r(doc, view, libraries);
//   r.setGeometry({scrollX, scrollY, windowWidth, windowHeight, paintWidth, paintHeight});
//   r.mapPaintPaint(painter);          // full repaint (the caller clears FocusShown)
//   r.redrawCells(painter, x, y, 1, 1); // after a tool changed a 2 x 2 block
//   r.redrawObject(painter, x, y);      // after an object was placed
//
// The renderer keeps no state but the geometry; it reads the document, the
// view settings and the libraries at the moment of each call.

#include "core/images/library_set.h"
#include "core/map/map_document.h"
#include "core/session/view_settings.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>

#include <array>

class QPainter;

namespace mapedit {

struct ViewGeometry {
    int scrollX = 0;      // horizontal scroll position of the scroll box
    int scrollY = 0;      // vertical scroll position
    int windowWidth = 0;  // the main window's outer size
    int windowHeight = 0;
    int paintWidth = 0;   // the paint box's size (see PaintBoxSize)
    int paintHeight = 0;
};

// The cells that the operations draw: sx - 1 <= x <= ex, sy - 1 <= y <= ey,
// both within 0..999.
struct VisibleWindow {
    int sx = 0, sy = 0, ex = 0, ey = 0;
    bool contains(int x, int y) const {
        return x >= sx - 1 && x <= ex && y >= sy - 1 && y <= ey && x >= 0 && x <= 999 && y >= 0 && y <= 999;
    }
};

// The paint box size for a map and zoom: Round(width x 48 x zoom) + 1 by
// Round(height x 32 x zoom) + 1.
QSize PaintBoxSize(int mapWidth, int mapHeight, double zoom);

// The font of the "*" mark and the door labels: 12 pixels high.
QFont MapLabelFont();

class MapRenderer {
public:
    MapRenderer(const MapDocument& doc, const ViewSettings& view, LibrarySet& libraries);

    void setGeometry(const ViewGeometry& geometry) { geometry_ = geometry; }
    const ViewGeometry& geometry() const { return geometry_; }
    VisibleWindow visibleWindow() const;

    // Full repaint: background, middle tiles, objects, marks and labels of the
    // visible cells, then the black right and bottom border of the paint box.
    void mapPaintPaint(QPainter& painter) const;
    // Background, middle tiles, lights and door labels of columns x0..x0 + w
    // and rows y0..y0 + h; odd cells get picture 99 of the big-tile library.
    void redrawCells(QPainter& painter, int x0, int y0, int w, int h) const;
    // The object and the two marks of one cell.
    void redrawObject(QPainter& painter, int x, int y) const;

    // The full repaint's pixels inside `area` (paint-box pixels) and nowhere
    // else, on a canvas already white there. Walks only the cells whose
    // pictures can reach the area, so a thin strip costs a thin strip.
    void paintArea(QPainter& painter, const QRect& area) const;
    // Paint-box pixels that a full repaint, or a cell redraw, can touch when
    // it draws cells x0..x1, y0..y1 (inclusive); a bound, not the exact
    // footprint.
    QRect cellsReach(int x0, int y0, int x1, int y1) const;

    // Cell geometry at the current zoom. Every cell drawn asks for both, so
    // they come from tables made once per zoom.
    int cellLeft(int x) const {
        if (view_.zoomRate != tableZoom_) makeTables();
        return unsigned(x) < kTableCells ? lefts_[size_t(x)] : leftOf(x);
    }
    int cellTop(int y) const {
        if (view_.zoomRate != tableZoom_) makeTables();
        return unsigned(y) < kTableCells ? tops_[size_t(y)] : topOf(y);
    }

private:
    void paintBackground(QPainter& p, int x0, int x1, int y0, int y1) const;
    void paintMiddle(QPainter& p, int x0, int x1, int y0, int y1) const;
    void paintObjects(QPainter& p, int x0, int x1, int y0, int y1) const;
    void paintMarks(QPainter& p, int x0, int x1, int y0, int y1) const;
    void drawMiddle(QPainter& p, int x, int y) const;
    void drawObject(QPainter& p, int x, int y) const;
    void drawAttribMarks(QPainter& p, int x, int y) const;
    void paintPasses(QPainter& p, int x0, int x1, int y0, int yEnd, int objectY0, int objectYEnd) const;
    void paintBorder(QPainter& p) const;
    int columnAtOrBefore(int px) const;
    int rowAtOrBefore(int py) const;
    int leftOf(int x) const;
    int topOf(int y) const;
    void makeTables() const;

    static constexpr unsigned kTableCells = 1002; // corners of cells 0..1001

    const MapDocument& doc_;
    const ViewSettings& view_;
    LibrarySet& libraries_;
    ViewGeometry geometry_;
    mutable double tableZoom_ = -1; // the zoom the tables hold (none yet)
    mutable std::array<int, kTableCells> lefts_{};
    mutable std::array<int, kTableCells> tops_{};
};

// Paints a winW x winH window of the map view scrolled to (sx, sy), with the
// document's paint box size for the current zoom, and returns the part of it
// that lies on the paint box (white where no picture is drawn). A window that
// misses the paint box gives a null image.
QImage RenderViewPicture(const MapDocument& doc, const ViewSettings& view, LibrarySet& libraries, int winW,
                         int winH, int sx, int sy);

} // namespace mapedit
