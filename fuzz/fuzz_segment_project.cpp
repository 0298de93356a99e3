// A segment project: the first 24 bytes of the input are the .mp file, the
// rest the .sem file of the segment at the top-left of the segment window.
// The project is opened as "打开" opens it and the window loaded as "进行编辑"
// loads it; the loaded segment is saved and must read back the same.

#include "fuzz_support.h"

#include "core/session/editor_session.h"
#include "core/session/segment_editing.h"

#include <cstdio>
#include <cstring>

using namespace mapedit;
using namespace mapedit::fuzz;

namespace {

class ProjectHost : public EditorHost {
public:
    std::optional<std::string> chooseProjectFileToOpen() override { return ScratchFile("in.mp"); }
};

EditorSession& session() {
    static ProjectHost host;
    static EditorSession* s = new EditorSession(host); // kept for the whole run
    return *s;
}

MapGrid& reloaded() {
    static MapGrid* g = new MapGrid;
    return *g;
}

// A name the harness may write in its scratch folder.
bool plainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

void checkSavedSegment(const MapGrid& grid, const std::string& path) {
    LoadSegment(reloaded(), 0, 0, path);
    for (int x = 0; x < kSegmentCells; ++x)
        if (std::memcmp(grid.column(x), reloaded().column(x), kSegmentCells * sizeof(MapCell)) != 0)
            Fail("a saved segment reads back with other cells");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t projectBytes = std::min(size, kProjectFileSize);
    WriteFile(ScratchFile("in.mp"), data, projectBytes);

    EditorSession& s = session();
    SegmentProject& project = s.segments();
    project.scrollTo(0, 0);
    if (!project.btnOpenClick()) return 0;

    const std::string name = project.cellName(project.leftCol(), project.topRow());
    std::string segment;
    if (plainName(name)) {
        segment = SegmentPath(project.projectDir, name);
        WriteFile(segment, data + projectBytes, size - projectBytes);
    }
    s.doc().modified = false;
    project.btnEditClick();
    if (!segment.empty()) std::remove(segment.c_str());

    const std::string saved = ScratchFile("out.sem");
    if (!SaveSegment(s.doc().grid, 0, 0, saved)) Fail("a loaded segment cannot be saved");
    checkSavedSegment(s.doc().grid, saved);
    return 0;
}
