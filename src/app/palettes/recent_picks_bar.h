#pragma once
// The strip of recent picks: the pictures painted with lately, newest
// first; a click takes one back as the palettes' choice and the draw
// target, so that the next click on the map paints the same.

#include <QToolBar>

#include <cstdint>

namespace mapedit {

class EditorSession;
struct RecentPick;

class RecentPicksBar : public QToolBar {
    Q_OBJECT
public:
    explicit RecentPicksBar(EditorSession& session, QWidget* parent = nullptr);

    // Shows the session's list when it changed since the last call.
    void refresh();
    // The tool tip of a pick ("Big tile, picture 107").
    static QString describe(const RecentPick& pick);

private:
    QIcon iconOf(const RecentPick& pick) const;

    EditorSession& session_;
    uint64_t shownVersion_ = UINT64_MAX;
};

} // namespace mapedit
