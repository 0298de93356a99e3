// Every reader refuses what it cannot read (anything but a regular file, a
// read that fails) with a message naming the file, and changes nothing in
// memory. A FIFO would block a reader that opened it blindly.

#include "core/map/map_file.h"
#include "core/objects/object_set_file.h"
#include "segment_test_host.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

using namespace mapedit;
namespace fs = std::filesystem;

namespace {

class SetFileHost : public test::SegmentHost {
public:
    std::optional<std::string> setOpen;
    std::optional<std::string> chooseSetFileToOpen() override { return setOpen; }
};

// How a non-regular file is made at a path.
enum class Kind { Fifo, Folder };

void Make(Kind kind, const std::string& path) {
    if (kind == Kind::Fifo)
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    else
        fs::create_directory(path);
}

} // namespace

class ReaderRefusalTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        session = std::make_unique<EditorSession>(host);
        session->formCreate(dir.path().string());
        session->formShow();
        session->doc().grid.at(3, 3).light = 5;
        const std::string set = "NEW\r\n[0]\r\n0 0 1 -1 0 0 0 f 0 0 0\r\n";
        test::WriteBytes(dir.file("one.set"), std::vector<unsigned char>(set.begin(), set.end()));
        host.setOpen = dir.file("one.set");
        ASSERT_TRUE(session->objectSetLoadClick());
        ASSERT_EQ(session->objectSets().sets().size(), 1u);
    }
    // The part of the state each reader could change.
    struct State {
        uint8_t light;
        int width;
        std::string fileName, ident, projectDir;
        size_t sets;
        bool operator==(const State&) const = default;
    };
    State state() {
        return {session->doc().grid.at(3, 3).light, session->doc().width,
                session->doc().fileName, session->segments().cellName(0, 0),
                session->segments().projectDir, session->objectSets().sets().size()};
    }
    void expectRefused(const char* what, const std::string& name, const State& before) {
        ASSERT_EQ(host.errors.size(), 1u) << what;
        EXPECT_NE(host.errors[0].find(name), std::string::npos) << what << ": " << host.errors[0];
        EXPECT_EQ(state(), before) << what;
        host.errors.clear();
    }

    test::TempDir dir;
    SetFileHost host;
    std::unique_ptr<EditorSession> session;
};

TEST_P(ReaderRefusalTest, EveryReaderSaysWhyAndChangesNothing) {
    const std::string bad = dir.file("bad.file");
    Make(GetParam(), bad);
    const State before = state();

    host.openFile = bad;
    EXPECT_FALSE(session->openMap());
    expectRefused("open", "bad.file", before);
    EXPECT_FALSE(session->openOldFormat());
    expectRefused("open old", "bad.file", before);

    host.setOpen = bad;
    EXPECT_FALSE(session->objectSetLoadClick());
    expectRefused("set file", "bad.file", before);

    host.projectOpen = bad;
    EXPECT_FALSE(session->segments().btnOpenClick());
    expectRefused("project", "bad.file", before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReaderRefusalTest, ::testing::Values(Kind::Fifo, Kind::Folder));

// Start-up files that are FIFOs: the editor starts, treating them as unreadable.
TEST(StartUpRefusals, FifosInTheWorkingFolderDoNotBlock) {
    test::TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("Tile.atr").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(dir.file(kDefaultSetFile).c_str(), 0644), 0);
    test::RecordingHost host;
    EditorSession session(host);
    session.formCreate(dir.path().string());
    session.formShow();
    EXPECT_EQ(session.palettes().setFlags.count(), 0);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_NE(host.errors[0].find(kDefaultSetFile), std::string::npos);
}

// A read that fails is not the end of the file: the load fails with its
// reason and the map stays. A non-blocking socket with no more data to give
// fails its read the way a broken disk does.
TEST(ReadErrors, MapLoadFailsAndKeepsTheMap) {
    int sv[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    std::vector<unsigned char> bytes(52, 0);
    bytes[0] = 10, bytes[2] = 10;
    bytes.resize(52 + 3 * 10 * 12, 0x11); // three of ten columns
    ASSERT_EQ(::write(sv[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
    ::fcntl(sv[0], F_SETFL, ::fcntl(sv[0], F_GETFL) | O_NONBLOCK);

    auto grid = std::make_unique<MapGrid>();
    grid->at(0, 0).light = 9;
    grid->at(50, 50).light = 8;
    grid->saveUndo();
    int width = 200, height = 150;
    const FileResult r = ReadMapFrom(sv[0], "broken.map", *grid, width, height);
    ::close(sv[0]);
    ::close(sv[1]);
    EXPECT_FALSE(r);
    EXPECT_NE(r.reason.find("broken.map"), std::string::npos);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 150);
    EXPECT_EQ(grid->at(0, 0).light, 9);
    EXPECT_EQ(grid->at(50, 50).light, 8);
    EXPECT_EQ(grid->undoCells()[50 * kGridSize + 50].light, 8);
}
