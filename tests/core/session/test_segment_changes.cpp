// Saving a segment window never writes over segment files that someone else
// saved since the window read them without asking first (also for a window
// restored from an old recovery copy), and "保存编辑方案" refuses while no
// window is being edited.

#include "core/session/recovery_session.h"
#include "segment_test_host.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>

using namespace mapedit;
using test::ReadBytes;
namespace fs = std::filesystem;

namespace {

using Files = std::map<std::string, std::vector<unsigned char>>; // file name -> bytes

Files SemFiles(const fs::path& folder) {
    Files files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == ".sem") files[e.path().filename().string()] = ReadBytes(e.path().string());
    return files;
}

std::string Question(const std::string& names) { return kSegmentsChangedText + names + kSaveOverThemText; }

class SegmentChangesTest : public test::SegmentSessionTest {
protected:
    std::string sem(const std::string& name) { return dir.file(name + ".sem"); }

    // Another editor saves one segment file with `light` in its cell (1, 1).
    // Each such save is a second later than the last, as saves by a person are.
    void otherEditorSaves(const std::string& name, int light) {
        MapGrid other;
        other.at(1, 1).light = uint8_t(light);
        ASSERT_TRUE(SaveSegment(other, 0, 0, sem(name)));
        const timespec times[2] = {{0, UTIME_OMIT}, {1600000000 + ++otherSaves_, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, sem(name).c_str(), times, 0), 0);
    }
    // A 3 x 3 project whose window was saved once, then changed again.
    void editSavedWindow() {
        newSavedProject("A", "3", "3");
        ASSERT_TRUE(project().btnEditClick());
        ASSERT_TRUE(SaveSegments(*session));
        doc().grid.at(45, 5).light = 9;
        doc().modified = true;
    }
    // A fresh folder, host and session, for the next case of a table.
    void fresh() {
        session.reset();
        std::vector<fs::path> left;
        for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path());
        for (const fs::path& p : left) fs::remove_all(p);
        host = test::SegmentHost{};
        SetUp();
    }
    // A new run of the editor on the same folder.
    void restart() {
        session = std::make_unique<EditorSession>(host);
        session->formCreate(dir.path().string());
        session->formShow();
    }
    std::string takeCopy() {
        RecoverySnapshot snap;
        snap.take(doc().grid, DescribeForRecovery(*session, 1234));
        const std::string path = dir.file("copy.mrec");
        EXPECT_TRUE(WriteRecoveryCopy(path, snap));
        return path;
    }

    // Every file of the window holds the window's cells.
    void expectWindowInFiles() {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                const std::string& name = project().windowNames[i][j];
                if (name.empty()) continue;
                MapGrid back;
                ASSERT_TRUE(LoadSegment(back, 0, 0, sem(name)));
                for (int x = 0; x < kSegmentCells; ++x)
                    for (int y = 0; y < kSegmentCells; ++y)
                        ASSERT_TRUE(test::Same(back.at(x, y), doc().grid.at(40 * i + x, 40 * j + y))) << name;
            }
    }

    int otherSaves_ = 0;
};

} // namespace

// --- A window whose files another editor saved while it was open --------------------

TEST_F(SegmentChangesTest, ChangedFilesAreNamedAndCancelWritesNothing) {
    editSavedWindow();
    otherEditorSaves("A100101", 1);
    otherEditorSaves("A101102", 2);
    const Files before = SemFiles(dir.path());

    host.saveOverAnswers = {false};
    EXPECT_FALSE(project().btnSaveSegsClick());
    EXPECT_EQ(host.saveOverQuestions, std::vector<std::string>{Question("A100101, A101102")});
    EXPECT_EQ(SemFiles(dir.path()), before);
    EXPECT_TRUE(doc().modified);
    EXPECT_TRUE(host.errors.empty());

    host.saveOverAnswers = {true};
    EXPECT_TRUE(project().btnSaveSegsClick());
    EXPECT_FALSE(doc().modified);
    EXPECT_EQ(ReadBytes(sem("A100101"))[52 + (5 * 40 + 5) * 12 + 11], 9);
    EXPECT_EQ(ReadBytes(sem("A101102"))[52 + (1 * 40 + 1) * 12 + 11], 0);
    // Its own saves are not someone else's: the next save asks nothing.
    doc().modified = true;
    EXPECT_TRUE(SaveSegments(*session));
    EXPECT_EQ(host.saveOverQuestions.size(), 2u);
}

// A file created where the window found none is someone's work too; a file
// removed since holds nobody's.
TEST_F(SegmentChangesTest, CreatedFilesAreNamedRemovedOnesAreNot) {
    newSavedProject("A", "3", "3");
    ASSERT_TRUE(project().btnEditClick()); // no segment file exists yet
    otherEditorSaves("A102100", 3);
    EXPECT_FALSE(SaveSegments(*session));
    EXPECT_EQ(host.saveOverQuestions, std::vector<std::string>{Question("A102100")});
    EXPECT_EQ(SemFiles(dir.path()).size(), 1u);

    host.saveOverAnswers = {true};
    ASSERT_TRUE(SaveSegments(*session));
    fs::remove(sem("A100100"));
    EXPECT_TRUE(SaveSegments(*session));
    EXPECT_EQ(host.saveOverQuestions.size(), 2u);
    EXPECT_EQ(SemFiles(dir.path()).size(), 9u);
}

TEST_F(SegmentChangesTest, TheSavePromptAndMovingStopWhenTheFilesAreKept) {
    editSavedWindow();
    otherEditorSaves("A100100", 4);
    const Files before = SemFiles(dir.path());
    host.saveAnswers = {SaveAnswer::Yes};
    EXPECT_FALSE(session->askSave());
    host.saveAnswers = {SaveAnswer::Yes};
    EXPECT_TRUE(project().moveWindow(SegmentDirection::Right) == EditOutcome::Refused);
    EXPECT_EQ(project().leftCol(), 0);
    EXPECT_EQ(doc().grid.at(45, 5).light, 9);
    EXPECT_TRUE(doc().modified);
    EXPECT_EQ(SemFiles(dir.path()), before);
    EXPECT_EQ(host.saveOverQuestions.size(), 2u);
}

// --- A window restored from a recovery copy -----------------------------------------

TEST_F(SegmentChangesTest, StaleCopyAsksBeforeRollingBackANewerSave) {
    editSavedWindow();
    const std::string copy = takeCopy(); // then this editor dies
    // Another editor opens the same window, changes one segment and saves.
    otherEditorSaves("A101100", 5);
    const auto newer = ReadBytes(sem("A101100"));

    restart();
    ASSERT_TRUE(RestoreRecoveryCopy(*session, copy));
    ASSERT_TRUE(doc().segmentEditing);
    EXPECT_FALSE(SaveSegments(*session));
    EXPECT_EQ(host.saveOverQuestions, std::vector<std::string>{Question("A101100")});
    EXPECT_EQ(ReadBytes(sem("A101100")), newer);
    EXPECT_TRUE(doc().modified);
    EXPECT_EQ(doc().grid.at(45, 5).light, 9);

    host.saveOverAnswers = {true};
    EXPECT_TRUE(SaveSegments(*session));
    EXPECT_EQ(ReadBytes(sem("A100101"))[52 + (5 * 40 + 5) * 12 + 11], 9);
}

TEST_F(SegmentChangesTest, UntouchedFilesLetARestoredCopySaveWithoutAQuestion) {
    editSavedWindow();
    const std::string copy = takeCopy();
    restart();
    ASSERT_TRUE(RestoreRecoveryCopy(*session, copy));
    EXPECT_TRUE(SaveSegments(*session));
    EXPECT_TRUE(host.saveOverQuestions.empty());
}

// A copy of the first format knows nothing of the files: every segment file
// that is there is named.
TEST_F(SegmentChangesTest, CopyWithoutStampsNamesEveryFileThatIsThere) {
    newSavedProject("A", "2", "2");
    otherEditorSaves("A100101", 1);
    otherEditorSaves("A101100", 2);
    RecoveryInfo info;
    info.kind = RecoveryKind::SegmentWindow;
    info.width = info.height = kSegmentWindowCells;
    info.segment = {dir.path().string() + "/", "A", 2, 2, 0, 0, {}};
    RecoverySnapshot snap;
    snap.take(doc().grid, info);
    ASSERT_TRUE(WriteRecoveryCopy(dir.file("old.mrec"), snap));
    ASSERT_TRUE(RestoreRecoveryCopy(*session, dir.file("old.mrec")));
    EXPECT_FALSE(SaveSegments(*session));
    EXPECT_EQ(host.saveOverQuestions, std::vector<std::string>{Question("A100101, A101100")});
}

// --- "保存编辑方案" with no window being edited ------------------------------------------

TEST_F(SegmentChangesTest, SaveSegmentsRefusesWhileNoWindowIsEdited) {
    enum How { NeverOpened, EditingCancelled, WindowRefused, QuestionCancelledAfterEditing };
    const std::pair<How, const char*> cases[] = {
        {NeverOpened, "never opened"},
        {EditingCancelled, "editing cancelled"},
        {WindowRefused, "window refused"},
        {QuestionCancelledAfterEditing, "question cancelled after editing ended"},
    };
    for (const auto& [how, name] : cases) {
        SCOPED_TRACE(name);
        fresh();
        newSavedProject("A", "3", "3");
        otherEditorSaves("A100100", 7);
        if (how == WindowRefused) {
            fs::create_directory(sem("A100101")); // cannot be read
            ASSERT_FALSE(project().btnEditClick());
        }
        if (how == EditingCancelled || how == QuestionCancelledAfterEditing) {
            ASSERT_TRUE(project().btnEditClick());
            project().btnCancelClick();
        }
        if (how == QuestionCancelledAfterEditing) {
            doc().modified = true;
            host.saveAnswers = {SaveAnswer::Cancel};
            ASSERT_TRUE(project().btnEditClick() == EditOutcome::Cancelled);
        }
        doc().grid.at(1, 1).light = 3; // an ordinary map's edit
        doc().modified = true;
        const Files before = SemFiles(dir.path());
        host.messages.clear();
        EXPECT_FALSE(project().btnSaveSegsClick());
        EXPECT_EQ(host.messages, std::vector<std::string>{kSegmentCancelledText});
        EXPECT_TRUE(doc().modified);
        EXPECT_FALSE(doc().segmentEditing);
        EXPECT_EQ(SemFiles(dir.path()), before);
    }
}

// --- Random sequences ------------------------------------------------------------------

namespace {

struct Step {
    enum Kind { Edit, OtherSaves, OtherRemoves, Save, Move } kind;
    int a = 0;      // cell, segment or direction
    bool yes = false; // the answer to "save over them?"
};

std::string Describe(const std::vector<Step>& steps) {
    static const char* names[] = {"edit", "other-saves", "other-removes", "save", "move"};
    std::ostringstream out;
    for (const Step& s : steps) out << names[s.kind] << "(" << s.a << (s.yes ? ",yes" : "") << ") ";
    return out.str();
}

} // namespace

// Whatever editors do in whatever order, a save writes over another editor's
// file only after a Yes naming it, a kept file stays byte for byte, and a
// save that clears the modified flag put the window into every one of its files.
TEST_F(SegmentChangesTest, RandomSequencesNeverOverwriteUnasked) {
    const int sequences = std::getenv("MAPEDIT_LONG") ? 2000 : 12; // each save syncs nine files
    for (int seed = 1; seed <= sequences; ++seed) {
        fresh();
        newSavedProject("A", "4", "4");
        ASSERT_TRUE(project().btnEditClick());
        std::mt19937 rng{uint32_t(seed)};
        std::vector<Step> steps;
        Files files;                 // what the folder must hold
        std::set<std::string> others; // files another editor wrote since this window read or saved them
        for (int n = 0; n < 20; ++n) {
            Step step{Step::Kind(rng() % 5), int(rng() % 16), rng() % 2 == 0};
            steps.push_back(step);
            SCOPED_TRACE("seed " + std::to_string(seed) + ": " + Describe(steps));
            std::vector<std::string> window; // the window's names, row by row
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    if (!project().windowNames[i][j].empty()) window.push_back(project().windowNames[i][j]);
            const std::string segment = SegmentName("A", step.a % 4, step.a / 4);
            switch (step.kind) {
            case Step::Edit:
                doc().grid.at(step.a * 7, step.a * 5).light = uint8_t(n + 1);
                doc().modified = true;
                break;
            case Step::OtherSaves:
                otherEditorSaves(segment, n + 1);
                files[segment + ".sem"] = ReadBytes(sem(segment));
                others.insert(segment);
                break;
            case Step::OtherRemoves:
                fs::remove(sem(segment));
                files.erase(segment + ".sem");
                others.erase(segment);
                break;
            case Step::Save: {
                std::string named;
                for (const std::string& name : window)
                    if (others.count(name)) named += (named.empty() ? "" : ", ") + name;
                host.saveOverQuestions.clear();
                host.saveOverAnswers = {step.yes};
                const bool wasModified = doc().modified;
                const bool saved = SaveSegments(*session);
                EXPECT_EQ(host.saveOverQuestions,
                          named.empty() ? std::vector<std::string>{} : std::vector<std::string>{Question(named)});
                ASSERT_EQ(saved, named.empty() || step.yes);
                if (!saved) {
                    EXPECT_EQ(doc().modified, wasModified);
                    break;
                }
                for (const std::string& name : window) {
                    files[name + ".sem"] = ReadBytes(sem(name));
                    others.erase(name);
                }
                EXPECT_FALSE(doc().modified);
                expectWindowInFiles();
                break;
            }
            case Step::Move:
                host.saveAnswers = {SaveAnswer::No};
                ASSERT_TRUE(project().moveWindow(SegmentDirection(step.a % 4)));
                for (auto& column : project().windowNames)
                    for (const std::string& name : column) others.erase(name);
                break;
            }
            ASSERT_EQ(SemFiles(dir.path()), files);
        }
    }
}
