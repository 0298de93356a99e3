#pragma once
// Finds texts a window cuts off: a label, button or check box whose text is
// wider or taller than the room its geometry leaves for it, a control that
// reaches past its parent's edge, and text-bearing controls or fields lying
// over one another. The room is measured with the widget's own font metrics
// and style, so the check holds at whatever font and scale the test runs.

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>

namespace mapedit::testing {

inline QString Describe(const QWidget* w) {
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), text);
}

// The text as drawn: "&" marks a mnemonic, "&&" stands for one "&".
inline QString ShownText(const QString& text) {
    QString shown;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

// The rectangle in which the widget draws its text; empty for widgets
// without a text of their own.
inline QRect TextRoom(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        const int m = label->margin();
        return label->contentsRect().adjusted(m, m, -m, -m);
    }
    if (auto* button = qobject_cast<const QPushButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = button->text();
        if (button->autoDefault() || button->isDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
        return button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
    }
    if (auto* box = qobject_cast<const QCheckBox*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(box);
        opt.text = box->text();
        return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, box);
    }
    if (auto* tool = qobject_cast<const QToolButton*>(w)) {
        // The label is drawn inside the button's frame.
        const int fw = tool->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tool);
        return tool->rect().adjusted(fw, fw, -fw, -fw);
    }
    return {};
}

inline QString WidgetText(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) return ShownText(button->text());
    return {};
}

inline bool BearsText(const QWidget* w) {
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w);
}

// One line per fault; empty when every visible text under `root` fits.
inline QStringList ClippedTexts(const QWidget* root) {
    QStringList faults;
    QList<const QWidget*> widgets;
    for (const QWidget* w : root->findChildren<const QWidget*>())
        if (w->isVisible() && !w->isWindow() && w->window() == root) widgets << w;
    for (const QWidget* w : widgets) {
        const QString text = WidgetText(w);
        if (!text.isEmpty()) {
            const QRect room = TextRoom(w);
            const QFontMetrics fm(w->font());
            const auto* label = qobject_cast<const QLabel*>(w);
            QSize need;
            if (label && label->wordWrap()) {
                need = fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text).size();
            } else {
                const QStringList lines = text.split(u'\n');
                for (const QString& line : lines) need.setWidth(qMax(need.width(), fm.horizontalAdvance(line)));
                need.setHeight(int(lines.size()) * fm.height());
            }
            if (need.width() > room.width() || need.height() > room.height())
                faults << QStringLiteral("%1: text %2 x %3 in %4 x %5")
                              .arg(Describe(w))
                              .arg(need.width())
                              .arg(need.height())
                              .arg(room.width())
                              .arg(room.height());
        }
        if (BearsText(w) && !w->parentWidget()->rect().contains(w->geometry()))
            faults << QStringLiteral("%1: reaches past its parent").arg(Describe(w));
    }
    for (int i = 0; i < widgets.size(); ++i)
        for (int j = i + 1; j < widgets.size(); ++j) {
            const QWidget* a = widgets[i];
            const QWidget* b = widgets[j];
            if (a->parentWidget() == b->parentWidget() && BearsText(a) && BearsText(b) &&
                a->geometry().intersects(b->geometry()))
                faults << QStringLiteral("%1 overlaps %2").arg(Describe(a), Describe(b));
        }
    return faults;
}

} // namespace mapedit::testing
