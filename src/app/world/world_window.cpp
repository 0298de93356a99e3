/*
 * Builds the World tool window: a WorldView drawn from WorldTiles, above a status line with the
 * drawing progress, the hovered segment, the scale and a borders check box. While the window is
 * shown, a one-second timer calls follow(). follow() compares the session's project place with the
 * tiles' place, re-targets the tiles and view when the place has changed, and then outlines the
 * edited segment window. Every fifth tick also asks the hold source again. Clicks and drops in the
 * view become a top-left segment passed to the moveWindowTo callback. Showing starts the timer and
 * activates the tiles, and hiding stops both.
 */
#include "app/world/world_window.h"

#include "app/widgets/window_placement.h"
#include "app/world/world_tiles.h"
#include "app/world/world_view.h"
#include "core/segments/project_file.h"
#include "core/segments/segment_files.h"
#include "core/session/segment_project.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace mapedit {
namespace {

// Settings key under which RestorePlace and RememberPlace keep this window's geometry.
const char* const kPlaceKey = "world/geometry";
// The session's project and window are looked at this often while shown
// (scripts and recovery change them without the Segments window).
constexpr int kFollowMs = 1000;
// The holds are asked for every this many looks.
constexpr int kHoldTicks = 5;

// The place that follow() compares to decide whether the tiles need a new project: folder, grid
// ident and grid size.
ProjectPlace PlaceOf(const SegmentProject& project) {
    // Trailing slashes are stripped so that "maps/" and "maps" compare equal; a lone "/" is kept
    // because the loop stops at one character.
    std::string folder = project.projectDir;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return {folder, project.gridIdent(), project.colCount(), project.rowCount()};
}

} // namespace

WorldWindow::WorldWindow(EditorSession& session, MoveWindowTo moveWindowTo, QWidget* parent)
    : QWidget(parent, Qt::Tool), session_(session), moveWindowTo_(std::move(moveWindowTo)),
      tiles_(new WorldTiles(session.startDir(), this)), view_(new WorldView(*tiles_, this)),
      progress_(new QLabel(this)), hover_(new QLabel(this)), scale_(new QLabel(this)),
      borders_(new QCheckBox(tr("Borders"), this)), followTimer_(new QTimer(this)), progressTimer_(new QTimer(this)) {
    setWindowTitle(tr("World"));
    // This is set before the toggled connection exists, so it does not reach the view; only later
    // toggles are passed on.
    borders_->setChecked(true);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(8, 2, 8, 4);
    line->addWidget(progress_);
    line->addStretch(1);
    line->addWidget(hover_);
    line->addSpacing(16);
    line->addWidget(scale_);
    line->addSpacing(16);
    line->addWidget(borders_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_, 1);
    layout->addLayout(line);
    resize(900, 640);

    connect(view_, &WorldView::segmentClicked, this, &WorldWindow::segmentClicked);
    connect(view_, &WorldView::windowDropped, this, &WorldWindow::windowDropped);
    connect(view_, &WorldView::hovered, this, &WorldWindow::showHover);
    connect(view_, &WorldView::viewChanged, this, [this] {
        // The scale is shown as 1:N with N = 1/scale in three significant digits, so a scale of
        // 0.25 reads "Scale 1:4".
        scale_->setText(tr("Scale 1:%1").arg(1.0 / view_->scale(), 0, 'g', 3));
    });
    connect(borders_, &QCheckBox::toggled, view_, &WorldView::setBordersShown);
    // The count changes with every tile: shown at once, then at most ten
    // times a second.
    progressTimer_->setSingleShot(true);
    progressTimer_->setInterval(100);
    connect(progressTimer_, &QTimer::timeout, this, &WorldWindow::showProgress);
    // The first change shows the count at once and starts the 100 ms single shot. Changes that
    // arrive while it runs are dropped, and its timeout shows the latest count.
    connect(tiles_, &WorldTiles::progressChanged, this, [this] {
        if (progressTimer_->isActive()) return;
        showProgress();
        progressTimer_->start();
    });
    // A new folder can mean other holders, so the holds are asked for again.
    connect(tiles_, &WorldTiles::folderChanged, this, &WorldWindow::refreshHolds);
    followTimer_->setInterval(kFollowMs);
    connect(followTimer_, &QTimer::timeout, this, [this] {
        follow();
        // ticks_ keeps counting across shows; the holds are refreshed on ticks 5, 10, 15 and so
        // on.
        if (++ticks_ % kHoldTicks == 0) refreshHolds();
    });
    showProgress();
}

WorldWindow::~WorldWindow() = default;

void WorldWindow::setHeldSegmentsSource(HeldSegmentsSource source) {
    holds_ = std::move(source);
    refreshHolds();
}

// Without a source the view gets an empty list, which clears any holds it was showing.
void WorldWindow::refreshHolds() { view_->setHeld(holds_ ? holds_() : std::vector<HeldSegment>{}); }

void WorldWindow::refresh() {
    // While hidden, the follow timer is stopped and showEvent calls follow() itself.
    if (isVisible()) follow(); // otherwise the showing takes the project
}

void WorldWindow::follow() {
    const SegmentProject& project = session_.segments();
    const ProjectPlace place = PlaceOf(project);
    // A changed place resets the tiles and the view, and asks for the holds again because they
    // belong to the new project.
    if (!(place == tiles_->place())) {
        tiles_->setPlace(place);
        view_->projectChanged();
        refreshHolds();
    }
    std::optional<QRect> window;
    // The outline is shown only while segment editing is on and the project has segments. originX
    // and originY are in cells and are divided down to segments. Near the right or bottom edge the
    // window is clipped: with a 3-segment window and 5 columns, a window starting at column 4 is 1
    // segment wide.
    if (session_.doc().segmentEditing && place.cols > 0 && place.rows > 0) {
        const int col = project.originX / kSegmentCells, row = project.originY / kSegmentCells;
        window = QRect(col, row, std::min(kWindowSegments, place.cols - col), std::min(kWindowSegments, place.rows - row));
    }
    // An empty optional removes the outline when no segment is being edited.
    view_->setEditedWindow(window);
}

// --- Moving the segment window ---------------------------------------------------

QPoint WorldWindow::windowAround(int col, int row) const {
    // The window starts one segment up and left of the click so that the click lands in its
    // middle. It is clamped so that the window fits, and max(0, ...) keeps the upper bound valid
    // for projects smaller than the window. With 10 columns and a 3-wide window: column 0 gives 0,
    // column 5 gives 4, column 9 gives 7.
    const ProjectPlace& place = tiles_->place();
    return {std::clamp(col - 1, 0, std::max(0, place.cols - kWindowSegments)),
            std::clamp(row - 1, 0, std::max(0, place.rows - kWindowSegments))};
}

void WorldWindow::segmentClicked(int col, int row) { moveTo(windowAround(col, row)); }

// A drop already gives the top-left segment, so it is not re-centred.
void WorldWindow::windowDropped(int col, int row) { moveTo(QPoint(col, row)); }

void WorldWindow::moveTo(QPoint topLeft) {
    // A click inside the window being edited where it would stay loads
    // nothing again.
    if (const std::optional<QRect> window = view_->editedWindow(); window && window->topLeft() == topLeft) return;
    // The callback may be empty. follow() then shows the new window at once instead of waiting for
    // the next timer tick.
    if (moveWindowTo_) moveWindowTo_(topLeft.x(), topLeft.y());
    follow();
}

// --- The line below -----------------------------------------------------------------

void WorldWindow::showProgress() {
    const int total = tiles_->total(), done = tiles_->done();
    // The label is hidden when there is nothing to draw or when every tile is done.
    progress_->setVisible(total > 0 && done < total);
    progress_->setText(tr("Drawing segments: %1 of %2").arg(done).arg(total));
}

void WorldWindow::showHover(int col, int row) {
    // A negative column means the mouse is over no segment, so the label is cleared.
    if (col < 0) {
        hover_->clear();
        return;
    }
    hover_->setText(tr("%1 (column %2, row %3)")
                        .arg(QString::fromStdString(SegmentName(tiles_->place().ident, col, row)))
                        .arg(col)
                        .arg(row));
}

// --- Showing -------------------------------------------------------------------------

void WorldWindow::showEvent(QShowEvent* event) {
    // The first placement runs before anything else is shown.
    if (!placed_) placeFirstTime();
    follow();
    // The tiles draw, and the timer follows the session, only while the window is shown.
    tiles_->setActive(true);
    refreshHolds();
    followTimer_->start();
    QWidget::showEvent(event);
}

void WorldWindow::hideEvent(QHideEvent* event) {
    followTimer_->stop();
    tiles_->setActive(false);
    QWidget::hideEvent(event);
}

void WorldWindow::placeFirstTime() {
    // placed_ is set first, so the placement runs only once.
    placed_ = true;
    if (RestorePlace(this, kPlaceKey)) return;
    // Without saved geometry the window is centred on its visible parent; otherwise it stays where
    // the window system put it.
    if (const QWidget* main = parentWidget(); main && main->isVisible())
        move(main->geometry().center() - QPoint(width() / 2, height() / 2));
}

void WorldWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Geometry is saved only while the window is visible and after its first placement, so the
    // constructor's resize of the hidden window never overwrites the stored place.
    if (isVisible() && placed_) RememberPlace(this, kPlaceKey);
}

void WorldWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isVisible() && placed_) RememberPlace(this, kPlaceKey);
}

} // namespace mapedit
