#pragma once
// Marks the World view draws into its frame pixel by pixel, on the window
// thread alone: QPainter hands long thin shapes (a border line is a thousand
// one-pixel spans) to a pool of threads and waits for them, which costs more
// than the drawing when a whole window of them is drawn at every step.
// Every function touches only pixels inside `clip`; the frame is RGB32.

#include <QColor>
#include <QImage>
#include <QRect>

namespace mapedit {

// `colour`'s alpha over the pixels of `rect`.
void BlendRect(QImage& frame, const QRect& rect, QColor colour, const QRect& clip);
// A one-pixel vertical or horizontal line, blended.
void BlendColumn(QImage& frame, int x, int top, int bottom, QColor colour, const QRect& clip);
void BlendRow(QImage& frame, int y, int left, int right, QColor colour, const QRect& clip);
// The rectangle's one-pixel outline, inside it, blended.
void BlendOutline(QImage& frame, const QRect& rect, QColor colour, const QRect& clip);
// Diagonal lines `spacing` pixels apart (counted from the frame's corner, so
// that neighbouring rectangles join), blended.
void HatchRect(QImage& frame, const QRect& rect, QColor colour, int spacing, const QRect& clip);

} // namespace mapedit
