/*
 * Builds the start-up recovery dialog: a table with one row per copy (its title, local save time
 * and size) and Restore, Discard All and Later buttons. Unreadable copies are listed but cannot be
 * selected, so Restore is enabled only while a readable row is selected. ask() runs the dialog
 * modally and returns the pressed button's choice, and chosenRow() then names the copy to restore.
 */
#include "app/recovery/recovery_dialog.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace mapedit {

QString RecoveryTitle(const RecoveryEntry& entry) {
    // A copy that could not be read has no info to show, so its row carries the reason instead.
    if (!entry.readable) return RecoveryDialog::tr("(damaged copy) %1").arg(QString::fromStdString(entry.problem));
    const RecoveryInfo& info = entry.info;
    if (info.kind == RecoveryKind::SegmentWindow)
        return RecoveryDialog::tr("Segment window %1 at column %2, row %3 of %4")
            .arg(QString::fromStdString(info.segment.ident))
            .arg(info.segment.leftCol)
            .arg(info.segment.topRow)
            .arg(QString::fromStdString(info.segment.projectDir));
    // An empty file name means the map was never saved, so its size names it, e.g. "Untitled map
    // (64 x 48)".
    if (info.fileName.empty()) return RecoveryDialog::tr("Untitled map (%1 x %2)").arg(info.width).arg(info.height);
    return QString::fromStdString(info.fileName);
}

RecoveryDialog::RecoveryDialog(const std::vector<RecoveryEntry>& copies, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr(kTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        tr("The editor did not end normally last time. These maps had unsaved changes.\n"
           "A restored map opens unsaved; your files change only when you save it."),
        this));
    table_ = new QTableWidget(int(copies.size()), 3, this);
    table_->setHorizontalHeaderLabels({tr("Map"), tr("Time"), tr("Size")});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    // Default locale: sizes come out in the user's number format with binary (KiB, MiB) units.
    const QLocale locale;
    for (int row = 0; row < int(copies.size()); ++row) {
        const RecoveryEntry& e = copies[size_t(row)];
        // An unreadable copy has no trustworthy save time, so its time cell stays empty.
        const QString time = e.readable
            ? QDateTime::fromSecsSinceEpoch(e.info.savedAt).toString("yyyy-MM-dd HH:mm:ss")
            : QString();
        table_->setItem(row, 0, new QTableWidgetItem(RecoveryTitle(e)));
        table_->setItem(row, 1, new QTableWidgetItem(time));
        table_->setItem(row, 2, new QTableWidgetItem(locale.formattedDataSize(qint64(e.bytes))));
        // Dropping every flag but enabled makes the row unselectable while still drawn normally.
        if (!e.readable)
            for (int col = 0; col < 3; ++col) table_->item(row, col)->setFlags(Qt::ItemIsEnabled);
    }
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table_->resizeColumnsToContents();
    layout->addWidget(table_);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* restore = buttons->addButton(tr("Restore"), QDialogButtonBox::AcceptRole);
    QPushButton* discard = buttons->addButton(tr("Discard All"), QDialogButtonBox::DestructiveRole);
    QPushButton* later = buttons->addButton(tr("Later"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(restore, &QPushButton::clicked, this, [this] { choose(Choice::Restore); });
    connect(discard, &QPushButton::clicked, this, [this] { choose(Choice::DiscardAll); });
    connect(later, &QPushButton::clicked, this, [this] { choose(Choice::Later); });
    // Only a readable copy can be restored.
    auto update = [this, restore, copies] {
        const int row = chosenRow();
        restore->setEnabled(row >= 0 && copies[size_t(row)].readable);
    };
    connect(table_, &QTableWidget::itemSelectionChanged, this, update);
    // The first row is preselected only when it can be restored; otherwise nothing is selected and
    // Restore starts disabled.
    if (!copies.empty() && copies.front().readable) table_->selectRow(0);
    // Called once by hand because selectRow is skipped when the first copy is unreadable, and the
    // button state must still be set.
    update();
    resize(720, 300);
}

int RecoveryDialog::chosenRow() const {
    const QList<QTableWidgetItem*> selected = table_->selectedItems();
    // Rows are selected whole, so every selected item shares one row; -1 when nothing is selected.
    return selected.isEmpty() ? -1 : selected.front()->row();
}

void RecoveryDialog::choose(Choice choice) {
    // Restore with no row (possible from code) is ignored and the dialog stays open.
    if (choice == Choice::Restore && chosenRow() < 0) return;
    choice_ = choice;
    // Only Later rejects; Restore and Discard All both accept, and choice_ tells them apart.
    choice == Choice::Later ? reject() : accept();
}

RecoveryDialog::Choice RecoveryDialog::ask() {
    // Reset first, so closing the window without a button (Escape, close box) reports Later even
    // on a second ask.
    choice_ = Choice::Later;
    exec();
    return choice_;
}

} // namespace mapedit
