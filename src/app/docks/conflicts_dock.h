#pragma once
// The "Conflicts" dock: the conflicts of a merge beside the open map, one row
// per region of neighbouring conflicting cells (then the near warnings), a
// click on a row brings the view there, and "Take ours", "Take theirs" and
// "Take base" for the chosen region or for all; changes the merged size cut
// off are rows of their own, with "Keep" (the map grows back to that side's
// size for them) and "Let go". A conflicts file written for other bytes than
// the map's is shown as out of date, never applied, and can be discarded. Each take is one edit of the
// session (an undo snapshot and a History row). Shown when a map with a
// conflicts file is opened, and by "Resolve Conflicts…"; the conflicting cells
// are outlined on the map while it has any.

#include <QDockWidget>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace mapedit {

class ConflictOutlines;
class EditorSession;
class MapView;
enum class MergeSide;

class ConflictsDock : public QDockWidget {
    Q_OBJECT
public:
    ConflictsDock(EditorSession& session, MapView& view, QWidget* parent = nullptr);

    // "Resolve Conflicts…": reads the conflicts file beside the open map when
    // none are loaded, then shows the dock; tells the user when there is none.
    void resolveConflicts();

    QTreeWidget* list() const { return list_; }
    QLabel* summary() const { return summary_; }
    // The buttons for the chosen region (all: false) or for all (true).
    QPushButton* takeButton(MergeSide side, bool all) const;
    // "Keep" (true) or "Let go" (false) for the chosen cut region.
    QPushButton* cutButton(bool keep) const { return keep ? keepButton_ : letGoButton_; }
    QPushButton* discardButton() const { return discardButton_; }
    ConflictOutlines* outlines() const { return outlines_; }

private:
    void refresh();
    void rowClicked(QTreeWidgetItem* item);
    void take(MergeSide side, bool all);
    void takeCut(bool keep);
    int chosenRegion() const; // -1 when no region row is chosen
    void updateButtons();

    EditorSession& session_;
    MapView& view_;
    QTreeWidget* list_ = nullptr;
    QLabel* summary_ = nullptr;
    QPushButton* regionButtons_[3] = {};
    QPushButton* allButtons_[3] = {};
    QPushButton* keepButton_ = nullptr;
    QPushButton* letGoButton_ = nullptr;
    QPushButton* discardButton_ = nullptr;
    ConflictOutlines* outlines_ = nullptr;
    bool wasActive_ = false;
};

} // namespace mapedit
