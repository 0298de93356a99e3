/*
 * Fills a read-only three-column table from the given rows, naming each group once in bold. The
 * columns are then sized so the description column takes the spare width, and the Close button
 * closes the window.
 */
#include "app/dialogs/keys_help_window.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace mapedit {

KeysHelpWindow::KeysHelpWindow(const std::vector<KeyHelpRow>& rows, QWidget* parent)
    : QDialog(parent), table_(new QTableWidget(int(rows.size()), 3, this)) {
    setWindowTitle(tr(kTitle));
    table_->setHorizontalHeaderLabels({tr("Where"), tr("Keys and mouse"), tr("What it does")});
    // Together with the next two lines this makes the table a plain display: nothing can be typed,
    // selected or tabbed into.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setFocusPolicy(Qt::NoFocus);
    table_->setAlternatingRowColors(true);
    table_->setWordWrap(true);
    table_->verticalHeader()->hide();
    // Each row as high as its text at the columns' final widths.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // `group` holds the previous row's group and starts empty. Rows "Keys", "Keys", "Erase" show
    // "Keys" in bold, then a blank, then "Erase" in bold. A group repeated later, after another
    // group, is named again, and a first row with an empty group is left unnamed.
    QString group;
    for (int r = 0; r < int(rows.size()); ++r) {
        const KeyHelpRow& row = rows[size_t(r)];
        // Each group is named once, on its first row.
        auto* where = new QTableWidgetItem(row.where == group ? QString() : row.where);
        if (row.where != group) {
            QFont bold = where->font();
            bold.setBold(true);
            where->setFont(bold);
        }
        group = row.where;
        table_->setItem(r, 0, where);
        table_->setItem(r, 1, new QTableWidgetItem(row.keys));
        table_->setItem(r, 2, new QTableWidgetItem(row.does));
    }
    // The first two columns fit their text and the third takes the rest. With word wrap and rows
    // sized to contents, a long description wraps onto more lines instead of widening the table.
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so its click arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addWidget(buttons);
    resize(980, 640);
}

} // namespace mapedit
