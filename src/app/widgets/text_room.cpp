/*
 * Measures the room that texts need with the current font and style, and moves or grows widgets
 * placed at fixed pixels to make that room. GrowToText grows a widget to its size hint,
 * MakeRoomAfter shifts one group of widgets right past another, and the width helpers add the
 * text's advance to the style's metrics.
 */
#include "app/widgets/text_room.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QStyle>
#include <QToolButton>
#include <QWidget>
#include <algorithm>

namespace mapedit {

void GrowToText(QWidget* widget) {
    const QSize need = widget->sizeHint();
    widget->resize(std::max(widget->width(), need.width()), std::max(widget->height(), need.height()));
}

int MakeRoomAfter(const QList<QWidget*>& before, const QList<QWidget*>& after, int gap) {
    if (after.isEmpty()) return 0;
    // start becomes the leftmost x of the group; the shift is the largest overlap found. For
    // example, a widget before it ending at right() 99, with gap 4 and start 100, needs 99 + 1 + 4
    // - 100 = 4 pixels.
    int start = after.first()->x();
    for (const QWidget* w : after) start = std::min(start, w->x());
    int shift = 0;
    for (const QWidget* w : before) shift = std::max(shift, w->geometry().right() + 1 + gap - start);
    // A shift of zero or less leaves every widget in place, so the group never moves left.
    if (shift > 0)
        for (QWidget* w : after) w->move(w->x() + shift, w->y());
    return shift;
}

int ToolButtonWidth(const QToolButton* button, int width) {
    // The text is drawn inside the button's frame, with a little air.
    constexpr int kAir = 2;
    const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    // The text's advance plus frame and air on both sides; for example, text 60 pixels wide with a
    // frame of 1 gives 60 + 2 * (1 + 2) = 66.
    const int need = button->fontMetrics().horizontalAdvance(button->text()) + 2 * (frame + kAir);
    return std::max(width, need);
}

int CheckBoxWidth(const QCheckBox* box) {
    const QStyle* style = box->style();
    return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
           style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box) +
           box->fontMetrics().horizontalAdvance(box->text());
}

int TitleRoom(const QWidget* window) {
    // The frame's buttons and margins take about this much beside the title.
    constexpr int kFrameButtons = 4 * 24 + 24;
    QFont bold = window->font();
    bold.setBold(true);
    // The title is measured in its bold form, and the fixed allowance is then added for the
    // frame's buttons.
    return QFontMetrics(bold).horizontalAdvance(window->windowTitle()) + kFrameButtons;
}

} // namespace mapedit
