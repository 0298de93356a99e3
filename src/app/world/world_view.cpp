#include "app/world/world_view.h"

#include "app/world/world_tiles.h"
#include "core/segments/project_file.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace mapedit {
namespace {

// Full-size pixels of one segment (40 cells of 48 x 32).
constexpr int kSegmentWidth = 1920;
constexpr int kSegmentHeight = 1280;
// Lines and marks need this many pixels of a segment to be worth drawing.
constexpr int kBordersFrom = 6;
// This much of the world stays in the window however far it is dragged.
constexpr int kKeptInView = 48;

const QColor kOutside(0x5a, 0x5f, 0x66);
const QColor kBorder(0, 0, 0, 70);
const QColor kHatch(0x70, 0x70, 0x70);
const QColor kHeldTint(255, 140, 0, 80);
const QColor kHeldEdge(230, 110, 0);
const QColor kWindowEdge(220, 30, 30);

} // namespace

WorldView::WorldView(WorldTiles& tiles, QWidget* parent) : QWidget(parent), tiles_(tiles) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::WheelFocus);
    setMinimumSize(200, 150);
    connect(&tiles_, &WorldTiles::tileReady, this, [this](int col, int row, int) {
        if (visibleSegments().contains(col, row)) update(segmentRect(col, row));
    });
}

// --- Zoom and scroll ------------------------------------------------------------

double WorldView::scale() const { return std::exp2(double(step_) / kStepsPerOctave); }

int WorldView::tileDivisor() const {
    // The tile scale nearest the view's (the finer one when halfway), so a
    // tile is never shown more than 1.41 times its size.
    const int exponent = int(std::ceil(-double(step_) / kStepsPerOctave - 0.5));
    const int divisor = 1 << std::clamp(exponent, 1, 16);
    return std::min(divisor, tiles_.baseDivisor());
}

void WorldView::setZoomStep(int step, QPointF anchor) {
    step = std::clamp(step, kCoarsestStep, kFinestStep);
    if (step == step_) return;
    const QPointF world = origin_ + anchor / scale();
    step_ = step;
    origin_ = world - anchor / scale();
    clampOrigin();
    updateWanted();
    update();
    emit viewChanged();
}

void WorldView::fitAll() {
    fitPending_ = false;
    const ProjectPlace& place = tiles_.place();
    if (place.cols <= 0 || place.rows <= 0 || width() <= 0 || height() <= 0) return;
    const double fit = std::min(double(width()) / (place.cols * kSegmentWidth),
                                double(height()) / (place.rows * kSegmentHeight));
    step_ = std::clamp(int(std::floor(std::log2(fit) * kStepsPerOctave)), kCoarsestStep, kFinestStep);
    const QPointF middle(place.cols * kSegmentWidth / 2.0, place.rows * kSegmentHeight / 2.0);
    origin_ = middle - QRectF(rect()).center() / scale();
    clampOrigin();
    updateWanted();
    update();
    emit viewChanged();
}

void WorldView::setOrigin(QPointF origin) {
    origin_ = origin;
    clampOrigin();
    updateWanted();
    update();
    emit viewChanged();
}

void WorldView::clampOrigin() {
    const ProjectPlace& place = tiles_.place();
    const double s = scale();
    const double kept = kKeptInView / s;
    const double worldW = double(place.cols) * kSegmentWidth, worldH = double(place.rows) * kSegmentHeight;
    origin_.setX(std::clamp(origin_.x(), std::min(kept - width() / s, 0.0), std::max(worldW - kept, 0.0)));
    origin_.setY(std::clamp(origin_.y(), std::min(kept - height() / s, 0.0), std::max(worldH - kept, 0.0)));
}

void WorldView::projectChanged() {
    fitPending_ = true;
    hover_.reset();
    if (isVisible()) fitAll();
}

// --- Geometry ---------------------------------------------------------------------

// Whole pixels, so that at a tile's own scale it is copied pixel for pixel.
QPoint WorldView::offset() const {
    const double s = scale();
    return {int(std::lround(origin_.x() * s)), int(std::lround(origin_.y() * s))};
}

int WorldView::colX(int col) const { return int(std::lround(double(col) * kSegmentWidth * scale())) - offset().x(); }
int WorldView::rowY(int row) const { return int(std::lround(double(row) * kSegmentHeight * scale())) - offset().y(); }

QRect WorldView::segmentRect(int col, int row) const {
    return QRect(QPoint(colX(col), rowY(row)), QPoint(colX(col + 1) - 1, rowY(row + 1) - 1));
}

QRect WorldView::windowRect(const QRect& segments) const {
    return QRect(QPoint(colX(segments.left()), rowY(segments.top())),
                 QPoint(colX(segments.right() + 1) - 1, rowY(segments.bottom() + 1) - 1));
}

std::optional<QPoint> WorldView::segmentAt(QPointF point) const {
    const ProjectPlace& place = tiles_.place();
    const QPointF world = origin_ + point / scale();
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
    painter.fillRect(event->rect(), kOutside);
    const ProjectPlace& place = tiles_.place();
    if (place.cols <= 0 || place.rows <= 0 || tiles_.base().isNull()) return;
    const QRect segments = visibleSegments();
    if (segments.isEmpty()) return;
    paintPictures(painter, segments);
    paintOverlays(painter, segments);
}

void WorldView::paintPictures(QPainter& painter, const QRect& segments) {
    const QImage& base = tiles_.base();
    const int baseDivisor = tiles_.baseDivisor();
    const QSize baseTile(kSegmentWidth / baseDivisor, kSegmentHeight / baseDivisor);
    const int divisor = tileDivisor();
    const double factor = scale() * divisor;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, factor != 1.0);
    if (divisor >= baseDivisor) {
        // One draw of the part of the base picture in the window.
        const QRect target = windowRect(segments);
        const QRectF source(segments.left() * baseTile.width(), segments.top() * baseTile.height(),
                            segments.width() * baseTile.width(), segments.height() * baseTile.height());
        painter.drawImage(QRectF(target), base, source);
        return;
    }
    for (int row = segments.top(); row <= segments.bottom(); ++row)
        for (int col = segments.left(); col <= segments.right(); ++col) {
            const QRect target = segmentRect(col, row);
            if (const QImage* tile = tiles_.fineTile(col, row, divisor)) {
                if (target.size() == tile->size()) painter.drawImage(target.topLeft(), *tile);
                else painter.drawImage(QRectF(target), *tile);
            } else {
                // Until its own tile comes, the base picture's, enlarged.
                painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
                painter.drawImage(QRectF(target), base,
                                  QRectF(QPointF(col * baseTile.width(), row * baseTile.height()), baseTile));
                painter.setRenderHint(QPainter::SmoothPixmapTransform, factor != 1.0);
            }
        }
}

void WorldView::paintOverlays(QPainter& painter, const QRect& segments) {
    const QRect first = segmentRect(segments.left(), segments.top());
    const bool roomy = first.width() >= kBordersFrom && first.height() >= kBordersFrom;
    const QBrush hatch(kHatch, roomy ? Qt::BDiagPattern : Qt::Dense6Pattern);
    for (int row = segments.top(); row <= segments.bottom(); ++row)
        for (int col = segments.left(); col <= segments.right(); ++col) {
            const bool missing = tiles_.stamp(col, row).state != FileStamp::State::Present ||
                                 !tiles_.unreadableReason(col, row).empty();
            const QRect r = segmentRect(col, row);
            if (missing) painter.fillRect(r, hatch);
            if (held_.count({col, row})) {
                painter.fillRect(r, kHeldTint);
                if (roomy) {
                    painter.setPen(QPen(kHeldEdge, 1));
                    painter.drawRect(r.adjusted(0, 0, -1, -1));
                }
            }
        }
    if (borders_ && roomy) {
        painter.setPen(QPen(kBorder, 1));
        const int top = rowY(segments.top()), bottom = rowY(segments.bottom() + 1) - 1;
        const int left = colX(segments.left()), right = colX(segments.right() + 1) - 1;
        for (int col = segments.left(); col <= segments.right() + 1; ++col)
            painter.drawLine(colX(col), top, colX(col), bottom);
        for (int row = segments.top(); row <= segments.bottom() + 1; ++row)
            painter.drawLine(left, rowY(row), right, rowY(row));
    }
    if (hover_ && roomy) {
        painter.setPen(QPen(QColor(255, 255, 255, 220), 1, Qt::DashLine));
        painter.drawRect(segmentRect(hover_->x(), hover_->y()).adjusted(0, 0, -1, -1));
    }
    if (window_) {
        painter.setPen(QPen(kWindowEdge, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(windowRect(*window_).adjusted(1, 1, -1, -1));
        if (drag_ == Drag::Outline) {
            painter.setPen(QPen(kWindowEdge, 2, Qt::DashLine));
            painter.drawRect(windowRect(QRect(outlineTarget_, window_->size())).adjusted(1, 1, -1, -1));
        }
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
    const std::string unreadable = tiles_.unreadableReason(col, row);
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
    if (drag_ != Drag::None) return;
    pressPos_ = event->position();
    pressOrigin_ = origin_;
    dragButton_ = event->button();
    drag_ = Drag::Press;
    if (event->button() == Qt::LeftButton && window_ && windowRect(*window_).contains(event->position().toPoint()))
        outlineTarget_ = window_->topLeft();
    setCursor(Qt::ClosedHandCursor);
}

QPoint WorldView::outlineDragTarget(QPointF mouse) const {
    const ProjectPlace& place = tiles_.place();
    const QPointF moved = (mouse - pressPos_) / scale();
    const int col = window_->left() + int(std::lround(moved.x() / kSegmentWidth));
    const int row = window_->top() + int(std::lround(moved.y() / kSegmentHeight));
    return {std::clamp(col, 0, std::max(0, place.cols - window_->width())),
            std::clamp(row, 0, std::max(0, place.rows - window_->height()))};
}

void WorldView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    if (drag_ == Drag::Press && (pos - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        const bool onOutline = dragButton_ == Qt::LeftButton && window_ &&
                               windowRect(*window_).contains(pressPos_.toPoint());
        drag_ = onOutline ? Drag::Outline : Drag::Pan;
    }
    if (drag_ == Drag::Pan) {
        setOrigin(pressOrigin_ - (pos - pressPos_) / scale());
    } else if (drag_ == Drag::Outline) {
        const QPoint target = outlineDragTarget(pos);
        if (target != outlineTarget_) {
            outlineTarget_ = target;
            update();
        }
    }
    if (drag_ != Drag::Pan) setHover(segmentAt(pos));
    if (drag_ == Drag::None)
        setCursor(window_ && windowRect(*window_).contains(pos.toPoint()) ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

void WorldView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != dragButton_) return;
    const Drag drag = drag_;
    drag_ = Drag::None;
    dragButton_ = Qt::NoButton;
    unsetCursor();
    if (drag == Drag::Outline) {
        update();
        if (window_ && outlineTarget_ != window_->topLeft()) emit windowDropped(outlineTarget_.x(), outlineTarget_.y());
    } else if (drag == Drag::Press && event->button() == Qt::LeftButton) {
        if (const std::optional<QPoint> segment = segmentAt(event->position()))
            emit segmentClicked(segment->x(), segment->y());
    }
}

void WorldView::wheelEvent(QWheelEvent* event) {
    // Whole notches zoom one step; a touchpad's small turns add up.
    wheelRest_ += event->angleDelta().y();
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
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void WorldView::setHover(const std::optional<QPoint>& segment) {
    if (segment == hover_) return;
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
        return true;
    }
    return QWidget::event(event);
}

void WorldView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (fitPending_) fitAll();
    clampOrigin();
    updateWanted();
    emit viewChanged();
}

void WorldView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (fitPending_) fitAll();
    updateWanted();
}

} // namespace mapedit
