#pragma once
// The "Cell Inspector" dock: the fields of the cell under the mouse, decoded
// (InspectCell). Mouse moves only note the cell; the dock reads and shows it
// a moment later, once for any number of moves, so painting by dragging is
// not slowed down.

#include "core/session/editor_session.h"

#include <QDockWidget>
#include <QTimer>

#include <array>

class QLabel;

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

private:
    void noteCell(int col, int row);

    EditorSession& session_;
    std::array<QLabel*, kRowCount> values_{};
    QTimer delay_;
    int col_ = -1, row_ = -1;
    bool hasCell_ = false;
};

} // namespace mapedit
