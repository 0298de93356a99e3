#pragma once
// Dialogs laid out at fixed pixel places keep those places while their texts
// fit. Where a label or check box needs more room with the font in use, it
// grows and the controls after it move right, rather than cut the text off.

#include <QList>

class QCheckBox;
class QToolButton;
class QWidget;

namespace mapedit {

// Grows the widget to its size hint (the room its text needs); never shrinks.
void GrowToText(QWidget* widget);

// Moves every widget of `after` right by the same amount, so that the first
// of them starts at least `gap` pixels after the right edge of each of
// `before`. Returns the amount (0 when everything fits).
int MakeRoomAfter(const QList<QWidget*>& before, const QList<QWidget*>& after, int gap = 4);

// The width a tool button needs: `width`, or more where its text needs it.
int ToolButtonWidth(const QToolButton* button, int width);

// The width a check box needs to show its box and its whole text.
int CheckBoxWidth(const QCheckBox* box);

// The width a window needs for the window manager to show its whole title
// in bold beside the frame's buttons (icon, minimise, maximise, close).
int TitleRoom(const QWidget* window);

} // namespace mapedit
