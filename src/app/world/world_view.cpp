/*
 * Shows the segment world as a zoomable, pannable picture made from the tiles WorldTiles draws.
 * The zoom step sets `scale_`, and `origin_` (full-size world pixels at the top-left) places the
 * world; every widget position comes from these two through the shared edge functions, so
 * pictures, marks and outlines line up. Each zoom or pan goes through `moved()` or `fitAll()`,
 * which clamp the origin and tell the tiles which segments and divisor to draw first. Each paint
 * fills an off-screen frame with pictures and marks, copies it, then draws outlines with the
 * painter. Arriving tiles are batched into one repaint, and a rest timer decides whether pictures
 * are smoothed.
 */
#include "app/world/world_view.h"

#include "app/world/frame_marks.h"
#include "app/world/world_tiles.h"
#include "core/segments/project_file.h"
#include "render/nearest_scale.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace mapedit {
namespace {

// Full-size pixels of one segment (40 cells of 48 x 32).
constexpr int kSegmentWidth = 1920;
// At the base divisor of 32 a base tile is 1920/32 x 1280/32 = 60 x 40 pixels.
constexpr int kSegmentHeight = 1280;
// Lines and marks need this many pixels of a segment to be worth drawing.
constexpr int kBordersFrom = 6;
// This much of the world stays in the window however far it is dragged.
constexpr int kKeptInView = 48;
// New tiles are shown at most this often.
constexpr int kShowArrivedMs = 40;
// The view counts as resting this long after its last move.
constexpr int kRestMs = 150;

// The fill wherever the window shows no world, including before any picture exists.
const QColor kOutside(0x5a, 0x5f, 0x66);
const QColor kBorder(0, 0, 0, 70);
const QColor kHatch(0x50, 0x50, 0x50, 200);
const QColor kHeldTint(255, 140, 0, 80);
const QColor kHeldEdge(230, 110, 0);
const QColor kWindowEdge(220, 30, 30);

} // namespace

WorldView::WorldView(WorldTiles& tiles, QWidget* parent)
    : QWidget(parent), tiles_(tiles), showArrived_(new QTimer(this)), rest_(new QTimer(this)) {
    // paintEvent writes every pixel of its area, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves without a button pressed must still reach mouseMoveEvent for the hover outline and the
    // cursor.
    setMouseTracking(true);
    setFocusPolicy(Qt::WheelFocus);
    setMinimumSize(200, 150);
    setStep(kOverviewStep);
    showArrived_->setSingleShot(true);
    showArrived_->setInterval(kShowArrivedMs);
    // One repaint of every rectangle gathered since the timer started, then the region starts
    // empty again.
    connect(showArrived_, &QTimer::timeout, this, [this] {
        update(arrived_);
        arrived_ = QRegion();
    });
    // The divisor of the arrived tile is ignored: the segment's rectangle is repainted whatever
    // scale it came at.
    connect(&tiles_, &WorldTiles::tileReady, this, [this](int col, int row, int) { tileReady(col, row); });
    rest_->setSingleShot(true);
    rest_->setInterval(kRestMs);
    // Once the view has rested, a full repaint redraws the frame with smoothed scaling.
    connect(rest_, &QTimer::timeout, this, [this] {
        moving_ = false;
        update();
    });
}

void WorldView::moved() {
    // Restarting the single-shot timer on every move puts the rest 150 ms after the last move.
    moving_ = true;
    rest_->start();
    // The origin is clamped before the wanted segments are worked out, so the tiles are asked for
    // what will really be shown.
    clampOrigin();
    updateWanted();
    update();
    emit viewChanged();
}

void WorldView::tileReady(int col, int row) {
    // Tiles of segments off screen are not repainted; they are read from WorldTiles when they come
    // into view.
    if (!visibleSegments().contains(col, row)) return;
    arrived_ += segmentRect(col, row).intersected(rect());
    // The timer is not restarted while running, so a steady stream of tiles is shown at most every
    // 40 ms.
    if (!showArrived_->isActive()) showArrived_->start();
}

// --- Zoom and scroll ------------------------------------------------------------

void WorldView::setStep(int step) {
    step_ = step;
    // For example, step -12 gives 2^-3 = 0.125 and step -4 gives 0.5.
    scale_ = std::exp2(double(step_) / kStepsPerOctave);
}

int WorldView::tileDivisor() const {
    // The tile scale nearest the view's (the finer one when halfway), so a
    // tile is never shown more than 1.41 times its size.
    const int exponent = int(std::ceil(-double(step_) / kStepsPerOctave - 0.5));
    // The divisor stays between 2 and 2^16, then is capped at the base's so anything coarser uses
    // the base pictures.
    const int divisor = 1 << std::clamp(exponent, 1, 16);
    return std::min(divisor, tiles_.baseDivisor());
}

void WorldView::setZoomStep(int step, QPointF anchor) {
    step = std::clamp(step, kCoarsestStep, kFinestStep);
    // A clamped step that equals the current one returns early, so turning past either end neither
    // moves the view nor emits viewChanged.
    if (step == step_) return;
    // The world point under the anchor is found before the scale changes and the origin is
    // recomputed after, so that point stays under the anchor.
    const QPointF world = origin_ + anchor / scale();
    setStep(step);
    origin_ = world - anchor / scale();
    moved();
}

void WorldView::fitAll() {
    fitPending_ = false;
    const ProjectPlace& place = tiles_.place();
    if (place.cols <= 0 || place.rows <= 0 || width() <= 0 || height() <= 0) return;
    // The smaller of the width and height ratios makes both fit. E.g. 800 px over 10 columns:
    // 0.0417, log2 -4.585, times 4 is -18.34, floor -19, scale 2^-4.75 = 0.037.
    const double fit = std::min(double(width()) / (place.cols * kSegmentWidth),
                                double(height()) / (place.rows * kSegmentHeight));
    setStep(std::clamp(int(std::floor(std::log2(fit) * kStepsPerOctave)), kCoarsestStep, kFinestStep));
    const QPointF middle(place.cols * kSegmentWidth / 2.0, place.rows * kSegmentHeight / 2.0);
    // Puts the world's middle at the widget's centre.
    origin_ = middle - QRectF(rect()).center() / scale();
    clampOrigin();
    updateWanted();
    update();
    emit viewChanged();
}

void WorldView::setOrigin(QPointF origin) {
    origin_ = origin;
    moved();
}

void WorldView::clampOrigin() {
    const ProjectPlace& place = tiles_.place();
    const double s = scale();
    const double kept = kKeptInView / s;
    const double worldW = double(place.cols) * kSegmentWidth, worldH = double(place.rows) * kSegmentHeight;
    // The bounds keep at least 48 widget pixels of world on screen at each side; the min and max
    // with 0 keep the low bound at or below 0 and the high at or above 0, as std::clamp needs.
    origin_.setX(std::clamp(origin_.x(), std::min(kept - width() / s, 0.0), std::max(worldW - kept, 0.0)));
    origin_.setY(std::clamp(origin_.y(), std::min(kept - height() / s, 0.0), std::max(worldH - kept, 0.0)));
}

void WorldView::projectChanged() {
    fitPending_ = true;
    // The old hover may lie outside the new project. While hidden, the fit waits for showEvent or
    // resizeEvent.
    hover_.reset();
    if (isVisible()) fitAll();
}

// --- Geometry ---------------------------------------------------------------------

// Whole pixels, so that at a tile's own scale it is copied pixel for pixel.
QPoint WorldView::offset() const {
    const double s = scale();
    // Rounding once here and subtracting the same shift from every edge moves all edges by the
    // same whole number of pixels.
    return {int(std::lround(origin_.x() * s)), int(std::lround(origin_.y() * s))};
}

// A one-segment edge list; its first entry is that segment's left edge.
int WorldView::colX(int col) const { return colEdges(col, col).front(); }
int WorldView::rowY(int row) const { return rowEdges(row, row).front(); }

std::vector<int> WorldView::colEdges(int col0, int col1) const {
    std::vector<int> edges;
    const int shift = offset().x();
    for (int col = col0; col <= col1 + 1; ++col)
        edges.push_back(int(std::lround(double(col) * kSegmentWidth * scale_)) - shift);
    return edges;
}

std::vector<int> WorldView::rowEdges(int row0, int row1) const {
    std::vector<int> edges;
    const int shift = offset().y();
    for (int row = row0; row <= row1 + 1; ++row)
        edges.push_back(int(std::lround(double(row) * kSegmentHeight * scale_)) - shift);
    return edges;
}

QRect WorldView::segmentRect(int col, int row) const {
    // The right and bottom are inclusive: the next segment's edge minus one.
    return QRect(QPoint(colX(col), rowY(row)), QPoint(colX(col + 1) - 1, rowY(row + 1) - 1));
}

QRect WorldView::windowRect(const QRect& segments) const {
    return QRect(QPoint(colX(segments.left()), rowY(segments.top())),
                 QPoint(colX(segments.right() + 1) - 1, rowY(segments.bottom() + 1) - 1));
}

std::optional<QPoint> WorldView::segmentAt(QPointF point) const {
    const ProjectPlace& place = tiles_.place();
    const QPointF world = origin_ + point / scale();
    // floor, not truncation, so points left of or above the world give negative indices and are
    // rejected.
    const int col = int(std::floor(world.x() / kSegmentWidth)), row = int(std::floor(world.y() / kSegmentHeight));
    if (col < 0 || row < 0 || col >= place.cols || row >= place.rows) return std::nullopt;
    return QPoint(col, row);
}

QRect WorldView::visibleSegments() const {
    const ProjectPlace& place = tiles_.place();
    const double s = scale();
    const int col0 = std::max(0, int(std::floor(origin_.x() / kSegmentWidth)));
    const int row0 = std::max(0, int(std::floor(origin_.y() / kSegmentHeight)));
    const int col1 = std::min(place.cols - 1, int(std::floor((origin_.x() + width() / s) / kSegmentWidth)));
    const int row1 = std::min(place.rows - 1, int(std::floor((origin_.y() + height() / s) / kSegmentHeight)));
    return QRect(QPoint(col0, row0), QPoint(col1, row1));
}

void WorldView::updateWanted() { tiles_.setWanted(tileDivisor(), visibleSegments()); }

// --- Painting ------------------------------------------------------------------------

void WorldView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect().intersected(rect());
    const ProjectPlace& place = tiles_.place();
    // With no segments or no base picture yet, the area is only filled with the outside colour.
    const QRect segments = place.cols > 0 && place.rows > 0 && !tiles_.base().isNull() ? visibleSegments() : QRect();
    if (segments.isEmpty()) {
        painter.fillRect(area, kOutside);
        return;
    }
    // Pictures and marks are put together in a frame on this thread; only
    // the few lines of the outlines are drawn by the painter.
    if (frame_.size() != size()) frame_ = QImage(size(), QImage::Format_RGB32);
    composeFrame(segments, area);
    markFrame(segments, area);
    painter.drawImage(area.topLeft(), frame_, area);
    paintOutlines(painter, segments);
}

// The pictures of `area`: while the view moves, and wherever pictures are
// shown at their own size, scaled here without smoothing (QPainter's scaled
// drawing waits for a pool of threads); at rest, scaled pictures smoothed.
void WorldView::composeFrame(const QRect& segments, const QRect& area) {
    const QRect fill = area.intersected(frame_.rect());
    for (int y = fill.top(); y <= fill.bottom(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(frame_.scanLine(y)) + fill.left(), fill.width(), kOutside.rgb());
    const int baseDivisor = tiles_.baseDivisor();
    const QSize baseTile(kSegmentWidth / baseDivisor, kSegmentHeight / baseDivisor);
    const int divisor = tileDivisor();
    // The displayed size of one tile pixel: step -12 with divisor 8 gives 0.125 x 8 = 1.0, a
    // pixel-for-pixel copy, where smoothing would add nothing.
    const double factor = scale() * divisor;
    const bool smooth = !moving_ && factor != 1.0;
    // The painter is made only on the first smoothed draw.
    std::optional<QPainter> painter;
    const auto draw = [&](const QRect& target, const QImage& picture, const QRectF& source) {
        if (!smooth) {
            ScaleNearest(frame_, target, picture, source, area);
            return;
        }
        if (!painter) {
            painter.emplace(&frame_);
            painter->setClipRect(area);
            painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        }
        painter->drawImage(QRectF(target), picture, source);
    };
    // At the base's scale or coarser the visible segments come from one base level in a single
    // draw.
    if (divisor >= baseDivisor) {
        // The halved base nearest the view's scale, so that it is never
        // shrunk below 0.7 of its size (which would skip its pixels).
        int level = 0;
        while (level + 1 < tiles_.baseLevels() && factor * (2 << level) < 1.42) ++level;
        // Each pixel of level L covers 2^L base pixels, so the source rectangle shrinks by that
        // much.
        const double shrink = 1 << level;
        draw(windowRect(segments), tiles_.baseLevel(level),
             QRectF(segments.left() * baseTile.width() / shrink, segments.top() * baseTile.height() / shrink,
                    segments.width() * baseTile.width() / shrink, segments.height() * baseTile.height() / shrink));
        return;
    }
    const std::vector<int> xs = colEdges(segments.left(), segments.right());
    const std::vector<int> ys = rowEdges(segments.top(), segments.bottom());
    for (int row = segments.top(); row <= segments.bottom(); ++row)
        for (int col = segments.left(); col <= segments.right(); ++col) {
            const size_t i = size_t(col - segments.left()), j = size_t(row - segments.top());
            const QRect target(QPoint(xs[i], ys[j]), QPoint(xs[i + 1] - 1, ys[j + 1] - 1));
            // Only segments touching the repainted area are drawn.
            if (!target.intersects(area)) continue;
            if (const QImage* tile = tiles_.fineTile(col, row, divisor))
                draw(target, *tile, QRectF(tile->rect()));
            else // until its own tile comes, the base picture's, enlarged
                draw(target, tiles_.base(), QRectF(QPointF(col * baseTile.width(), row * baseTile.height()), baseTile));
        }
}

// Hatching where a segment has no file, the tint of held segments, borders.
void WorldView::markFrame(const QRect& segments, const QRect& area) {
    const std::vector<int> xs = colEdges(segments.left(), segments.right());
    const std::vector<int> ys = rowEdges(segments.top(), segments.bottom());
    const auto rectOf = [&](int col, int row) {
        const size_t i = size_t(col - segments.left()), j = size_t(row - segments.top());
        return QRect(QPoint(xs[i], ys[j]), QPoint(xs[i + 1] - 1, ys[j + 1] - 1));
    };
    const QRect first = rectOf(segments.left(), segments.top());
    // One segment's size stands for all, since shared rounded edges make them differ by at most a
    // pixel.
    const bool roomy = first.width() >= kBordersFrom && first.height() >= kBordersFrom;
    for (int row = segments.top(); row <= segments.bottom(); ++row)
        for (int col = segments.left(); col <= segments.right(); ++col) {
            // A file that is present but unreadable is hatched like a missing one.
            const bool missing = tiles_.stamp(col, row).state != FileStamp::State::Present ||
                                 !tiles_.unreadableReason(col, row).empty();
            // The empty check skips the map lookup when no segment is held.
            const bool held = !held_.empty() && held_.count({col, row});
            if (!missing && !held) continue;
            const QRect r = rectOf(col, row);
            if (!r.intersects(area)) continue;
            if (missing) HatchRect(frame_, r, kHatch, roomy ? 8 : 3, area);
            if (held) {
                BlendRect(frame_, r, kHeldTint, area);
                if (roomy) BlendOutline(frame_, r, kHeldEdge, area);
            }
        }
    // Lines are drawn at every edge, the world's outer edges included, and only when segments are
    // roomy enough.
    if (!borders_ || !roomy) return;
    for (const int x : xs) BlendColumn(frame_, x, ys.front(), ys.back() - 1, kBorder, area);
    for (const int y : ys) BlendRow(frame_, y, xs.front(), xs.back() - 1, kBorder, area);
}

// The segment under the mouse and the segment window: a few lines.
void WorldView::paintOutlines(QPainter& painter, const QRect& segments) {
    const QRect first = segmentRect(segments.left(), segments.top());
    // The hover outline needs both the hovered segment on screen and segments roomy enough to draw
    // it.
    if (hover_ && segments.contains(*hover_) && first.width() >= kBordersFrom && first.height() >= kBordersFrom) {
        painter.setPen(QPen(QColor(255, 255, 255, 220), 1, Qt::DashLine));
        painter.drawRect(segmentRect(hover_->x(), hover_->y()).adjusted(0, 0, -1, -1));
    }
    if (!window_) return;
    painter.setPen(QPen(kWindowEdge, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(windowRect(*window_).adjusted(1, 1, -1, -1));
    // While the outline is dragged, a dashed copy of the same size shows where it would be
    // dropped.
    if (drag_ == Drag::Outline) {
        painter.setPen(QPen(kWindowEdge, 2, Qt::DashLine));
        painter.drawRect(windowRect(QRect(outlineTarget_, window_->size())).adjusted(1, 1, -1, -1));
    }
}

// --- What is shown over the tiles ---------------------------------------------------

void WorldView::setEditedWindow(const std::optional<QRect>& window) {
    if (window == window_) return;
    window_ = window;
    update();
}

void WorldView::setHeld(const std::vector<HeldSegment>& held) {
    std::map<std::pair<int, int>, QString> now;
    // A segment listed twice keeps its last holder; comparing whole maps skips the repaint when
    // nothing changed.
    for (const HeldSegment& h : held) now[{h.col, h.row}] = h.holder;
    if (now == held_) return;
    held_ = std::move(now);
    update();
}

void WorldView::setBordersShown(bool on) {
    borders_ = on;
    update();
}

QString WorldView::describe(int col, int row) const {
    const ProjectPlace& place = tiles_.place();
    QString text = QString::fromStdString(SegmentName(place.ident, col, row));
    const FileStamp& stamp = tiles_.stamp(col, row);
    const std::string& unreadable = tiles_.unreadableReason(col, row);
    // Only the first matching file state is added; the holder and window lines are added after it
    // in any case.
    if (place.folder.empty()) text += "\n" + tr("The project is not saved: no segment files yet");
    else if (stamp.state == FileStamp::State::Missing) text += "\n" + tr("No segment file");
    else if (!unreadable.empty()) text += "\n" + tr("Cannot be read: %1").arg(QString::fromStdString(unreadable));
    else if (stamp.state == FileStamp::State::Other) text += "\n" + tr("Not a segment file");
    if (auto it = held_.find({col, row}); it != held_.end()) text += "\n" + tr("Held by %1").arg(it->second);
    if (window_ && window_->contains(col, row)) text += "\n" + tr("In the segment window being edited");
    return text;
}

// --- Mouse and keys ---------------------------------------------------------------

void WorldView::mousePressEvent(QMouseEvent* event) {
    // A press during a drag, from another button, is ignored.
    if (drag_ != Drag::None) return;
    pressPos_ = event->position();
    pressOrigin_ = origin_;
    dragButton_ = event->button();
    drag_ = Drag::Press;
    // A left press inside the window starts the drop target at its current place.
    if (event->button() == Qt::LeftButton && window_ && windowRect(*window_).contains(event->position().toPoint()))
        outlineTarget_ = window_->topLeft();
    setCursor(Qt::ClosedHandCursor);
}

QPoint WorldView::outlineDragTarget(QPointF mouse) const {
    const ProjectPlace& place = tiles_.place();
    // Mouse travel is turned into world pixels and rounded to whole segments: at scale 0.125, 150
    // px is 1200 world px, 0.625 of a width, so one column.
    const QPointF moved = (mouse - pressPos_) / scale();
    const int col = window_->left() + int(std::lround(moved.x() / kSegmentWidth));
    const int row = window_->top() + int(std::lround(moved.y() / kSegmentHeight));
    // The target keeps the whole window inside the world; the max with 0 keeps the bound valid for
    // a window larger than the world.
    return {std::clamp(col, 0, std::max(0, place.cols - window_->width())),
            std::clamp(row, 0, std::max(0, place.rows - window_->height()))};
}

void WorldView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    // A press becomes a drag only past the platform's drag distance; below it the release counts
    // as a click.
    if (drag_ == Drag::Press && (pos - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        const bool onOutline = dragButton_ == Qt::LeftButton && window_ &&
                               windowRect(*window_).contains(pressPos_.toPoint());
        // Only a left press inside the window drags the outline; any other press pans.
        drag_ = onOutline ? Drag::Outline : Drag::Pan;
    }
    if (drag_ == Drag::Pan) {
        // Computed from the press origin, not the last move, so rounding never accumulates.
        setOrigin(pressOrigin_ - (pos - pressPos_) / scale());
    } else if (drag_ == Drag::Outline) {
        const QPoint target = outlineDragTarget(pos);
        if (target != outlineTarget_) {
            outlineTarget_ = target;
            update();
        }
    }
    if (drag_ != Drag::Pan) setHover(segmentAt(pos));
    // With no drag, the cursor shows where a left drag would move the window.
    if (drag_ == Drag::None)
        setCursor(window_ && windowRect(*window_).contains(pos.toPoint()) ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

void WorldView::mouseReleaseEvent(QMouseEvent* event) {
    // Releases of buttons other than the one that started the press are ignored.
    if (event->button() != dragButton_) return;
    const Drag drag = drag_;
    drag_ = Drag::None;
    dragButton_ = Qt::NoButton;
    unsetCursor();
    if (drag == Drag::Outline) {
        update();
        // A drop back on the window's own place emits nothing.
        if (window_ && outlineTarget_ != window_->topLeft()) emit windowDropped(outlineTarget_.x(), outlineTarget_.y());
    } else if (drag == Drag::Press && event->button() == Qt::LeftButton) {
        if (const std::optional<QPoint> segment = segmentAt(event->position()))
            emit segmentClicked(segment->x(), segment->y());
    }
}

void WorldView::wheelEvent(QWheelEvent* event) {
    // Whole notches zoom one step; a touchpad's small turns add up.
    wheelRest_ += event->angleDelta().y();
    // 120 is one notch. Touchpad deltas of 40, 40, 40 make one step at the third; -200 gives -1
    // step (truncation) and leaves -80.
    const int steps = wheelRest_ / 120;
    wheelRest_ -= steps * 120;
    if (steps != 0) setZoomStep(step_ + steps, event->position());
    event->accept();
}

void WorldView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: setZoomStep(step_ + 1); break;
    case Qt::Key_Minus: setZoomStep(step_ - 1); break;
    case Qt::Key_0:
    case Qt::Key_Home: fitAll(); break;
    // Other keys go to QWidget and skip the accept below.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void WorldView::setHover(const std::optional<QPoint>& segment) {
    if (segment == hover_) return;
    // Only the old and new segments are repainted; hovered gets -1, -1 when the mouse is over no
    // segment.
    if (hover_) update(segmentRect(hover_->x(), hover_->y()));
    hover_ = segment;
    if (hover_) update(segmentRect(hover_->x(), hover_->y()));
    emit hovered(hover_ ? hover_->x() : -1, hover_ ? hover_->y() : -1);
}

void WorldView::leaveEvent(QEvent* event) {
    setHover(std::nullopt);
    QWidget::leaveEvent(event);
}

bool WorldView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const std::optional<QPoint> segment = segmentAt(help->pos()))
            QToolTip::showText(help->globalPos(), describe(segment->x(), segment->y()), this,
                               segmentRect(segment->x(), segment->y()));
        else
            QToolTip::hideText();
        // Returning true consumes the tooltip event, so no other tooltip is shown.
        return true;
    }
    return QWidget::event(event);
}

void WorldView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The new size changes both the fit and the clamp bounds, so both are redone.
    if (fitPending_) fitAll();
    clampOrigin();
    updateWanted();
    emit viewChanged();
}

void WorldView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The wanted segments are set again, since they may have been set while the widget was hidden.
    if (fitPending_) fitAll();
    updateWanted();
}

} // namespace mapedit
