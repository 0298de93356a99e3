// Taking the system clipboard's bytes into a session: bytes of its own last
// copy change nothing, another editor's copy is taken once (and told apart
// when that editor had other libraries), unreadable bytes are refused and
// leave the clipboard; and the value a replace started from a cell begins with.

#include "core/regions/clipboard_bytes.h"
#include "core/session/editor_session.h"
#include "recording_host.h"
#include "regions/cell_text.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

using namespace mapedit;
using test::CellOf;

namespace {

std::vector<std::string> Texts(const Clipboard& clip) {
    std::vector<std::string> out;
    clip.forEachCell([&](int x, int y, const MapCell& c) {
        out.push_back(std::to_string(x) + "," + std::to_string(y) + ": " + test::Fields(c));
    });
    return out;
}

struct Editor {
    explicit Editor(const test::TempDir& dir) {
        s.formCreate(dir.path().string());
        s.formShow();
        host.mapSize = {{"20", "16"}};
        EXPECT_TRUE(s.newMap());
    }
    test::RecordingHost host;
    EditorSession s{host};
};

TEST(ClipboardAdoption, EachCopyIsTakenOnceAndOtherLibrariesAreTold) {
    test::TempDir dir;
    Editor a(dir), b(dir);
    a.s.doc().grid.at(3, 3) = CellOf("5 6 7 0 0 0 0 1 2");
    a.s.regions().select(2, 2, 4, 4);
    ASSERT_EQ(a.s.regions().copy(), RegionResult::Done);
    const std::string bytes = a.s.regions().clipboardBytes();
    // Its own bytes: nothing to take.
    EXPECT_EQ(a.s.regions().adoptClipboardBytes(bytes), ClipboardAdoption::Unchanged);
    const uint64_t before = b.s.regions().clipboardVersion();
    EXPECT_EQ(b.s.regions().adoptClipboardBytes(bytes), ClipboardAdoption::Adopted);
    EXPECT_EQ(b.s.regions().clipboardVersion(), before + 1);
    EXPECT_EQ(Texts(b.s.regions().clipboard()), Texts(a.s.regions().clipboard()));
    EXPECT_EQ(b.s.regions().adoptClipboardBytes(bytes), ClipboardAdoption::Unchanged);
    // The same cells from an editor with other libraries: told the first time only.
    const std::string foreign = ClipboardToBytes(a.s.regions().clipboard(), {"Other.orb"});
    EXPECT_EQ(b.s.regions().adoptClipboardBytes(foreign), ClipboardAdoption::OtherLibraries);
    EXPECT_EQ(b.s.regions().adoptClipboardBytes(foreign), ClipboardAdoption::Unchanged);
    // B copies something of its own, then A's bytes again: taken again.
    b.s.regions().select(0, 0, 2, 2);
    ASSERT_EQ(b.s.regions().copy(), RegionResult::Done);
    b.s.regions().clipboardBytes();
    EXPECT_EQ(b.s.regions().adoptClipboardBytes(bytes), ClipboardAdoption::Adopted);
}

TEST(ClipboardAdoption, UnreadableBytesAreRefusedAndChangeNothing) {
    test::TempDir dir;
    Editor a(dir);
    a.s.regions().select(2, 2, 4, 4);
    ASSERT_EQ(a.s.regions().copy(), RegionResult::Done);
    const Clipboard kept = a.s.regions().clipboard();
    const uint64_t version = a.s.regions().clipboardVersion();
    std::string reason;
    EXPECT_EQ(a.s.regions().adoptClipboardBytes("not cells", &reason), ClipboardAdoption::Refused);
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(Texts(a.s.regions().clipboard()), Texts(kept));
    EXPECT_EQ(a.s.regions().clipboardVersion(), version);
}

struct ValueCase {
    const char* name;
    LayerSet layers;
    const char* cell;
    bool found;
    RegionLayer layer;
    LayerValue value;
};

class ValueAtTable : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueAtTable, TheFirstFilledChosenLayer) {
    const ValueCase& c = GetParam();
    test::TempDir dir;
    Editor e(dir);
    e.s.doc().grid.at(4, 5) = CellOf(c.cell);
    e.s.regions().setLayers(c.layers);
    const std::optional<LayerValueAt> at = e.s.regions().valueAt(4, 5);
    ASSERT_EQ(at.has_value(), c.found);
    if (!c.found) return;
    EXPECT_EQ(at->layer, c.layer);
    EXPECT_EQ(at->value, c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, ValueAtTable,
    ::testing::Values(
        ValueCase{"BackgroundWithoutItsMark", LayerSet::all(), "32773 6 0 0 0 0 0 0 0", true, RegionLayer::Background, {5, 0}},
        ValueCase{"MiddleWhenBackgroundIsNotChosen", LayerSet::of(RegionLayer::Middle), "5 6 0 0 0 0 0 0 0", true,
                  RegionLayer::Middle, {6, 0}},
        ValueCase{"ObjectWithItsLibrary", LayerSet::of(RegionLayer::Objects), "0 0 32775 0 0 0 0 3 0", true,
                  RegionLayer::Objects, {7, 3}},
        ValueCase{"DoorWithoutOffset", LayerSet::of(RegionLayer::Doors), "0 0 0 9 4 0 0 0 0", true, RegionLayer::Doors,
                  {9, 0}},
        ValueCase{"NothingFilled", LayerSet::of(RegionLayer::Lights), "5 6 7 0 0 0 0 0 0", false, RegionLayer::Lights, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
