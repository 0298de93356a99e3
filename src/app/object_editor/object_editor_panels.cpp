/*
 * Builds the object editor's two control panels and connects their buttons. buildTopPanel lays out
 * a fixed-height row: the MFR and MBK toggles, an exclusive group of compose-mode buttons stored
 * by ComposeMode, the cell and index labels, and the Clear, Ok and Exit buttons, the last two
 * ending the dialog. buildLeftPanel stacks the spin fields, check boxes, the four shift arrows
 * stored by ShiftDirection and the library list, then fixes the panel's width from its contents.
 * Controls that change the cells or what is shown call repaintPbox afterwards.
 */
#include "app/object_editor/object_editor_window.h"

#include "app/widgets/spin_edit.h"
#include "app/widgets/text_room.h"
#include "core/session/editor_session.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

// The object editor's controls: the top row of buttons and the narrow left
// panel with the animation, mark, light and door fields and the library list.

namespace mapedit {
namespace {

// Height of the top row and of every button addButton makes.
constexpr int kTopPanelHeight = 25;
// The left panel's least width; a wider caption raises it.
constexpr int kLeftPanelWidth = 74;

// The fixed item texts; the sixth really has no dot before its extension.
constexpr const char* kLibraryItems[] = {"objects.orb",  "objects2.orb", "objects3.orb",
                                         "objects4.orb", "objects5.orb", "objects6orb",
                                         "objects7.orb", "objects8.orb"};

struct ModeItem {
    const char* text;
    ComposeMode mode;
};
// QT_TRANSLATE_NOOP only marks the texts in the window's translation context and keeps them plain
// char pointers; tr translates them where the buttons are made.
constexpr ModeItem kModeItems[] = {{QT_TRANSLATE_NOOP("mapedit::ObjectEditorWindow", "Obj"), ComposeMode::Object},
                                   {QT_TRANSLATE_NOOP("mapedit::ObjectEditorWindow", "Tile"), ComposeMode::Tile},
                                   {QT_TRANSLATE_NOOP("mapedit::ObjectEditorWindow", "Door"), ComposeMode::Door},
                                   {QT_TRANSLATE_NOOP("mapedit::ObjectEditorWindow", "Gate"), ComposeMode::Gate},
                                   {QT_TRANSLATE_NOOP("mapedit::ObjectEditorWindow", "Light"), ComposeMode::Light}};

struct ArrowItem {
    const char* text;
    ShiftDirection dir;
};
// The arrow texts are UTF-8 and are read with QString::fromUtf8.
constexpr ArrowItem kArrowItems[] = {{"←", ShiftDirection::Left},
                                     {"↑", ShiftDirection::Up},
                                     {"↓", ShiftDirection::Down},
                                     {"→", ShiftDirection::Right}};

} // namespace

// Every top-row button is appended to the panel's layout, so the panel must have its layout before
// this is called.
QToolButton* ObjectEditorWindow::addButton(QWidget* panel, const QString& text, int width) {
    auto* button = new QToolButton(panel);
    button->setText(text);
    // Wider where the font in use needs more room for the text.
    button->setFixedSize(ToolButtonWidth(button, width), kTopPanelHeight);
    panel->layout()->addWidget(button);
    return button;
}

QWidget* ObjectEditorWindow::buildTopPanel() {
    auto* panel = new QWidget(this);
    panel->setFixedHeight(kTopPanelHeight);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // MFR and MBK are checkable but outside the mode group, so each toggles on its own.
    mfr_ = addButton(panel, tr("MFR"), 40);
    mbk_ = addButton(panel, tr("MBK"), 40);
    mfr_->setCheckable(true);
    mbk_->setCheckable(true);
    row->addSpacing(8);
    modeGroup_ = new QButtonGroup(this);
    modeGroup_->setExclusive(true);
    for (const ModeItem& item : kModeItems) {
        QToolButton* button = addButton(panel, tr(item.text), 40);
        button->setCheckable(true);
        modeGroup_->addButton(button);
        // Buttons are stored by mode value, not by list order, so modeButtons_ needs a slot for
        // each ComposeMode.
        modeButtons_[size_t(item.mode)] = button;
    }
    // The exclusive group starts with nothing checked; Object is checked so exactly one mode is on
    // from the start.
    modeButtons_[size_t(ComposeMode::Object)]->setChecked(true);
    row->addSpacing(8);
    label1_ = new QLabel(panel);
    // Room for any cell a screen shows around the origin.
    label1_->setMinimumWidth(label1_->fontMetrics().horizontalAdvance("-99 : -99"));
    row->addWidget(label1_);
    showTile_ = addButton(panel, tr("Show Tile"), 70);
    row->addWidget(new QLabel(tr("Idx:"), panel));
    labelIndex_ = new QLabel(panel);
    // Wide enough for a five-digit index.
    labelIndex_->setMinimumWidth(labelIndex_->fontMetrics().horizontalAdvance("65535"));
    row->addWidget(labelIndex_);
    // The stretch pushes Clear, Ok and Exit to the right end of the row.
    row->addStretch(1);
    clear_ = addButton(panel, tr("Clear"), 50);
    ok_ = addButton(panel, tr("Ok"), 50);
    exit_ = addButton(panel, tr("Exit"), 50);

    connect(showTile_, &QToolButton::clicked, this, &ObjectEditorWindow::showTileDetailInside);
    connect(clear_, &QToolButton::clicked, this, [this] {
        // Clear empties the edited composition and repaints; the dialog stays open.
        editCells_.clearCells();
        repaintPbox();
    });
    // Ok and Exit end the dialog as accepted and rejected.
    connect(ok_, &QToolButton::clicked, this, &QDialog::accept);
    connect(exit_, &QToolButton::clicked, this, &QDialog::reject);
    return panel;
}

QWidget* ObjectEditorWindow::buildLeftPanel() {
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    // Each field is a caption label above a SpinEdit, added in call order; the captions are marked
    // with QT_TR_NOOP and translated here by tr.
    auto labelled = [panel, column](const char* caption) {
        column->addWidget(new QLabel(tr(caption), panel));
        auto* spin = new SpinEdit(panel);
        column->addWidget(spin);
        return spin;
    };
    seAniFrame_ = labelled(QT_TR_NOOP("动画效果"));
    seAniTick_ = labelled(QT_TR_NOOP("阴影效果"));
    ckAlpha_ = new QCheckBox(tr("默认数据"), panel);
    column->addWidget(ckAlpha_);

    auto* arrows = new QHBoxLayout;
    arrows->setSpacing(0);
    for (const ArrowItem& item : kArrowItems) {
        auto* button = new QToolButton(panel);
        button->setText(QString::fromUtf8(item.text));
        button->setFixedSize(17, 22);
        arrows->addWidget(button);
        arrows_[size_t(item.dir)] = button;
        // The direction is copied so each arrow's slot shifts its own way after the loop ends.
        const ShiftDirection dir = item.dir;
        connect(button, &QToolButton::clicked, this, [this, dir] {
            editCells_.shiftCells(dir);
            repaintPbox();
        });
    }
    column->addLayout(arrows);

    ckViewMark_ = new QCheckBox(tr("显示标识"), panel);
    ckViewMark_->setChecked(true);
    column->addWidget(ckViewMark_);
    ckViewLineNumber_ = new QCheckBox(tr("显示坐标"), panel);
    column->addWidget(ckViewLineNumber_);
    seLight_ = labelled(QT_TR_NOOP("标识(0-4)"));
    seDoor_ = labelled(QT_TR_NOOP("门的种类"));
    // The door kind steps within 0..127.
    seDoor_->setStepRange(0, 127);
    seDoorOffset_ = labelled(QT_TR_NOOP("门的代码"));

    doorTest_ = new QToolButton(panel);
    doorTest_->setText(tr("Door Test"));
    doorTest_->setCheckable(true);
    doorTest_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(doorTest_);

    cbOrbIndexList_ = buildLibraryList(panel);
    column->addWidget(cbOrbIndexList_);
    column->addStretch(1);
    // The panel keeps its narrow width unless a caption needs more with the
    // font in use; the library list does not widen it.
    for (QCheckBox* box : {ckAlpha_, ckViewMark_, ckViewLineNumber_}) {
        box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // Each check box is at least as wide as its caption needs in the font in use.
        box->setMinimumWidth(CheckBoxWidth(box));
    }
    doorTest_->setMinimumWidth(ToolButtonWidth(doorTest_, 0));
    // The column's minimum width covers its widest fixed-width item plus the 2-pixel margins; e.g.
    // a 90-pixel caption gives a 94-pixel panel instead of 74, while the library list, with an
    // ignored width policy, adds nothing.
    panel->setFixedWidth(std::max(kLeftPanelWidth, column->minimumSize().width()));

    // Switching the marks or Door Test repaints the box so the change shows.
    connect(ckViewMark_, &QCheckBox::clicked, this, &ObjectEditorWindow::repaintPbox);
    connect(doorTest_, &QToolButton::clicked, this, &ObjectEditorWindow::repaintPbox);
    connect(cbOrbIndexList_, &QComboBox::currentIndexChanged, this,
            &ObjectEditorWindow::libraryChanged);
    return panel;
}

// The library names are longer than the narrow panel: the box shows their
// start, its drop-down list is as wide as the longest name, and the full name
// of an item shows as its tooltip.
QComboBox* ObjectEditorWindow::buildLibraryList(QWidget* panel) {
    auto* list = new QComboBox(panel);
    for (const char* item : kLibraryItems) list->addItem(item);
    // Extra libraries are numbered on from 9; e.g. two extras add objects9.orb and objects10.orb.
    for (int i = 0; i < session_.libraries().extraCount(); ++i)
        list->addItem(QString::asprintf("objects%d.orb", 9 + i));
    // Each item's tooltip is its full name, which the narrow box may cut off.
    for (int i = 0; i < list->count(); ++i) list->setItemData(i, list->itemText(i), Qt::ToolTipRole);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The box may shrink to one character; the layout gives it whatever width the panel has.
    list->setMinimumContentsLength(1);
    list->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    QAbstractItemView* view = list->view();
    const int bar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    // The drop-down list is widened to the longest name plus both frames, a scroll bar and 8
    // pixels, so names show whole there.
    view->setMinimumWidth(view->sizeHintForColumn(0) + 2 * view->frameWidth() + bar + 8);
    // The box's own tooltip follows the current library's name.
    connect(list, &QComboBox::currentTextChanged, list, &QComboBox::setToolTip);
    list->setCurrentIndex(0);
    // The first item was already current before the connection above, so setCurrentIndex(0) emits
    // no change and the tooltip is set here by hand.
    list->setToolTip(list->currentText());
    return list;
}

// --- Opening and closing ------------------------------------------------------
} // namespace mapedit
