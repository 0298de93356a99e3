#pragma once
// The "Overview" dock: the whole map small (OverviewImage, fitted to the
// dock), the part the map view shows outlined on it, and a click or drag that
// moves the view there. It follows edits through the view's redraw requests
// (only what changed is drawn again) and full repaint requests (compared with
// what it drew). While a segment window is edited it marks the nine segments
// with their names.

#include "core/session/editor_session.h"

#include <QDockWidget>

class QPainter;

#include <memory>

namespace mapedit {

class MapView;
class OverviewImage;

class OverviewDock : public QDockWidget {
    Q_OBJECT
public:
    OverviewDock(EditorSession& session, MapView& view, QWidget* parent = nullptr);
    ~OverviewDock() override;

    // The widget showing the picture (it takes the mouse).
    QWidget* pictureWidget() const;
    OverviewImage& overview() { return *overview_; }
    // The view's outline and the map picture, in the picture widget's pixels.
    QRectF viewOutline() const;
    QRectF mapArea() const;
    // Moves the map view so that the map point under this picture-widget
    // pixel is in the middle of it.
    void moveViewTo(QPointF widgetPoint);
    // Brings the picture up to date (the paint event does it too).
    void refresh();

private:
    class Picture;
    // Picture pixels per widget pixel is 1 / scale; the picture sits centred.
    double scale() const;
    QPointF offset() const;
    void fitToWidget();
    void paintSegments(QPainter& painter) const;

    EditorSession& session_;
    MapView& view_;
    std::unique_ptr<OverviewImage> overview_;
    Picture* picture_ = nullptr;
    // A full repaint was asked for: compare the grid at the next showing
    // (once for any number of requests, and not at all while hidden).
    bool comparePending_ = false;
};

} // namespace mapedit
