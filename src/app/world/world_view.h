#pragma once
// The picture of the World window: the whole segment project as one picture
// the wheel zooms about the mouse and a drag pans, from 1/2 of the full size
// (48 x 32 pixels a cell) down to the whole world in the window. Over the
// tiles: segment borders, hatching where a segment has no file (or one that
// cannot be read), a tint on segments another editor holds, the segment
// window being edited outlined, and each segment's name in its tooltip.
//
// A click on a segment asks for the segment window there; dragging the
// outline asks for it where it is dropped. The window decides what happens.

#include "app/world/held_segments.h"

#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <map>
#include <optional>
#include <vector>

class QTimer;

namespace mapedit {

class WorldTiles;

class WorldView : public QWidget {
    Q_OBJECT
public:
    // Zoom steps: the scale is 2^(step / 4) of the full size; step -12 is
    // the overview export's 1/8 (6 x 4 pixels a cell).
    static constexpr int kStepsPerOctave = 4;
    static constexpr int kOverviewStep = -12;
    static constexpr int kFinestStep = -4;
    static constexpr int kCoarsestStep = -60;

    explicit WorldView(WorldTiles& tiles, QWidget* parent = nullptr);

    int zoomStep() const { return step_; }
    double scale() const { return scale_; }
    // Zooms keeping the world point under `anchor` (widget pixels) there.
    void setZoomStep(int step, QPointF anchor);
    void setZoomStep(int step) { setZoomStep(step, QRectF(rect()).center()); }
    // The largest step at which the whole world fits, centred.
    void fitAll();
    // The full-size world pixel at the widget's top-left corner.
    QPointF origin() const { return origin_; }
    void setOrigin(QPointF origin);
    // The scale the tiles are drawn at for the current zoom.
    int tileDivisor() const;

    // The segment window being edited (in segments), none while none is.
    void setEditedWindow(const std::optional<QRect>& window);
    std::optional<QRect> editedWindow() const { return window_; }
    void setHeld(const std::vector<HeldSegment>& held);
    void setBordersShown(bool on);
    bool bordersShown() const { return borders_; }

    // The segment under a widget point, if any.
    std::optional<QPoint> segmentAt(QPointF point) const;
    // A segment's rectangle in widget pixels.
    QRect segmentRect(int col, int row) const;
    // The segments the widget shows (at least partly).
    QRect visibleSegments() const;
    // The tooltip of a segment: its name, its file's state, its holder.
    QString describe(int col, int row) const;
    // The project changed: the next showing fits it.
    void projectChanged();

signals:
    void segmentClicked(int col, int row);
    // The outline was dragged so that its top-left segment is (col, row).
    void windowDropped(int col, int row);
    // The mouse is over this segment; (-1, -1) over none.
    void hovered(int col, int row);
    // The zoom or the part shown changed.
    void viewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    enum class Drag { None, Press, Pan, Outline };
    void setStep(int step);
    QPoint offset() const; // origin in widget pixels, rounded
    int colX(int col) const;
    int rowY(int row) const;
    // The left (top) edges of the segments col0..col1 + 1 (row0..row1 + 1).
    std::vector<int> colEdges(int col0, int col1) const;
    std::vector<int> rowEdges(int row0, int row1) const;
    void tileReady(int col, int row);
    void moved();
    QRect windowRect(const QRect& segments) const;
    void updateWanted();
    void clampOrigin();
    void composeFrame(const QRect& segments, const QRect& area);
    void markFrame(const QRect& segments, const QRect& area);
    void paintOutlines(QPainter& painter, const QRect& segments);
    void setHover(const std::optional<QPoint>& segment);
    QPoint outlineDragTarget(QPointF mouse) const;

    WorldTiles& tiles_;
    int step_ = kOverviewStep;
    double scale_ = 0.125;
    QPointF origin_;
    bool fitPending_ = true;
    std::optional<QRect> window_;
    std::map<std::pair<int, int>, QString> held_;
    bool borders_ = true;
    std::optional<QPoint> hover_;
    Drag drag_ = Drag::None;
    Qt::MouseButton dragButton_ = Qt::NoButton;
    QPointF pressPos_;
    QPointF pressOrigin_;
    QPoint outlineTarget_;
    int wheelRest_ = 0;
    // Tiles arrive by the hundred while a world is drawn: the places they
    // went are shown together, a few times a second.
    QRegion arrived_;
    QTimer* showArrived_;
    // While the wheel turns or a drag pans, pictures are scaled without
    // smoothing (a fraction of the time); once the view rests they are shown
    // smoothed.
    bool moving_ = false;
    QTimer* rest_;
    QImage frame_;
};

} // namespace mapedit
