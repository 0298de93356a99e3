/*
 * Draws a scaled-down picture of the whole map, held by an OverviewImage, with a red outline of
 * the part the map view shows. A left click or drag moves the view. cellsRedrawn passes the
 * changed cell range to the image, mapRepaintRequested only sets comparePending_, and viewMoved
 * only repaints. Each paint of the Picture first calls refresh, which runs the deferred
 * comparison, refits the divisor and flushes the image. scale, offset and mapArea place the image
 * centred and never enlarged; viewOutline and moveViewTo convert between picture and paint-box
 * pixels.
 */
#include "app/docks/overview_dock.h"

#include "app/map_view/map_view.h"
#include "render/overview_image.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace mapedit {

class OverviewDock::Picture : public QWidget {
public:
    explicit Picture(OverviewDock& dock) : QWidget(&dock), dock_(dock) {
        setMinimumSize(160, 120);
        // The paint event fills the whole rect first, so Qt need not clear the background.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    QSize sizeHint() const override { return {280, 220}; }

protected:
    void paintEvent(QPaintEvent*) override {
        // The image is refreshed before it is read, so each paint shows the latest edits.
        dock_.refresh();
        QPainter painter(this);
        painter.fillRect(rect(), palette().brush(QPalette::Dark));
        const QImage& image = dock_.overview().image();
        if (image.isNull()) return;
        const QRectF area = dock_.mapArea();
        // At a scale of 1 the area has the image's own size and is drawn unscaled.
        if (area.size() == QSizeF(image.size())) {
            painter.drawImage(area.topLeft(), image);
        } else {
            // Too large even at the smallest seamless scale: shown smoothed,
            // scaled again only when the picture or the size changed.
            const QSize size = area.size().toSize();
            if (shrunkKey_ != image.cacheKey() || shrunk_.size() != size) {
                shrunk_ = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                shrunkKey_ = image.cacheKey();
            }
            painter.drawImage(area.topLeft(), shrunk_);
        }
        dock_.paintSegments(painter);
        painter.setPen(QPen(Qt::red, 1));
        painter.setBrush(Qt::NoBrush);
        // Shrunk by one pixel so the 1-pixel pen stays inside the outline.
        painter.drawRect(dock_.viewOutline().adjusted(0, 0, -1, -1));
    }
    // A new widget size may need a new divisor.
    void resizeEvent(QResizeEvent*) override { dock_.fitToWidget(); }
    void mousePressEvent(QMouseEvent* event) override {
        // A press moves the view at once; moves below only count while the left button is held.
        if (event->button() == Qt::LeftButton) dock_.moveViewTo(event->position());
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (event->buttons() & Qt::LeftButton) dock_.moveViewTo(event->position());
    }

private:
    OverviewDock& dock_;
    QImage shrunk_;
    qint64 shrunkKey_ = 0;
};

OverviewDock::OverviewDock(EditorSession& session, MapView& view, QWidget* parent)
    : QDockWidget(tr("Overview"), parent),
      session_(session),
      view_(view),
      overview_(std::make_unique<OverviewImage>(session.doc(), session.libraries())) {
    setObjectName(QStringLiteral("OverviewDock"));
    picture_ = new Picture(*this);
    setWidget(picture_);
    connect(&view_, &MapView::cellsRedrawn, this, [this](int x0, int y0, int x1, int y1) {
        overview_->cellsChanged(x0, y0, x1, y1);
        picture_->update();
    });
    connect(&view_, &MapView::mapRepaintRequested, this, [this] {
        comparePending_ = true;
        picture_->update();
    });
    // The outline is computed at paint time, so a move only needs a repaint.
    connect(&view_, &MapView::viewMoved, picture_, qOverload<>(&QWidget::update));
}

OverviewDock::~OverviewDock() = default;

QWidget* OverviewDock::pictureWidget() const { return picture_; }

void OverviewDock::fitToWidget() {
    const MapDocument& doc = session_.doc();
    // The divisor comes from the map's width and height in cells and the widget size.
    overview_->setDivisor(OverviewImage::divisorToFit(doc.width, doc.height, picture_->size()));
}

void OverviewDock::refresh() {
    // Compares once, however many repaint requests came since the last paint.
    if (comparePending_) overview_->mapChanged();
    comparePending_ = false;
    fitToWidget();
    overview_->flush();
}

double OverviewDock::scale() const {
    const QImage& image = overview_->image();
    if (image.isNull()) return 1.0;
    // Never enlarges the picture. An image of 400 by 200 in a 280 by 220 widget gives min(1, 0.7,
    // 1.1) = 0.7.
    return std::min({1.0, double(picture_->width()) / image.width(), double(picture_->height()) / image.height()});
}

QPointF OverviewDock::offset() const {
    const QSizeF shown = QSizeF(overview_->image().size()) * scale();
    // Centres the shown image: in that example, 280 by 140 in 280 by 220 gives an offset of (0,
    // 40).
    return {(picture_->width() - shown.width()) / 2, (picture_->height() - shown.height()) / 2};
}

QRectF OverviewDock::mapArea() const {
    return QRectF(offset(), QSizeF(overview_->image().size()) * scale());
}

QRectF OverviewDock::viewOutline() const {
    // Paint-box pixels to picture pixels: a cell is 48 x zoom wide on the
    // paint box and 48 / divisor in the picture.
    const double toPicture = scale() / (overview_->divisor() * session_.view().zoomRate);
    const QRect shown(view_.scrollX(), view_.scrollY(), view_.viewport()->width(), view_.viewport()->height());
    // Only the part of the view inside the paint box is outlined.
    const QRectF box = QRectF(shown.intersected(QRect(0, 0, session_.paintBoxWidth(), session_.paintBoxHeight())));
    return QRectF(offset() + box.topLeft() * toPicture, box.size() * toPicture);
}

void OverviewDock::moveViewTo(QPointF widgetPoint) {
    // The inverse of toPicture in viewOutline: with scale 1, divisor 4 and zoom 2, one picture
    // pixel is 8 paint-box pixels.
    const double toPaintBox = overview_->divisor() * session_.view().zoomRate / scale();
    view_.centerOn((widgetPoint - offset()) * toPaintBox);
}

void OverviewDock::paintSegments(QPainter& painter) const {
    // The grid and names appear only while a segment window is edited.
    if (!session_.doc().segmentEditing) return;
    const double s = scale();
    const QPointF at = offset();
    auto corner = [&](int x, int y) { return at + QPointF(overview_->cellCorner(x, y)) * s; };
    painter.setPen(QPen(QColor(255, 200, 0), 1));
    // kWindowSegments + 1 lines each way bound kWindowSegments blocks per side.
    for (int i = 0; i <= kWindowSegments; ++i) {
        const int c = i * kSegmentCells;
        painter.drawLine(corner(c, 0), corner(c, kWindowSegments * kSegmentCells));
        painter.drawLine(corner(0, c), corner(kWindowSegments * kSegmentCells, c));
    }
    painter.setPen(Qt::black);
    const SegmentProject& project = session_.segments();
    for (int i = 0; i < kWindowSegments; ++i)
        for (int j = 0; j < kWindowSegments; ++j) {
            const QRectF block(corner(i * kSegmentCells, j * kSegmentCells),
                               corner((i + 1) * kSegmentCells, (j + 1) * kSegmentCells));
            const QString name = QString::fromStdString(project.windowNames[i][j]);
            // Blocks without a name get no label.
            if (name.isEmpty()) continue;
            // A translucent white box, two pixels wider on each side, keeps the name readable over
            // the map.
            const QRectF label = painter.boundingRect(block, Qt::AlignCenter, name).adjusted(-2, 0, 2, 0);
            painter.fillRect(label, QColor(255, 255, 255, 200));
            painter.drawText(block, Qt::AlignCenter, name);
        }
}

} // namespace mapedit
