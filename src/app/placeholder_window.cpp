/*
 * Builds a hidden, always-on-top tool window, 240 by 320 pixels, titled with the caption.
 */
#include "app/placeholder_window.h"

namespace mapedit {

PlaceholderWindow::PlaceholderWindow(const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setWindowTitle(caption);
    resize(240, 320);
    hide();
}

} // namespace mapedit
