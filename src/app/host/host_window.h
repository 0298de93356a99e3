#pragma once
// What the host asks of the window it serves, beyond the map view: a parent
// for its boxes and dialogs, the status bar and the tool bar. The main window
// implements it, so the host never reaches up into the shell.

#include "core/host/editor_host.h"

#include <string>

class QWidget;

namespace mapedit {

class HostWindow {
public:
    virtual ~HostWindow() = default;
    virtual QWidget* dialogParent() = 0;
    virtual void showStatus(StatusPanel panel, const std::string& text) = 0;
    // Buttons and check marks follow the session's tool state.
    virtual void syncToolState() = 0;
    // The open map's file, which the save dialog offers; empty: none yet.
    virtual std::string mapFileName() const { return {}; }
};

} // namespace mapedit
