#pragma once
// The offer at start-up: the recovery copies left by an editor that did not
// end normally, one row each (map file, time of the copy, size), with the
// choice to restore one, discard them all, or decide later.

#include "core/map/recovery_copy.h"

#include <QDialog>

#include <vector>

class QTableWidget;

namespace mapedit {

class RecoveryDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kTitle = QT_TRANSLATE_NOOP("mapedit::RecoveryDialog", "Recover unsaved maps");
    enum class Choice { Restore, DiscardAll, Later };

    RecoveryDialog(const std::vector<RecoveryEntry>& copies, QWidget* parent = nullptr);

    // Shows the dialog modally.
    Choice ask();
    int chosenRow() const;
    QTableWidget* table() const { return table_; }
    // Closes the dialog as the button of that choice does (tests, shortcuts).
    void choose(Choice choice);

private:
    QTableWidget* table_ = nullptr;
    Choice choice_ = Choice::Later;
};

// What the copy's row says in its first column.
QString RecoveryTitle(const RecoveryEntry& entry);

} // namespace mapedit
