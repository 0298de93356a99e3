#include "app/map_view/region_overlay.h"

#include "core/regions/selection_outline.h"
#include "core/util/zoom_math.h"
#include "render/clipboard_picture.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace mapedit {
namespace {

const QColor kSelectionTint(40, 120, 255, 56);
const QColor kSelectionLine(20, 80, 220);
const QColor kDragTint(255, 150, 0, 40);
const QColor kDragLine(235, 120, 0);
const QColor kPreviewLine(0, 150, 70);
// The preview is the clipboard half seen through.
constexpr double kPreviewOpacity = 0.55;

// Cell geometry as the renderer has it: cell x starts at Trunc(x x 48 x zoom).
int Edge(int cell, int size, double zoom) {
    return int(TruncToInt(static_cast<long double>(cell) * size * static_cast<long double>(zoom)));
}

// The cells whose pixels can meet paint-box pixels from..to (a bound).
std::pair<int, int> CellsOver(int from, int to, int size, double zoom) {
    const double cell = size * zoom;
    return {int(std::floor(from / cell)) - 1, int(std::floor(to / cell)) + 2};
}

QRegion Changed(const std::optional<QRect>& before, const std::optional<QRect>& now) {
    if (before == now) return {};
    QRegion region;
    if (before) region += *before;
    if (now) region += *now;
    return region;
}

// The outline lines are a pixel wide and lie inside the cells they bound.
void Line(QPainter& painter, int x, int y, int w, int h, const QColor& colour) {
    if (w > 0 && h > 0) painter.fillRect(x, y, w, h, colour);
}

void Frame(QPainter& painter, const QRect& r, const QColor& colour) {
    Line(painter, r.left(), r.top(), r.width(), 1, colour);
    Line(painter, r.left(), r.bottom(), r.width(), 1, colour);
    Line(painter, r.left(), r.top(), 1, r.height(), colour);
    Line(painter, r.right(), r.top(), 1, r.height(), colour);
}

} // namespace

RegionOverlay::RegionOverlay(EditorSession& session) : session_(session) {}
RegionOverlay::~RegionOverlay() = default;

QRect RegionOverlay::cellsRect(const CellBox& box) const {
    const double zoom = session_.view().zoomRate;
    const int left = Edge(box.left, 48, zoom), top = Edge(box.top, 32, zoom);
    // At least a pixel, so that a cell of a tiny zoom still shows.
    return QRect(QPoint(left, top), QPoint(std::max(left, Edge(box.right, 48, zoom) - 1),
                                           std::max(top, Edge(box.bottom, 32, zoom) - 1)));
}

std::optional<QRect> RegionOverlay::currentSelection() const {
    const CellBox box = session_.regions().selection().bounds();
    if (box.empty()) return std::nullopt;
    return cellsRect(box);
}

std::optional<QRect> RegionOverlay::currentDrag() const {
    const std::optional<CellBox> box = session_.regionTool().dragBox();
    if (!box || box->empty()) return std::nullopt;
    return cellsRect(*box);
}

void RegionOverlay::ensurePicture() {
    const RegionEditing& regions = session_.regions();
    if (picture_ && pictureVersion_ == regions.clipboardVersion() && pictureView_ == session_.view()) return;
    picture_ = std::make_unique<ClipboardPicture>(regions.clipboard(), session_.view(), session_.libraries());
    pictureVersion_ = regions.clipboardVersion();
    pictureView_ = session_.view();
}

// The picture's copied places move to the paste origin.
QPoint RegionOverlay::previewOffset() const {
    const std::optional<PastePoint> at = session_.regionTool().previewOrigin();
    const CellBox& box = session_.regions().clipboard().box;
    if (!at || !picture_) return {};
    return picture_->cellCorner(int(at->x), int(at->y)) - picture_->cellCorner(box.left, box.top);
}

std::optional<QRect> RegionOverlay::currentPreview() {
    const std::optional<CellBox> box = session_.regionTool().previewBox();
    if (!box) return std::nullopt;
    ensurePicture();
    return picture_->reach().translated(previewOffset()).united(cellsRect(*box));
}

QRegion RegionOverlay::selectionChanged() {
    QRegion region;
    if (selection_) region += *selection_;
    selection_ = currentSelection();
    if (selection_) region += *selection_;
    return region;
}

QRegion RegionOverlay::toolChanged() {
    const std::optional<QRect> drag = currentDrag(), preview = currentPreview();
    QRegion region = Changed(drag_, drag) + Changed(preview_, preview);
    drag_ = drag;
    preview_ = preview;
    return region;
}

void RegionOverlay::viewChanged() {
    selection_ = currentSelection();
    drag_ = currentDrag();
    preview_ = currentPreview();
}

void RegionOverlay::paint(QPainter& painter, const QRect& area, QPoint scroll, const QRect& paintBox) {
    const QRect box = area.intersected(paintBox);
    if (box.isEmpty()) return;
    painter.save();
    painter.setClipRect(box);
    const QRect inBox = box.translated(scroll); // paint-box pixels
    // Hiding the overlay hides the selection that stays; the rectangle being
    // dragged and the paste preview are the tool at work and always show.
    if (selection_ && selection_->intersects(inBox) && session_.view().showRegionOverlay)
        paintSelection(painter, inBox, scroll);
    if (drag_ && drag_->intersects(inBox)) {
        const QRect r = drag_->translated(-scroll);
        painter.fillRect(r, kDragTint);
        Frame(painter, r, kDragLine);
    }
    if (preview_ && preview_->intersects(inBox)) paintPreview(painter, inBox, scroll);
    painter.restore();
}

// Only the cells of the painted area are walked: the tint run by run down
// each column, the outline edge by edge.
void RegionOverlay::paintSelection(QPainter& painter, const QRect& inBox, QPoint scroll) {
    const double zoom = session_.view().zoomRate;
    const auto [x0, x1] = CellsOver(inBox.left(), inBox.right(), 48, zoom);
    const auto [y0, y1] = CellsOver(inBox.top(), inBox.bottom(), 32, zoom);
    const CellBox window{x0, y0, x1, y1};
    const CellSelection& selection = session_.regions().selection();
    const int sx = scroll.x(), sy = scroll.y();
    // Neighbouring columns with the same runs share one rectangle per run, so
    // a wide selection is tinted in a few wide strokes, not a column at a time.
    std::vector<std::pair<int, int>> runs, pending;
    int pendingLeft = 0, pendingRight = 0;
    auto flush = [&] {
        for (const auto& [first, last] : pending) {
            const int top = Edge(first, 32, zoom);
            painter.fillRect(Edge(pendingLeft, 48, zoom) - sx, top - sy,
                             Edge(pendingRight, 48, zoom) - Edge(pendingLeft, 48, zoom), Edge(last, 32, zoom) - top,
                             kSelectionTint);
        }
        pending.clear();
    };
    int column = window.left;
    auto endColumn = [&] {
        if (runs == pending && pendingRight == column) {
            ++pendingRight;
        } else {
            flush();
            pending.swap(runs);
            pendingLeft = column;
            pendingRight = column + 1;
        }
        runs.clear();
    };
    ForEachRunIn(selection, window, [&](int x, int first, int last) {
        while (column < x) {
            endColumn();
            ++column;
        }
        runs.emplace_back(first, last);
    });
    endColumn();
    flush();
    ForEachOutlineEdge(selection, window, [&](EdgeSide side, int x, int first, int last) {
        const int left = Edge(x, 48, zoom), right = std::max(left + 1, Edge(x + 1, 48, zoom));
        const int top = Edge(first, 32, zoom), bottom = std::max(top + 1, Edge(last, 32, zoom));
        switch (side) {
        case EdgeSide::Left: Line(painter, left - sx, top - sy, 1, bottom - top, kSelectionLine); break;
        case EdgeSide::Right: Line(painter, right - 1 - sx, top - sy, 1, bottom - top, kSelectionLine); break;
        case EdgeSide::Top: Line(painter, left - sx, top - sy, right - left, 1, kSelectionLine); break;
        case EdgeSide::Bottom: Line(painter, left - sx, bottom - 1 - sy, right - left, 1, kSelectionLine); break;
        }
    });
}

void RegionOverlay::paintPreview(QPainter& painter, const QRect& inBox, QPoint scroll) {
    const std::optional<CellBox> box = session_.regionTool().previewBox();
    if (!box || !picture_) return;
    const QPoint offset = previewOffset();
    // The picture's own pixels that land in the painted area.
    picture_->draw(painter, offset - scroll, inBox.translated(-offset), kPreviewOpacity);
    Frame(painter, cellsRect(*box).translated(-scroll), kPreviewLine);
}

} // namespace mapedit
