// The segment window never loses work or reaches outside its project: the
// save question's Cancel (or a save that did not happen) stops the whole
// command, segments that cannot be written are reported and keep the map
// modified, unreadable segments are refused, and identifiers that would name
// files elsewhere are refused.

#include "core/map/map_file.h"
#include "segment_test_host.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

using namespace mapedit;
using test::ReadBytes;
using test::WriteBytes;
namespace fs = std::filesystem;

namespace {

// Adds a prepared, modified segment window and a snapshot of everything a stopped command must
// leave unchanged.
class SegmentSafetyTest : public test::SegmentSessionTest {
protected:
    // A 5 x 5 project whose window is edited at column 1, row 1, with a change.
    void editModifiedWindow() {
        // The window at (1, 1) covers columns 1 to 3 and rows 1 to 3. Cell (2, 3) lies in its
        // top-left segment, A101101.
        newSavedProject("A", "5", "5");
        project().scrollTo(1, 1);
        ASSERT_TRUE(project().btnEditClick());
        doc().grid.at(2, 3).light = 6;
        doc().modified = true;
    }
    struct Snapshot {
        int left, top, originX, originY;
        std::string topLeftName;
        uint8_t light;
        bool modified, editing;
        // The defaulted comparison lets EXPECT_EQ check every field at once.
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() {
        return {project().leftCol(), project().topRow(), project().originX, project().originY,
                project().windowNames[0][0], doc().grid.at(2, 3).light, doc().modified,
                doc().segmentEditing};
    }
};

// Lists the sorted names of the entries ending in ".sem". A directory with that ending is counted
// too.
std::vector<std::string> SemFiles(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".sem") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// --- The question before the window moves -------------------------------------------

TEST_F(SegmentSafetyTest, CancelStopsEditAndEveryMove) {
    editModifiedWindow();
    const Snapshot before = snapshot();
    for (int step = 0; step < 5; ++step) {
        host.saveAnswers = {SaveAnswer::Cancel};
        // Steps 0 to 3 move the window through SegmentDirection's first four values, and step 4
        // presses Edit. Cancel must stop each of them with nothing changed and no segment file
        // written.
        const EditOutcome outcome = step == 4 ? project().btnEditClick()
                                              : project().moveWindow(SegmentDirection(step));
        EXPECT_TRUE(outcome == EditOutcome::Cancelled) << step;
        EXPECT_EQ(snapshot(), before) << step;
    }
    EXPECT_TRUE(SemFiles(dir.path()).empty());
}

// No discards the change. The window moves right and is reloaded, so the cell reads 0 and the map
// is unmodified.
TEST_F(SegmentSafetyTest, NoStillReloadsAndDropsTheChange) {
    editModifiedWindow();
    host.saveAnswers = {SaveAnswer::No};
    ASSERT_TRUE(project().moveWindow(SegmentDirection::Right));
    EXPECT_EQ(project().leftCol(), 2);
    EXPECT_EQ(doc().grid.at(2, 3).light, 0);
    EXPECT_FALSE(doc().modified);
}

// Yes on an ordinary map opens Save As. Choosing no file there counts as Cancel, so Edit stops
// with the 200-cell map and its change intact.
TEST_F(SegmentSafetyTest, YesWhoseSaveAsIsCancelledStopsOnAnOrdinaryMap) {
    newSavedProject("A", "3", "3");
    doc().grid.at(1, 1).light = 3;
    doc().modified = true;
    host.saveAnswers = {SaveAnswer::Yes}; // and no file chosen in Save As
    EXPECT_TRUE(project().btnEditClick() == EditOutcome::Cancelled);
    EXPECT_FALSE(doc().segmentEditing);
    EXPECT_EQ(doc().grid.at(1, 1).light, 3);
    EXPECT_TRUE(doc().modified);
    EXPECT_EQ(doc().width, 200);
}

// A folder where a segment file belongs: that segment cannot be written.
TEST_F(SegmentSafetyTest, UnwritableSegmentIsNamedAndKeepsTheMapModified) {
    editModifiedWindow();
    // A101102.sem, column 2 of row 1, lies inside the window. A directory at that path makes its
    // write fail.
    fs::create_directory(dir.path() / "A102101.sem");
    EXPECT_FALSE(project().btnSaveSegsClick());
    EXPECT_TRUE(doc().modified);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0].rfind(kSegmentsNotSavedText, 0), 0u) << host.errors[0];
    EXPECT_NE(host.errors[0].find("A102101"), std::string::npos);
    // The other eight segments are still written, and SemFiles also lists the directory.
    EXPECT_EQ(SemFiles(dir.path()).size(), 8u + 1); // the others, and the folder
    EXPECT_EQ(ReadBytes(dir.file("A101101.sem")).size(), kSegmentFileSize);
}

// When Yes's segment save fails, the move is refused and the window, its cells and its flags stay
// as they were.
TEST_F(SegmentSafetyTest, YesWhoseSegmentsCannotBeWrittenStopsTheMove) {
    editModifiedWindow();
    fs::create_directory(dir.path() / "A101101.sem");
    const Snapshot before = snapshot();
    host.saveAnswers = {SaveAnswer::Yes};
    EXPECT_TRUE(project().moveWindow(SegmentDirection::Down) == EditOutcome::Refused);
    EXPECT_EQ(snapshot(), before);
}

// Closing asks the save question. A failed segment save after Yes refuses the close and keeps the
// map modified.
TEST_F(SegmentSafetyTest, SavePromptDuringSegmentEditingStopsWhenSegmentsFail) {
    editModifiedWindow();
    fs::create_directory(dir.path() / "A101101.sem");
    host.saveAnswers = {SaveAnswer::Yes};
    EXPECT_FALSE(session->formCloseQuery());
    EXPECT_TRUE(doc().modified);
}

// --- Reading a window --------------------------------------------------------------

TEST_F(SegmentSafetyTest, UnreadableSegmentRefusesTheWindowAndChangesNothing) {
    editModifiedWindow();
    // Clearing the flag means no question is asked, so the move goes straight to reading the new
    // window.
    doc().modified = false;
    // A FIFO stands at A102102.sem, which lies in the window one step to the right.
    ASSERT_EQ(::mkfifo(dir.file("A102102.sem").c_str(), 0644), 0);
    const Snapshot before = snapshot();
    EXPECT_TRUE(project().moveWindow(SegmentDirection::Right) == EditOutcome::Refused);
    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_NE(host.errors[0].find("A102102.sem"), std::string::npos);
}

// --- Identifiers -------------------------------------------------------------------

class UnsafeIdentTest : public SegmentSafetyTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(UnsafeIdentTest, NewIsRefused) {
    newSavedProject("A", "3", "3");
    project().edIdent = GetParam();
    EXPECT_FALSE(project().btnNewClick());
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0].rfind(kBadIdentText, 0), 0u);
    EXPECT_EQ(project().cellName(0, 0), "A100100");
    EXPECT_FALSE(project().projectDir.empty());
}

// A project file with an unsafe identifier is opened from a subfolder. It must be refused without
// touching the previous project or its folder, so the later segment save writes its nine files
// only in the original folder.
TEST_P(UnsafeIdentTest, OpenKeepsThePreviousProjectAndTouchesNoFile) {
    newSavedProject("A", "3", "3");
    std::vector<unsigned char> bytes(kProjectFileSize, 0);
    const std::string ident = GetParam();
    bytes[0] = uint8_t(ident.size());
    std::copy(ident.begin(), ident.end(), bytes.begin() + 1);
    // These set the low bytes of the little-endian counts, giving 2 x 2.
    bytes[16] = 2, bytes[20] = 2;
    fs::create_directory(dir.path() / "sub");
    WriteBytes(dir.file("sub/bad.mp"), bytes);
    host.projectOpen = dir.file("sub/bad.mp");
    EXPECT_FALSE(project().btnOpenClick());
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_NE(host.errors[0].find("bad.mp"), std::string::npos);
    EXPECT_EQ(project().cellName(0, 0), "A100100");
    EXPECT_EQ(project().edIdent, "A");
    EXPECT_EQ(project().projectDir, dir.path().string() + "/");
    ASSERT_TRUE(project().btnEditClick());
    ASSERT_TRUE(project().btnSaveSegsClick());
    EXPECT_EQ(SemFiles(dir.path()).size(), 9u);
    EXPECT_TRUE(SemFiles(dir.path() / "sub").empty());
}

INSTANTIATE_TEST_SUITE_P(Idents, UnsafeIdentTest,
                         ::testing::Values("../up", "a/b", ".", "..", "/abs", "a\\b",
                                           std::string("a\0b", 3)));

// Identifiers that only contain dots, are not ASCII or are empty are accepted. An empty one names
// the first cell "100100".
TEST_F(SegmentSafetyTest, OrdinaryIdentsStillWork) {
    for (const char* ident : {"A", "..x", "x.", "한글", ""}) {
        project().edIdent = ident;
        EXPECT_TRUE(project().btnNewClick()) << ident;
        EXPECT_EQ(project().cellName(0, 0), std::string(ident) + "100100");
    }
    EXPECT_TRUE(host.errors.empty());
}
