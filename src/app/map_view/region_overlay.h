#pragma once
// What the map view draws over the map for regions: the selection (a light
// tint with an outline), the rectangle being dragged in Select mode and the
// paste preview (the clipboard's cells half transparent, with the outline of
// the cells a click would write). Drawn over the shown picture when it is
// painted, never into the canvas, so exports and the XOR cursor never see
// it; only what lies in the painted area is walked.
//
// The overlay remembers where it last drew each part, so that after a
// change the view repaints only the old and the new places.

#include "core/session/editor_session.h"

#include <QRect>
#include <QRegion>

#include <cstdint>
#include <memory>
#include <optional>

class QPainter;

namespace mapedit {

class ClipboardPicture;

class RegionOverlay {
public:
    explicit RegionOverlay(EditorSession& session);
    ~RegionOverlay();

    // Draws the parts that fall into `area` (viewport pixels), the paint
    // box's pixel (0, 0) lying at -scroll, clipped to `paintBox` (viewport).
    void paint(QPainter& painter, const QRect& area, QPoint scroll, const QRect& paintBox);

    // Paint-box pixels to repaint after the selection changed: where it was
    // and where it is.
    QRegion selectionChanged();
    // The same for the dragged rectangle and the paste preview, after a
    // mouse step, a mode change or a new clipboard.
    QRegion toolChanged();
    // The zoom or the layer switches changed: everything is placed anew (the
    // view repaints all of it anyway).
    void viewChanged();

    // Where the preview and the selection are drawn now (paint-box pixels).
    std::optional<QRect> previewArea() const { return preview_; }
    std::optional<QRect> selectionArea() const { return selection_; }
    // The preview's picture, kept while the clipboard and the view stay.
    ClipboardPicture* previewPicture() const { return picture_.get(); }

private:
    std::optional<QRect> currentSelection() const;
    std::optional<QRect> currentDrag() const;
    std::optional<QRect> currentPreview();
    QPoint previewOffset() const;
    void ensurePicture();
    QRect cellsRect(const CellBox& box) const;
    void paintSelection(QPainter& painter, const QRect& box, QPoint scroll);
    void paintPreview(QPainter& painter, const QRect& box, QPoint scroll);

    EditorSession& session_;
    std::optional<QRect> selection_, drag_, preview_;
    std::unique_ptr<ClipboardPicture> picture_;
    uint64_t pictureVersion_ = 0;
    double pictureZoom_ = 0;
    ViewSettings pictureView_;
};

} // namespace mapedit
