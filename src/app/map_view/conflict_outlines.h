#pragma once
// The outlines of a merge's conflicting cells over the map view: a strong
// frame around every cell with an open conflict and a lighter one around the
// cells of near warnings. A transparent layer on the view's viewport, so it
// is drawn over the shown picture (never into the canvas, which stays what a
// full repaint draws) and the mouse goes through it to the map.

#include <QWidget>

namespace mapedit {

class EditorSession;
class MapView;

class ConflictOutlines : public QWidget {
    Q_OBJECT
public:
    ConflictOutlines(EditorSession& session, MapView& view);
    // Shows the layer while there is something to outline and redraws it;
    // hidden, it costs the view's own repaints nothing (a transparent child
    // would have the viewport paint again beneath it).
    void refresh();

    static constexpr QRgb kConflictColour = 0xFFFF0000;
    static constexpr QRgb kNearColour = 0xFFFF9900;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect cellRect(int x, int y) const;

    EditorSession& session_;
    MapView& view_;
};

} // namespace mapedit
