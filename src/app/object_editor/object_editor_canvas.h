#pragma once
// The object editor's paint box: the composition drawn around the origin
// cell on a white surface, single cells drawn over the present picture, and
// the cell cursor drawn by inverting pixels (a second draw erases it).

#include "core/objects/object_composition.h"

#include <QImage>
#include <QWidget>

namespace mapedit {

class LibrarySet;

class ObjectEditorCanvas : public QWidget {
    Q_OBJECT
public:
    ObjectEditorCanvas(LibrarySet& libraries, const ObjectComposition& composition,
                       QWidget* parent = nullptr);

    // Read at every full repaint: "显示标识" and "Door Test".
    void setShowMarks(bool on) { showMarks_ = on; }
    void setDoorTest(bool on) { doorTest_ = on; }

    // The whole composition again (the cursor goes with the old picture).
    void repaintAll();
    // The record FindCell(x, y) gives, over the present picture.
    void drawCell(int32_t x, int32_t y);
    // Erases the cursor when it is shown.
    void eraseCursor();
    // Moves the cursor to a point: erased there, drawn here.
    void moveCursor(QPoint point);
    bool cursorShown() const { return cursorShown_; }
    QPoint cursorPoint() const { return cursor_; }
    const QImage& surface() const { return surface_; }

signals:
    void pressed(QPoint point, Qt::KeyboardModifiers modifiers);
    // The cursor was drawn over composition cell (col, row).
    void cursorDrawn(int col, int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void drawCursor(QPoint point);
    // The top-left pixel of a cell; false for cells far outside the surface.
    bool cellCorner(int32_t x, int32_t y, int& left, int& top) const;
    void drawTile(QPainter& painter, const ObjSetCell& cell);
    void drawObject(QPainter& painter, const ObjSetCell& cell, int32_t object);
    void drawMarkSymbols(QPainter& painter, const ObjSetCell& cell);

    LibrarySet& libraries_;
    const ObjectComposition& composition_;
    QImage surface_;
    bool showMarks_ = true;
    bool doorTest_ = false;
    bool cursorShown_ = false;
    QPoint cursor_;
};

// Inverts every other pixel of the rectangle's outline, each pixel once, so
// that a second call restores the picture. Parts outside the image are cut.
void InvertFocusRect(QImage& image, const QRect& rect);

} // namespace mapedit
