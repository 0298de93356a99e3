/*
 * Shows an EditHistory owned by the dock as one row per entry, led by a row for the base state,
 * and a click jumps the session to that row's state. The history's changed callback runs sync,
 * then showReach for the footer. Sync appends rows only for serials newer than the last one shown,
 * drops rows below the base serial, and clears all rows when the generation changes. The budget
 * spin box feeds setBudgetMegabytes, which clamps the value, passes it to the history in bytes and
 * stores it in the optional settings.
 */
#include "app/docks/history_dock.h"

#include "core/session/editor_session.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSettings>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace mapedit {
namespace {

// Each row's serial, stored in column 0 as qulonglong.
constexpr int kSerialRole = Qt::UserRole;
// The upper bound of the spin box and of the clamp in setBudgetMegabytes.
constexpr int kMaxBudgetMegabytes = 16384;
const char* const kBudgetKey = "history/budgetMB";

QString timeText(std::chrono::system_clock::time_point time) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms).toString("HH:mm:ss");
}

// Uses binary megabytes with one decimal: 3670016 bytes shows as "3.5 MB".
QString megabytes(size_t bytes) { return QString::number(double(bytes) / (1 << 20), 'f', 1) + " MB"; }

uint64_t serialOf(const QTreeWidgetItem* item) {
    return item->data(0, kSerialRole).toULongLong();
}

} // namespace

HistoryDock::HistoryDock(EditorSession& session, QWidget* parent)
    : QDockWidget(tr("History"), parent), session_(session) {
    setObjectName("HistoryDock"); // the name its place is remembered by
    list_ = new QTreeWidget(this);
    list_->setHeaderLabels({tr("#"), tr("Tool"), tr("Cell"), tr("Time")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Widths from the font, not from the rows: sizing columns to their
    // contents would measure every row again at each edit, and a day's
    // history has tens of thousands.
    const QFontMetrics metrics = list_->fontMetrics();
    // Adds two average characters of slack to each sample width below.
    const int pad = 2 * metrics.averageCharWidth();
    list_->header()->setSectionResizeMode(QHeaderView::Interactive);
    list_->setColumnWidth(0, metrics.horizontalAdvance("000000") + pad);
    list_->setColumnWidth(1, metrics.horizontalAdvance("Object Tile Set") + pad);
    list_->setColumnWidth(2, metrics.horizontalAdvance("(000, 000)") + pad);
    list_->setColumnWidth(3, metrics.horizontalAdvance("00:00:00") + pad);
    reach_ = new QLabel(this);
    budget_ = new QSpinBox(this);
    budget_->setRange(1, kMaxBudgetMegabytes);
    budget_->setSuffix(" MB");
    // Set before the valueChanged connection below, so the default neither calls
    // setBudgetMegabytes nor writes the settings.
    budget_->setValue(int(EditHistory::kDefaultBudget >> 20));
    budget_->setToolTip(tr("The memory the history may hold; the oldest entries go first."));
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(4, 2, 4, 2);
    footer->addWidget(reach_, 1);
    footer->addSpacing(12);
    footer->addWidget(new QLabel(tr("Budget:"), this));
    footer->addWidget(budget_);
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(list_, 1);
    column->addLayout(footer);
    setWidget(body);
    connect(list_, &QTreeWidget::itemClicked, this, &HistoryDock::entryClicked);
    connect(budget_, &QSpinBox::valueChanged, this, &HistoryDock::setBudgetMegabytes);
    history_.changed = [this] {
        sync();
        showReach();
    };
    // Attached only after the callback is set, so the history's first change already updates the
    // list.
    session_.attachHistory(&history_);
}

HistoryDock::~HistoryDock() {
    // Undoes the constructor's setup: no more callbacks into this dock, and the session no longer
    // points at history_.
    history_.changed = nullptr;
    session_.attachHistory(nullptr);
}

void HistoryDock::setSettings(QSettings* settings) {
    settings_ = settings;
    // setValue emits valueChanged only when the value differs, and that runs setBudgetMegabytes,
    // which applies the stored budget and writes it back.
    if (settings_ && settings_->contains(kBudgetKey))
        budget_->setValue(settings_->value(kBudgetKey).toInt());
}

void HistoryDock::setBudgetMegabytes(int megabytes) {
    // Also called directly, not only from the spin box, so out-of-range values are clamped here.
    megabytes = std::clamp(megabytes, 1, kMaxBudgetMegabytes);
    if (budget_->value() != megabytes) budget_->setValue(megabytes); // comes back here
    // Converts megabytes to bytes: 64 becomes 67108864.
    history_.setBudget(size_t(megabytes) << 20);
    if (settings_) settings_->setValue(kBudgetKey, megabytes);
    showReach();
}

void HistoryDock::showReach() {
    const QString from = timeText(history_.baseNote().time);
    // The total counts the entries and the mirror copy of the map; the tooltip splits the two.
    reach_->setText(tr("Back to %1 · %2").arg(from, megabytes(history_.bytesUsed() + history_.mirrorBytes())));
    reach_->setToolTip(tr("%1 entries in %2; the copy of the map the history compares with: %3")
                           .arg(history_.entries().size())
                           .arg(megabytes(history_.bytesUsed()), megabytes(history_.mirrorBytes())));
}

QTreeWidgetItem* HistoryDock::makeItem(uint64_t serial, const EditNote& note) const {
    // A negative column means the edit has no cell, and the Cell column stays empty.
    const QString cell = note.col < 0 ? QString() : QString("(%1, %2)").arg(note.col).arg(note.row);
    const QString time = timeText(note.time);
    // The state the history began with has no number of its own.
    const QString number = serial == EditHistory::kStartSerial ? QString() : QString::number(serial);
    auto* item = new QTreeWidgetItem({number, QString::fromStdString(note.tool), cell, time});
    item->setData(0, kSerialRole, QVariant::fromValue<qulonglong>(serial));
    item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

void HistoryDock::sync() {
    // A new generation means the history started over, so no shown row is kept.
    if (shownGeneration_ != history_.generation()) {
        list_->clear();
        shownGeneration_ = history_.generation();
    }
    // Rows of dropped entries go; the newest dropped one stays as the base.
    const uint64_t base = history_.baseSerial();
    // Rows are in ascending serial order, so removal from the top stops at the first row at or
    // above the base.
    while (list_->topLevelItemCount() > 0 && serialOf(list_->topLevelItem(0)) < base)
        delete list_->takeTopLevelItem(0);
    QList<QTreeWidgetItem*> added;
    // An empty list, whether new or just cleared, starts with the base row.
    if (list_->topLevelItemCount() == 0) added.append(makeItem(base, history_.baseNote()));
    const int shown = list_->topLevelItemCount();
    // Entries at or below this serial already have rows; for an empty list that serial is the
    // base.
    const uint64_t last = shown ? serialOf(list_->topLevelItem(shown - 1)) : base;
    const auto& entries = history_.entries();
    QList<QTreeWidgetItem*> newer;
    // Walks from the newest entry back to the first one already shown, and prepend keeps the
    // ascending order. With last at 7 and entries 5 to 9, this adds rows 8 and 9.
    for (auto it = entries.rbegin(); it != entries.rend() && it->serial > last; ++it)
        newer.prepend(makeItem(it->serial, it->note));
    added += newer;
    if (!added.isEmpty()) {
        list_->addTopLevelItems(added);
        // Scrolls only while visible; when the dock is later shown, showEvent scrolls to the
        // bottom.
        if (list_->isVisible()) list_->scrollToItem(added.back());
    }
    highlightCurrent();
}

void HistoryDock::showEvent(QShowEvent* event) {
    QDockWidget::showEvent(event);
    list_->scrollToBottom();
}

void HistoryDock::entryClicked(QTreeWidgetItem* item) {
    if (item) session_.jumpToHistory(serialOf(item));
    // A jump adds the row it leads to; one that changed nothing leaves the
    // map in the state of a row that may not be the one clicked.
    highlightCurrent();
}

void HistoryDock::highlightCurrent() {
    const uint64_t current = history_.currentSerial();
    // The current row is nearly always the newest, at the bottom.
    for (int i = list_->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        if (serialOf(item) != current) continue;
        if (list_->currentItem() != item) list_->setCurrentItem(item);
        return;
    }
    // No row has the current serial, so nothing stays highlighted.
    list_->clearSelection();
}

} // namespace mapedit
