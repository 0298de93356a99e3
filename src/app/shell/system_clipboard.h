#pragma once
// The session's clipboard on the system clipboard, so that cells travel
// between the main map and segment windows, and between running editors. A
// copy puts two forms there: the cells with the copying editor's library
// names (kClipboardMimeType) and a PNG picture of them as the view draws
// them, for pasting into a chat or a document. A paste takes the cells back
// when another copy put some there; cells from an editor whose libraries
// differ are pasted after one warning for that copy.

#include "core/session/editor_session.h"

#include <QObject>
#include <QString>

#include <cstddef>

class QMimeData;

namespace mapedit {

class SystemClipboard : public QObject {
    Q_OBJECT
public:
    // A picture larger than this is drawn at a smaller zoom.
    static constexpr size_t kPictureMaxPixels = size_t(4) << 20;

    SystemClipboard(EditorSession& session, QObject* parent = nullptr);

    // After Copy and Cut: the session's clipboard goes to the system's.
    void put();
    // Before Paste: the system clipboard's cells, when another copy put
    // some there, become the session's clipboard.
    void take();

    // The two forms of the session's clipboard.
    QMimeData* mimeData();
    static QString otherLibrariesText();

private:
    EditorSession& session_;
};

} // namespace mapedit
