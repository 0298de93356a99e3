#pragma once
// Modal dialogs above the tool windows. The palettes stay above the main
// window (and every other window of the desktop) so that they never get lost
// behind it; a modal dialog, which blocks them, must then stand above them
// too, or a palette could hide the very buttons that end it. Every modal
// window the application shows (its own dialogs, message boxes, file and
// progress dialogs) is raised into the palettes' layer as it appears, and
// brought back to the top when a click on a blocked window lifts that one.

#include <QObject>

namespace mapedit {

class ModalOnTop : public QObject {
    Q_OBJECT
public:
    // Watches the whole application for as long as it lives.
    explicit ModalOnTop(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace mapedit
