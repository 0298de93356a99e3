/*
 * Hover and press signals from the map view record a cell in col_ and row_ and start a single-shot
 * timer. When the timer fires, showCell reads the cell through InspectCell and writes each row's
 * label. Pinning holds the recorded cell against hover. Select Same, Replace and Find Next all
 * start from the recorded cell, and redraw signals restart the timer so that an edit to it is
 * shown.
 */
#include "app/docks/cell_inspector_dock.h"

#include "app/map_view/map_view.h"
#include "core/session/cell_inspection.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace mapedit {
namespace {

// Kept in the order of Row: label i is titled kRowNames[i].
constexpr const char* kRowNames[] = {
    QT_TRANSLATE_NOOP("mapedit::CellInspectorDock", "Position"),
    QT_TRANSLATE_NOOP("mapedit::CellInspectorDock", "Background"),
    QT_TRANSLATE_NOOP("mapedit::CellInspectorDock", "Middle"),
    QT_TRANSLATE_NOOP("mapedit::CellInspectorDock", "Object"),
    QT_TRANSLATE_NOOP("mapedit::CellInspectorDock", "Animation"),
    QT_TRANSLATE_NOOP("mapedit::CellInspectorDock", "Light"),
    QT_TRANSLATE_NOOP("mapedit::CellInspectorDock", "Door"),
};

QString pictureText(int set, int place, int picture) {
    // A negative picture stands for an empty layer.
    if (picture < 0) return QStringLiteral("none");
    return QStringLiteral("set %1, place %2, picture %3").arg(set).arg(place).arg(picture);
}

// Appends a set flag's name after a comma, as in "none, front mark".
QString withMark(QString text, bool mark, const char* name) {
    if (mark) text += QStringLiteral(", ") + QLatin1String(name);
    return text;
}

QString objectText(const CellInspection& c) {
    if (c.objectPicture < 0) {
        // The eraser clears the object word and leaves the library byte.
        const QString none = c.objectLibrary == 0 ? QStringLiteral("none")
                                                  : QStringLiteral("no object, library byte %1").arg(c.objectLibrary);
        return withMark(none, c.frontMark, "front mark");
    }
    // With no file name, the library number is shown instead, as in "library 3 (not loaded),
    // picture 12".
    const QString file = c.objectFile.empty() ? QStringLiteral("library %1 (not loaded)").arg(c.objectLibrary)
                                              : QString::fromStdString(c.objectFile);
    return withMark(QStringLiteral("%1, picture %2").arg(file).arg(c.objectPicture), c.frontMark, "front mark");
}

QString animationText(const CellInspection& c) {
    QString text = QStringLiteral("%1 frames, tick %2").arg(c.aniFrames).arg(c.aniTick);
    return withMark(text, c.aniAlpha, "alpha");
}

QString doorText(const CellInspection& c) {
    // "none" only when index, core flag and offset are all empty. Core, index 2 and offset 0 read
    // "core, index 2, offset 0".
    if (c.door == 0 && !c.doorCore && c.doorOffset == 0) return QStringLiteral("none");
    return QStringLiteral("%1index %2, offset %3")
        .arg(c.doorCore ? QStringLiteral("core, ") : QString())
        .arg(c.door)
        .arg(c.doorOffset);
}

} // namespace

CellInspectorDock::CellInspectorDock(EditorSession& session, MapView& view, QWidget* parent)
    : QDockWidget(tr("Cell Inspector"), parent), session_(session), view_(view) {
    setObjectName(QStringLiteral("CellInspectorDock"));
    auto* body = new QWidget(this);
    auto* form = new QFormLayout(body);
    for (int i = 0; i < kRowCount; ++i) {
        // Each row label reads "-" until a cell is shown, and it can be selected with the mouse
        // for copying.
        values_[size_t(i)] = new QLabel(QStringLiteral("-"), body);
        values_[size_t(i)]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(tr(kRowNames[i]), values_[size_t(i)]);
    }
    selectSame_ = new QPushButton(tr("Select Same"), body);
    selectSame_->setToolTip(tr("Select every cell of the map holding this cell's picture in the first chosen "
                               "layer filled here (Edit > Layers)"));
    replace_ = new QPushButton(tr("Replace…"), body);
    replace_->setToolTip(tr("Replace this cell's picture in the selection or the whole map"));
    pin_ = new QPushButton(tr("Pin"), body);
    pin_->setCheckable(true);
    pin_->setToolTip(tr("Keep showing the cell last clicked on the map (a click pins it; Esc frees it)"));
    connect(pin_, &QPushButton::clicked, this, [this](bool on) {
        // Checking Pin pins the cell already shown. With no cell yet, or on unchecking, it unpins,
        // which also unchecks the button.
        if (on && hasCell_)
            pinCell(col_, row_);
        else
            unpin();
    });
    findNext_ = new QPushButton(tr("Find Next"), body);
    findNext_->setToolTip(tr("Show the next cell holding what Select Same matches here (F3)"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(selectSame_);
    buttons->addWidget(replace_);
    buttons->addWidget(pin_);
    form->addRow(buttons);
    form->addRow(findNext_);
    connect(findNext_, &QPushButton::clicked, this, &CellInspectorDock::findNext);
    connect(selectSame_, &QPushButton::clicked, this, &CellInspectorDock::selectSameClicked);
    connect(replace_, &QPushButton::clicked, this, [this] {
        // Emits only when a cell has been noted; the receiver opens the Replace dialog.
        if (const auto cell = inspectedCell()) emit replaceFromCell(cell->first, cell->second);
    });
    setWidget(body);
    // Single-shot and not restarted while running, so a burst of moves leads to one read after 40
    // ms, showing the last noted cell.
    delay_.setSingleShot(true);
    delay_.setInterval(kDelayMs);
    connect(&delay_, &QTimer::timeout, this, &CellInspectorDock::showCell);
    connect(&view, &MapView::cellHovered, this, &CellInspectorDock::noteCell);
    connect(&view, &MapView::cellPressed, this, [this](int col, int row) {
        // Only a visible dock pins on a press; while it is hidden, clicks leave it following the
        // mouse.
        if (isVisible()) pinCell(col, row);
    });
    // An edit under the mouse changes what the cell holds.
    auto again = [this] {
        // A redraw needs a fresh read only once a cell has been noted.
        if (hasCell_ && !delay_.isActive()) delay_.start();
    };
    connect(&view, &MapView::cellsRedrawn, this, again);
    connect(&view, &MapView::mapRepaintRequested, this, again);
}

QString CellInspectorDock::text(Row row) const { return values_[size_t(row)]->text(); }

std::optional<std::pair<int, int>> CellInspectorDock::inspectedCell() const {
    if (!hasCell_) return std::nullopt;
    return std::pair{col_, row_};
}

void CellInspectorDock::selectSameClicked() {
    const auto cell = inspectedCell();
    // Beeps when no cell is noted or when selectSame does not report Done.
    if (!cell || session_.regions().selectSame(cell->first, cell->second) != RegionResult::Done)
        session_.host().beep();
}

void CellInspectorDock::findNext() {
    const auto cell = inspectedCell();
    const auto found = cell ? session_.regions().findNext(cell->first, cell->second) : std::nullopt;
    if (!found) {
        session_.host().beep();
        return;
    }
    // The dock is shown and raised first, because showCell reads nothing while the dock is hidden.
    show();
    raise();
    pinCell(found->first, found->second);
    view_.showCell(found->first, found->second);
}

void CellInspectorDock::pinCell(int col, int row) {
    col_ = col;
    row_ = row;
    hasCell_ = true;
    pinned_ = true;
    pin_->setChecked(true);
    // An already running timer is left as it is, keeping one read per burst.
    if (!delay_.isActive()) delay_.start();
}

bool CellInspectorDock::unpin() {
    // The button is unchecked on every call so it always matches. The return value tells the
    // caller whether a pin was actually released.
    pin_->setChecked(false);
    if (!pinned_) return false;
    pinned_ = false;
    return true;
}

void CellInspectorDock::noteCell(int col, int row) {
    // While pinned, hovering does not change the shown cell.
    if (pinned_) return;
    col_ = col;
    row_ = row;
    hasCell_ = true;
    if (!delay_.isActive()) delay_.start();
}

void CellInspectorDock::showCell() {
    // Nothing is read before a cell is noted or while the dock is hidden.
    if (!hasCell_ || !isVisible()) return;
    const CellInspection c = InspectCell(session_, col_, row_);
    auto set = [this](Row row, const QString& text) {
        QLabel* label = values_[size_t(row)];
        // Only changed text is written, so re-reading the same cell leaves the labels untouched.
        if (label->text() != text) label->setText(text);
    };
    set(Row::Position, QStringLiteral("(x:%1, y:%2)").arg(c.shownX).arg(c.shownY));
    // Outside the map, Position still shows the coordinates and every other row says so.
    if (!c.inMap) {
        for (Row row : {Row::Background, Row::Middle, Row::Object, Row::Animation, Row::Light, Row::Door})
            set(row, QStringLiteral("outside the map"));
        return;
    }
    set(Row::Background, withMark(pictureText(c.backSet, c.backPlace, c.backPicture), c.backMark, "background mark"));
    set(Row::Middle, pictureText(c.middleSet, c.middlePlace, c.middlePicture));
    set(Row::Object, objectText(c));
    set(Row::Animation, animationText(c));
    set(Row::Light, QString::number(c.light));
    set(Row::Door, doorText(c));
}

} // namespace mapedit
