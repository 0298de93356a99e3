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

#include <memory>

namespace mapedit::test {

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
