#pragma once
// The map view: a scroll area over the paint box, whose size the session
// decides. Only the visible part exists as pixels (MapCanvas); resizing
// repaints it, scrolling moves it and paints what the move uncovered. Mouse
// events become session calls in paint-box coordinates; the wheel scrolls, and
// with Ctrl zooms through the session's zoom steps about the mouse.
//
// What the canvas shows is always what a full repaint would draw (but for the
// XOR cursor): every cell a command changed or a cell redraw touched is
// painted again from the full repaint's passes once the command is over. The
// grid lines and the regions' overlay (selection, dragged rectangle, paste
// preview) are drawn over the canvas when it is shown, never into it.
//
// In Select mode (and while pasting) the mouse goes to the session's region
// tool instead of the specified tools.

#include "app/map_view/map_canvas.h"
#include "app/map_view/region_overlay.h"
#include "core/session/editor_session.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QPointF>

#include <optional>
#include <vector>

namespace mapedit {

class MapView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit MapView(EditorSession& session, QWidget* parent = nullptr);

    // The session changed the paint box size: new scroll ranges.
    void paintBoxResized();
    void setScrollSteps(int dx, int dy);
    // Full repaint at once: white, every layer, then the session learns that
    // the cursor is gone.
    void repaintMap();
    void redrawCells(int x0, int y0, int w, int h);
    void redrawObject(int x, int y);
    // A command changed cells x0..x1, y0..y1 (inclusive): they get the full
    // repaint's pixels at once.
    void cellsChanged(int x0, int y0, int x1, int y1);
    // XOR cursor of the session's focus rectangles for a cell.
    void drawFocus(int col, int row);
    // The selection changed: its old and new places are shown again.
    void selectionChanged();
    // The region tool's mode, drag or preview may have changed: a paste
    // preview starts under the mouse, and the old and new places of the
    // dragged rectangle and the preview are shown again.
    void regionToolChanged();
    RegionOverlay& regionOverlay() { return overlay_; }

    MapCanvas& canvas() { return canvas_; }
    // The canvas as it would be without the XOR cursor (for checks).
    QImage pictureWithoutCursor();
    // Cell and big-tile lines over the map.
    void setGridShown(bool on);
    bool gridShown() const { return gridShown_; }
    int scrollX() const;
    int scrollY() const;
    // The part of the viewport covered by the paint box.
    QRect paintBoxOnViewport() const;
    // Scrolls so that this paint-box point is in the middle of the view (as
    // far as the scroll ranges allow).
    void centerOn(QPointF paintBoxPoint);
    // Brings cell (col, row) into the middle of the view and outlines it
    // until the next press on the map (Go to Cell, Find Next).
    void showCell(int col, int row);
    std::optional<QPoint> shownCell() const { return shownCell_; }

signals:
    // Cells x0..x1, y0..y1 were redrawn after an edit.
    void cellsRedrawn(int x0, int y0, int x1, int y1);
    // The session asked for a full repaint: the map may have changed anywhere.
    void mapRepaintRequested();
    // Another part of the paint box is on screen (scroll, zoom, size).
    void viewMoved();
    // The mouse is over this cell of the paint box (grid coordinates).
    void cellHovered(int col, int row);
    // A button was pressed over this cell (after the click's own work).
    void cellPressed(int col, int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Panning by hand: the middle button where a press of it does nothing,
    // or the left button while Space is held. True when the press began one.
    bool startPan(QMouseEvent* event);
    void endPan();
    void showSpaceHeld(bool held);
    void paintShownCell(QPainter& painter);
    void updateScrollBars();
    void syncCanvas();
    void requestFullRepaint();
    void renderAll(); // every layer into the canvas, without showing it
    void eraseCursor();
    void invertShownCursors(); // drawing them again erases them
    // Repaints the cells redrawn since the last call as a full repaint would.
    void touchUpAfterEdit(bool showNow = true);
    void noteTouched(int x0, int y0, int x1, int y1);
    // The map moved under a mouse that stayed: the session hears of the
    // cell now under it, as from a move without buttons.
    void followMouse();
    void zoomByWheel(QWheelEvent* event);
    void scrollByWheel(QWheelEvent* event);
    void keepAnchorUnderMouse();
    bool regionToolHasMouse() const { return session_.regionTool().active(); }
    // The region tool's steps; each ends with the overlay shown anew.
    void regionMouse(QMouseEvent* event);
    void updatePaintBoxArea(const QRegion& paintBoxPixels);

    // The paint-box point under the mouse, in cells, kept through a wheel zoom.
    struct ZoomAnchor {
        QPointF viewport;
        QPointF cell;
    };

    EditorSession& session_;
    MapCanvas canvas_;
    RegionOverlay overlay_;
    bool fullRepaintPending_ = true;
    bool dragging_ = false;
    // Cells redrawn since the last touch-up (inclusive bounds).
    struct CellRange {
        int x0, y0, x1, y1;
    };
    std::optional<CellRange> pendingTouchUp_;
    // Where the mouse was last seen over the viewport; none once it left.
    std::optional<QPoint> mousePos_;
    bool gridShown_ = false;
    // The XOR cursors on the canvas now (drawing the same rectangles again
    // erases them), so that a scroll can take them off before moving pixels.
    std::vector<std::vector<PixelRect>> shownCursors_;
    std::optional<ZoomAnchor> zoomAnchor_;
    struct Pan {
        Qt::MouseButton button;
        QPointF from;  // global position of the press
        QPoint scroll; // the scroll position then
    };
    std::optional<Pan> pan_;
    std::optional<QPoint> shownCell_;
    bool spaceHeld_ = false;
    // The viewport's cursor before a pan or Space showed the hand.
    std::optional<QCursor> cursorBeforeHand_;
    QPoint zoomAngle_;      // wheel turn not yet worth a zoom step
    QPointF scrollRest_;    // fractions of a pixel not yet scrolled
};

} // namespace mapedit
