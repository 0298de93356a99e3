#pragma once
// The map view: a scroll area over the paint box, whose size the session
// decides. Only the visible part exists as pixels (MapCanvas); scrolling or
// resizing repaints it. Mouse events become session calls in paint-box
// coordinates.

#include "app/map_canvas.h"
#include "core/session/editor_session.h"

#include <QAbstractScrollArea>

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
    // XOR cursor of the session's focus rectangles for a cell.
    void drawFocus(int col, int row);

    MapCanvas& canvas() { return canvas_; }
    int scrollX() const;
    int scrollY() const;
    // The part of the viewport covered by the paint box.
    QRect paintBoxOnViewport() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateScrollBars();
    void syncCanvas();
    void requestFullRepaint();
    void renderAll(); // every layer into the canvas, without showing it

    EditorSession& session_;
    MapCanvas canvas_;
    bool fullRepaintPending_ = true;
    bool dragging_ = false;
};

} // namespace mapedit
