#pragma once
// "Segments": the segment project window. A grid of segment names whose
// top-left visible cell is the top-left segment of the segment window, the
// identifier and count fields, and the project and editing buttons. The
// state lives in the session's SegmentProject; this window shows it.
//
// Segments that an editor holds are tinted in the grid (another editor's
// and this one's in two colours), with a tooltip naming who holds them and
// since when. The window also keeps this editor's holds fresh.

#include "app/world/held_segments.h"
#include "core/session/segment_project.h"

#include <QPoint>
#include <QWidget>

class QFileSystemWatcher;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace mapedit {

class EditorSession;
class SegmentNameModel;
class WorldWindow;

class SegmentWindow : public QWidget {
    Q_OBJECT
public:
    explicit SegmentWindow(EditorSession& session, QWidget* parent = nullptr);
    ~SegmentWindow() override;

    // The main window's "Lt", "Rt", "Up", "Dn": while a segment window is
    // edited, move it; otherwise nothing.
    void moveWindowClicked(SegmentDirection direction);

    void newClicked();
    void openClicked();
    // Opens a project file already chosen and shows the window, as Open would.
    void openProject(const QString& path);
    void saveClicked();
    void editClicked();
    void saveSegmentsClicked();
    void cancelClicked();
    // The segment window with its top-left segment at (col, row), loaded as
    // Edit loads it: the World window's clicks come here.
    void moveWindowTo(int col, int row);
    // "World", after the specified buttons: the whole project as a picture.
    void showWorld();
    WorldWindow* worldWindow() const { return world_; }

    QTableView* grid() const { return grid_; }
    QLineEdit* identEdit() const { return edIdent_; }
    QLineEdit* colEdit() const { return edCol_; }
    QLineEdit* rowEdit() const { return edRow_; }
    QPushButton* button(const QString& text) const;

    // Reads the holds of the project's folder again (the grid's tints).
    void showHolds();
    std::vector<HeldSegment> heldByOthers() const;
    // Writes the time into this editor's holds (a timer does it regularly).
    void refreshHolds();

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // The fields, the names and the scroll position follow the project.
    void refresh();
    void applyScroll();
    void readScroll();
    void placeFirstTime();
    void watchProjectFolder();

    EditorSession& session_;
    SegmentProject& project_;
    SegmentNameModel* model_;
    QTableView* grid_;
    QLineEdit* edIdent_;
    QLineEdit* edCol_;
    QLineEdit* edRow_;
    WorldWindow* world_ = nullptr;
    bool syncing_ = false;
    bool placed_ = false;
    QPoint placedAt_;
    QTimer* refreshTimer_;
    QTimer* holdsTimer_;
    QFileSystemWatcher* folderWatch_;
};

} // namespace mapedit
