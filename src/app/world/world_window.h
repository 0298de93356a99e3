#pragma once
// "World": the whole segment project as one zoomable picture (WorldView over
// WorldTiles), with a line below it telling how far the drawing is, the
// segment under the mouse and the scale. It follows the session's project
// and segment window; a click on a segment (or a drag of the outline) moves
// the segment window through `moveWindowTo`, which the Segments window gives
// (the same steps as its Edit button). Like the palettes it is a tool window
// of the main window: above it, below its questions.

#include "app/world/held_segments.h"
#include "core/session/editor_session.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QTimer;

namespace mapedit {

class WorldTiles;
class WorldView;

class WorldWindow : public QWidget {
    Q_OBJECT
public:
    // Asked to load the segment window whose top-left segment is (col, row).
    using MoveWindowTo = std::function<void(int col, int row)>;

    WorldWindow(EditorSession& session, MoveWindowTo moveWindowTo, QWidget* parent = nullptr);
    ~WorldWindow() override;

    // Who holds which segments; none by default.
    void setHeldSegmentsSource(HeldSegmentsSource source);
    // Takes the session's project and segment window again (the Segments
    // window calls it after each of its buttons).
    void refresh();
    // Asks the holder source again.
    void refreshHolds();

    WorldView& view() { return *view_; }
    WorldTiles& tiles() { return *tiles_; }
    QLabel* progressLine() const { return progress_; }

    // The top-left segment of a 3 x 3 window around (col, row), kept inside
    // the project as the Segments grid keeps it.
    QPoint windowAround(int col, int row) const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();
    void segmentClicked(int col, int row);
    void windowDropped(int col, int row);
    void moveTo(QPoint topLeft);
    void showProgress();
    void showHover(int col, int row);
    void placeFirstTime();

    EditorSession& session_;
    MoveWindowTo moveWindowTo_;
    HeldSegmentsSource holds_;
    WorldTiles* tiles_;
    WorldView* view_;
    QLabel* progress_;
    QLabel* hover_;
    QLabel* scale_;
    QCheckBox* borders_;
    QTimer* followTimer_;
    QTimer* progressTimer_;
    int ticks_ = 0;
    bool placed_ = false;
};

} // namespace mapedit
