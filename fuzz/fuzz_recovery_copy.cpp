// A recovery copy (.mrec): its header read as the start-up list reads it,
// the whole copy loaded, and the copy restored into an editing session whose
// working folder is a scratch folder, as the restore offer does.
// - The header and the whole copy are accepted or refused alike, and give
//   the same record.
// - A refused restore leaves the session's map as it was (size, name, state
//   and cells).
// - A restored copy is the map the copy holds, and a copy taken of the
//   restored session (as the recovery timer takes it) reads back with the
//   same record and cells. A map's copy has no segment window, so the window
//   fields of its record are not compared. A segment window's copy whose
//   project the session refuses (a folder or identifier that would lead
//   saves astray, a window outside the project) opens as an ordinary map,
//   with a message saying so.
// Only the public functions are used, so fields added to the header need no
// change here.

#include "fuzz_support.h"

#include "core/map/recovery_copy.h"
#include "core/segments/project_file.h"
#include "core/session/editor_session.h"
#include "core/session/recovery_session.h"

#include <cstring>
#include <filesystem>

using namespace mapedit;
using namespace mapedit::fuzz;

namespace {

// Remembers whether the last restore said it opened the copy as an ordinary
// map.
struct RestoreHost : EditorHost {
    bool openedAsMap = false;
    void showError(const std::string& text) override {
        if (text.rfind(kRestoredAsMapText, 0) == 0) openedAsMap = true;
    }
};

RestoreHost& host() {
    static RestoreHost h;
    return h;
}

EditorSession& session() {
    static EditorSession* s = [] {
        const std::string dir = ScratchFile("work");
        std::filesystem::create_directories(dir);
        auto* made = new EditorSession(host()); // kept for the whole run: its grids are 24 MB
        made->formCreate(dir);
        made->formShow();
        return made;
    }();
    return *s;
}

MapGrid& loaded() {
    static MapGrid* g = new MapGrid;
    return *g;
}

// What a session promises to keep when a restore fails.
struct SessionMap {
    int width = 0, height = 0;
    std::string fileName;
    bool modified = false, segmentEditing = false;
    std::vector<MapCell> cells; // width x height, column by column

    explicit SessionMap(const MapDocument& doc)
        : width(doc.width), height(doc.height), fileName(doc.fileName), modified(doc.modified),
          segmentEditing(doc.segmentEditing) {
        for (int x = 0; x < std::min(width, kGridSize); ++x)
            cells.insert(cells.end(), doc.grid.column(x),
                         doc.grid.column(x) + std::clamp(height, 0, kGridSize));
    }
    bool operator==(const SessionMap& o) const {
        return width == o.width && height == o.height && fileName == o.fileName &&
               modified == o.modified && segmentEditing == o.segmentEditing &&
               cells.size() == o.cells.size() &&
               (cells.empty() ||
                std::memcmp(cells.data(), o.cells.data(), cells.size() * sizeof(MapCell)) == 0);
    }
};

RecoveryInfo comparable(RecoveryInfo info) {
    if (info.kind == RecoveryKind::Map) info.segment = {};
    return info;
}

// The first width x height cells of the two grids are the same, and the
// cells right beyond the map in `grid` are empty.
void sameCells(const MapGrid& grid, const MapGrid& expected, const RecoveryInfo& info,
               const char* what) {
    const size_t columnBytes = size_t(info.height) * sizeof(MapCell);
    for (int x = 0; x < info.width; ++x)
        if (columnBytes > 0 && std::memcmp(grid.column(x), expected.column(x), columnBytes) != 0)
            Fail(std::string(what) + " holds other cells than the copy");
    const MapCell empty{};
    const bool beyondEmpty = (info.width >= kGridSize ||
                              std::memcmp(&grid.at(info.width, 0), &empty, sizeof empty) == 0) &&
                             (info.height >= kGridSize ||
                              std::memcmp(&grid.at(0, info.height), &empty, sizeof empty) == 0);
    if (!beyondEmpty) Fail(std::string(what) + " holds cells beyond the copy's map");
}

void checkRestored(EditorSession& s, RecoveryInfo info) {
    const MapDocument& doc = s.doc();
    const bool asWindow = info.kind == RecoveryKind::SegmentWindow && !host().openedAsMap;
    if (info.kind != RecoveryKind::SegmentWindow && host().openedAsMap)
        Fail("a map's copy was said to open as an ordinary map");
    if (doc.width != info.width || doc.height != info.height || doc.fileName != info.fileName ||
        !doc.modified || doc.segmentEditing != asWindow)
        Fail("the restored map is not the one the copy describes");
    sameCells(doc.grid, loaded(), info, "the restored map");

    static const std::string again = ScratchFile("again.mrec");
    static RecoverySnapshot* snapshot = new RecoverySnapshot;
    snapshot->take(doc.grid, DescribeForRecovery(s, info.savedAt));
    if (!WriteRecoveryCopy(again, *snapshot)) Fail("the restored map's copy cannot be written");
    RecoveryInfo header, back;
    if (!ReadRecoveryInfo(again, header)) Fail("the restored map's copy is refused");
    if (!LoadRecoveryCopy(again, back, loaded())) Fail("the restored map's copy does not load");
    if (!asWindow) info.kind = RecoveryKind::Map; // what the session now holds
    // A window takes its project as an opened project file gives it: the
    // size within bounds, the identifier without blanks around it, the
    // folder ending with a separator.
    SegmentWindowRef& ref = info.segment;
    ref.cols = ClampSegmentCount(ref.cols);
    ref.rows = ClampSegmentCount(ref.rows);
    ref.ident = TrimBlanks(ref.ident);
    if (!ref.projectDir.empty() && ref.projectDir.back() != '/') ref.projectDir += '/';
    if (!(header == back) || !(comparable(back) == comparable(info)))
        Fail("the restored map's copy describes another map");
    sameCells(loaded(), doc.grid, info, "the restored map's copy");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    session();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string in = ScratchFile("in.mrec");
    WriteFile(in, data, size);

    RecoveryInfo header, info;
    const bool headerRead = ReadRecoveryInfo(in, header).ok;
    const bool copyLoaded = LoadRecoveryCopy(in, info, loaded()).ok;
    if (headerRead != copyLoaded) Fail("the header and the whole copy are not accepted alike");
    if (copyLoaded && !(header == info)) Fail("the header and the whole copy give other records");

    EditorSession& s = session();
    const SessionMap before(s.doc());
    host().openedAsMap = false;
    if (!RestoreRecoveryCopy(s, in)) {
        if (!(SessionMap(s.doc()) == before)) Fail("a refused restore changed the session's map");
        return 0;
    }
    if (!copyLoaded) Fail("a copy the reader refuses was restored");
    checkRestored(s, info);
    return 0;
}
