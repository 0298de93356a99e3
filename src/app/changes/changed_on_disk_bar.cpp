/*
 * A word-wrapped note with two buttons, laid over the top of a view as its child and hidden until
 * tell sets its text, places and shows it. An event filter on the view re-places it on each resize
 * while visible; the buttons are passed on as the bar's own signals.
 */
#include "app/changes/changed_on_disk_bar.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace mapedit {

ChangedOnDiskBar::ChangedOnDiskBar(QWidget* view) : QFrame(view), view_(view) {
    setObjectName("changedOnDiskBar");
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // The colours of a tooltip: a note, not an error.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::ToolTipBase));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::ToolTipText));
    setPalette(pal);
    label_ = new QLabel(this);
    label_->setWordWrap(true);
    reload_ = new QPushButton(tr("Reload"), this);
    keep_ = new QPushButton(tr("Keep mine"), this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->addWidget(label_, 1);
    row->addWidget(reload_);
    row->addWidget(keep_);
    connect(reload_, &QPushButton::clicked, this, &ChangedOnDiskBar::reloadClicked);
    connect(keep_, &QPushButton::clicked, this, &ChangedOnDiskBar::keepClicked);
    // Without this filter the bar would keep its old width after the view is resized.
    view_->installEventFilter(this);
    hide();
}

void ChangedOnDiskBar::tell(const QString& text) {
    label_->setText(text);
    place();
    show();
    raise();
}

bool ChangedOnDiskBar::eventFilter(QObject* watched, QEvent* event) {
    // The base result is returned, so the resize still reaches the view.
    if (watched == view_ && event->type() == QEvent::Resize && isVisible()) place();
    return QFrame::eventFilter(watched, event);
}

// Across the top of the viewport, never over the scroll bars.
void ChangedOnDiskBar::place() {
    QRect area = view_->rect();
    if (auto* scroll = qobject_cast<QAbstractScrollArea*>(view_)) area = scroll->viewport()->geometry();
    // A wrapped label may need more lines than sizeHint allows at a narrow width, so the taller of
    // the two heights is used.
    const int height = qMax(sizeHint().height(), heightForWidth(area.width()));
    setGeometry(area.left(), area.top(), area.width(), height);
}

} // namespace mapedit
