#include "app/docks/history_dock.h"

#include "core/session/editor_session.h"

#include <QDateTime>
#include <QHeaderView>
#include <QTreeWidget>

namespace mapedit {
namespace {

constexpr int kSerialRole = Qt::UserRole;

uint64_t serialOf(const QTreeWidgetItem* item) {
    return item->data(0, kSerialRole).toULongLong();
}

} // namespace

HistoryDock::HistoryDock(EditorSession& session, QWidget* parent)
    : QDockWidget("History", parent), session_(session) {
    setObjectName("HistoryDock"); // the name its place is remembered by
    list_ = new QTreeWidget(this);
    list_->setHeaderLabels({"#", "Tool", "Cell", "Time"});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setWidget(list_);
    connect(list_, &QTreeWidget::itemClicked, this, &HistoryDock::entryClicked);
    history_.changed = [this] { sync(); };
    session_.attachHistory(&history_);
}

HistoryDock::~HistoryDock() {
    history_.changed = nullptr;
    session_.attachHistory(nullptr);
}

QTreeWidgetItem* HistoryDock::makeItem(uint64_t serial, const EditNote& note) const {
    const QString cell = note.col < 0 ? QString() : QString("(%1, %2)").arg(note.col).arg(note.row);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        note.time.time_since_epoch()).count();
    const QString time = QDateTime::fromMSecsSinceEpoch(ms).toString("HH:mm:ss");
    // The state the history began with has no number of its own.
    const QString number = serial == EditHistory::kStartSerial ? QString() : QString::number(serial);
    auto* item = new QTreeWidgetItem({number, QString::fromStdString(note.tool), cell, time});
    item->setData(0, kSerialRole, QVariant::fromValue<qulonglong>(serial));
    item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

void HistoryDock::sync() {
    if (shownGeneration_ != history_.generation()) {
        list_->clear();
        shownGeneration_ = history_.generation();
    }
    // Rows of dropped entries go; the newest dropped one stays as the base.
    const uint64_t base = history_.baseSerial();
    while (list_->topLevelItemCount() > 0 && serialOf(list_->topLevelItem(0)) < base)
        delete list_->takeTopLevelItem(0);
    QList<QTreeWidgetItem*> added;
    if (list_->topLevelItemCount() == 0) added.append(makeItem(base, history_.baseNote()));
    const int shown = list_->topLevelItemCount();
    const uint64_t last = shown ? serialOf(list_->topLevelItem(shown - 1)) : base;
    const auto& entries = history_.entries();
    QList<QTreeWidgetItem*> newer;
    for (auto it = entries.rbegin(); it != entries.rend() && it->serial > last; ++it)
        newer.prepend(makeItem(it->serial, it->note));
    added += newer;
    if (added.isEmpty()) return;
    list_->addTopLevelItems(added);
    list_->scrollToItem(added.back());
}

void HistoryDock::entryClicked(QTreeWidgetItem* item) {
    if (item) session_.jumpToHistory(serialOf(item));
}

} // namespace mapedit
