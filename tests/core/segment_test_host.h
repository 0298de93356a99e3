#pragma once
// A session over a fresh folder whose host also answers the segment project's
// file dialogs.

#include "core/session/editor_session.h"
#include "core/segments/segment_files.h"
#include "core/session/segment_editing.h"
#include "core/session/segment_project.h"
#include "recording_host.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace mapedit::test {

// A cell value that tells where it came from.
inline MapCell Mark(int x, int y) {
    MapCell c{};
    c.backTile = uint16_t(1 + x);
    c.middleTile = uint16_t(1 + y);
    c.light = 1;
    return c;
}

inline bool Same(const MapCell& a, const MapCell& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool Empty(const MapCell& c) { return Same(c, MapCell{}); }

class SegmentHost : public RecordingHost {
public:
    std::optional<std::string> projectOpen, projectSave;
    std::optional<std::string> chooseProjectFileToOpen() override { return projectOpen; }
    std::optional<std::string> chooseProjectFileToSave() override { return projectSave; }
};

class SegmentSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        session = std::make_unique<EditorSession>(host);
        session->formCreate(dir.path().string());
        session->formShow();
    }
    SegmentProject& project() { return session->segments(); }
    MapDocument& doc() { return session->doc(); }
    // New project with these fields, saved as p.mp in the test folder.
    void newSavedProject(const std::string& ident, const std::string& cols, const std::string& rows) {
        project().edIdent = ident;
        project().edCol = cols;
        project().edRow = rows;
        project().btnNewClick();
        host.projectSave = dir.file("p.mp");
        ASSERT_TRUE(project().btnSaveClick());
    }
    std::string mapName() {
        session->timer1Timer();
        return session->statusText(StatusPanel::MapName);
    }

    TempDir dir;
    SegmentHost host;
    std::unique_ptr<EditorSession> session;
};

} // namespace mapedit::test
