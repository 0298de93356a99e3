#pragma once
// The "History" dock: every edit of the open map, newest at the bottom, below
// a first row for the state the history began with. A click on a row brings
// the map back to the state right after it (an edit of its own, which Ctrl+Z
// takes back). The dock owns the history and attaches
// it to the session for as long as it lives.

#include "core/session/edit_history.h"

#include <QDockWidget>

class QLabel;
class QSettings;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace mapedit {

class EditorSession;

class HistoryDock : public QDockWidget {
    Q_OBJECT
public:
    explicit HistoryDock(EditorSession& session, QWidget* parent = nullptr);
    ~HistoryDock() override;

    QTreeWidget* list() const { return list_; }
    EditHistory& history() { return history_; }
    // The line under the list: how far back the history reaches and the
    // memory it holds.
    QLabel* reachLabel() const { return reach_; }
    QSpinBox* budgetBox() const { return budget_; }

    // The budget is kept in `settings` ("history/budgetMB") between runs;
    // none: the default, not remembered.
    void setSettings(QSettings* settings);
    void setBudgetMegabytes(int megabytes);

protected:
    // The newest rows come into view when the dock is shown.
    void showEvent(QShowEvent* event) override;

private:
    // Brings the list in step with the history: drops the rows of entries
    // that are gone, appends the new ones, starts again after a reset.
    void sync();
    QTreeWidgetItem* makeItem(uint64_t serial, const EditNote& note) const;
    void entryClicked(QTreeWidgetItem* item);
    // Highlights the row of the state the map is in.
    void highlightCurrent();
    void showReach();

    EditorSession& session_;
    EditHistory history_;
    QTreeWidget* list_ = nullptr;
    QLabel* reach_ = nullptr;
    QSpinBox* budget_ = nullptr;
    QSettings* settings_ = nullptr;
    uint64_t shownGeneration_ = 0;
};

} // namespace mapedit
