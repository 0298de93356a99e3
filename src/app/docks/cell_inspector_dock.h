#pragma once
// The "Cell Inspector" dock: the fields of the cell under the mouse, decoded
// (InspectCell). Mouse moves only note the cell; the dock reads and shows it
// a moment later, once for any number of moves, so painting by dragging is
// not slowed down. "Select Same" and "Replace…" start from the inspected
// cell: the first selects every cell holding its value, the second asks the
// window for the Replace dialog with that value.
//
// A click on the map pins the clicked cell: the dock keeps showing it while
// the mouse travels to the buttons. The "Pin" button (or Esc) frees it, and
// the dock follows the mouse again.

#include "core/session/editor_session.h"

#include <QDockWidget>
#include <QTimer>

#include <array>
#include <optional>
#include <utility>

class QLabel;
class QPushButton;

namespace mapedit {

class MapView;

class CellInspectorDock : public QDockWidget {
    Q_OBJECT
public:
    // The rows, top to bottom.
    enum class Row { Position, Background, Middle, Object, Animation, Light, Door };
    static constexpr int kRowCount = 7;
    // How long moves are gathered before the dock shows the cell.
    static constexpr int kDelayMs = 40;

    CellInspectorDock(EditorSession& session, MapView& view, QWidget* parent = nullptr);

    QString text(Row row) const;
    // Shows the noted cell now.
    void showCell();
    // The cell the dock shows (grid coordinates); none before the mouse was
    // over the map.
    std::optional<std::pair<int, int>> inspectedCell() const;
    QPushButton* selectSameButton() const { return selectSame_; }
    QPushButton* replaceButton() const { return replace_; }
    QPushButton* pinButton() const { return pin_; }
    QPushButton* findNextButton() const { return findNext_; }
    // "Find Next": the next cell of the map, in reading order and going
    // round, holding what Select Same matches here; the view shows it and
    // the dock pins it, so that the next Find Next goes on from there. A
    // beep when there is none.
    void findNext();
    bool pinned() const { return pinned_; }
    // Keeps showing this cell until unpin(); only while the dock is shown.
    void pinCell(int col, int row);
    // Follows the mouse again; false when nothing was pinned.
    bool unpin();

signals:
    // "Replace…" with the value of this cell (grid coordinates).
    void replaceFromCell(int col, int row);

private:
    void noteCell(int col, int row);
    void selectSameClicked();

    EditorSession& session_;
    std::array<QLabel*, kRowCount> values_{};
    QPushButton* selectSame_ = nullptr;
    QPushButton* replace_ = nullptr;
    QPushButton* pin_ = nullptr;
    QPushButton* findNext_ = nullptr;
    MapView& view_;
    bool pinned_ = false;
    QTimer delay_;
    int col_ = -1, row_ = -1;
    bool hasCell_ = false;
};

} // namespace mapedit
