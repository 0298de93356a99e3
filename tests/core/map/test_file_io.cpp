// Replacing files in place (links, permissions, read-only files and files of
// other users, long names, a process killed while writing) and opening files
// for reading (only regular files, never blocking).

#include "core/map/file_io.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

using namespace mapedit;
using test::TempDir;
namespace fs = std::filesystem;

namespace {

std::string ReadText(const std::string& path) {
    const auto bytes = test::ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void WriteText(const std::string& path, const std::string& text) {
    test::WriteBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
}

FileResult Replace(const std::string& path, const std::string& text) {
    return ReplaceFile(path, text.data(), text.size());
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// Every entry of the folder, so a test sees leftover temporary files.
std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct LinkCase {
    const char* what;
    const char* link;       // the name saved to
    const char* linkTarget; // what the link says (relative to the folder unless absolute)
    const char* file;       // the file that must receive the contents
    bool fileExists;
};

} // namespace

class ReplaceThroughLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(ReplaceThroughLink, WritesTheTargetAndKeepsTheLink) {
    const LinkCase& c = GetParam();
    TempDir dir;
    fs::create_directory(dir.path() / "sub");
    if (c.fileExists) WriteText(dir.file(c.file), "old");
    std::string target = c.linkTarget;
    if (target == "ABSOLUTE") target = dir.file(c.file);
    fs::create_symlink(target, dir.path() / c.link);
    if (std::string(c.what) == "chain") fs::create_symlink("sub/t.map", dir.path() / "mid.map");

    ASSERT_TRUE(Replace(dir.file(c.link), "new contents")) << c.what;
    EXPECT_TRUE(fs::is_symlink(dir.path() / c.link)) << c.what;
    EXPECT_EQ(fs::read_symlink(dir.path() / c.link).string(), target) << c.what;
    EXPECT_EQ(ReadText(dir.file(c.file)), "new contents") << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Links, ReplaceThroughLink,
    ::testing::Values(LinkCase{"relative", "a.map", "sub/t.map", "sub/t.map", true},
                      LinkCase{"absolute", "a.map", "ABSOLUTE", "sub/t.map", true},
                      LinkCase{"chain", "a.map", "mid.map", "sub/t.map", true},
                      LinkCase{"dangling", "a.map", "sub/t.map", "sub/t.map", false},
                      LinkCase{"inside a folder", "sub/a.map", "t.map", "sub/t.map", true}),
    [](const auto& info) {
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(ReplaceFile, LinkLoopIsRefused) {
    TempDir dir;
    fs::create_symlink("a.map", dir.path() / "a.map");
    const FileResult r = Replace(dir.file("a.map"), "x");
    EXPECT_FALSE(r);
    EXPECT_NE(r.reason.find("a.map"), std::string::npos);
}

// The owner's write bit decides, also for a process that could write anyway.
TEST(ReplaceFile, ReadOnlyTargetIsRefusedAndKept) {
    TempDir dir;
    const std::string path = dir.file("ro.map");
    WriteText(path, "keep me");
    ::chmod(path.c_str(), 0444);
    const FileResult r = Replace(path, "new");
    EXPECT_FALSE(r);
    EXPECT_NE(r.reason.find("ro.map"), std::string::npos);
    EXPECT_NE(r.reason.find("read-only"), std::string::npos);
    EXPECT_EQ(ReadText(path), "keep me");
    EXPECT_EQ(ModeOf(path), 0444u);
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"ro.map"});
}

TEST(ReplaceFile, KeepsTheOldPermissions) {
    for (mode_t mode : {0600u, 0640u, 0755u, 0620u}) {
        TempDir dir;
        const std::string path = dir.file("p.map");
        WriteText(path, "old");
        ::chmod(path.c_str(), mode);
        ASSERT_TRUE(Replace(path, "new"));
        EXPECT_EQ(ModeOf(path), mode) << std::oct << mode;
        EXPECT_EQ(ReadText(path), "new");
    }
}

// A new file gets what any new file gets: 0666 less the umask.
TEST(ReplaceFile, NewFileFollowsTheUmask) {
    TempDir dir;
    const mode_t old = ::umask(027);
    const FileResult r = Replace(dir.file("n.map"), "x");
    ::umask(old);
    ASSERT_TRUE(r);
    EXPECT_EQ(ModeOf(dir.file("n.map")), 0640u);
}

// The temporary file's name must fit wherever the target's name fits.
TEST(ReplaceFile, NameAtTheLengthLimitSaves) {
    TempDir dir;
    const std::string name = std::string(NAME_MAX - 4, 'm') + ".map";
    ASSERT_TRUE(Replace(dir.file(name), "first"));
    ASSERT_TRUE(Replace(dir.file(name), "second"));
    EXPECT_EQ(ReadText(dir.file(name)), "second");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{name});
}

TEST(ReplaceFile, FailedWriteLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    const std::string path = dir.file("w.map");
    WriteText(path, "old");
    const FileResult r = ReplaceFile(path, [](int fd) {
        (void)!::write(fd, "half", 4);
        errno = ENOSPC;
        return false;
    });
    EXPECT_FALSE(r);
    EXPECT_NE(r.reason.find("w.map"), std::string::npos);
    EXPECT_EQ(ReadText(path), "old");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"w.map"});
}

TEST(ReplaceFile, NonRegularTargetsAreNotReplaced) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo.map").c_str(), 0644), 0);
    fs::create_directory(dir.path() / "folder.map");
    for (const char* name : {"fifo.map", "folder.map"}) {
        const FileResult r = Replace(dir.file(name), "x");
        EXPECT_FALSE(r) << name;
        EXPECT_NE(r.reason.find(name), std::string::npos) << name;
    }
    EXPECT_TRUE(fs::is_fifo(dir.path() / "fifo.map"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "folder.map"));
}

// A FIFO would block the reader until someone writes to it.
TEST(OpenForReading, OnlyRegularFilesOpen) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0644), 0);
    fs::create_directory(dir.path() / "folder");
    WriteText(dir.file("plain"), "abc");
    struct Case {
        std::string path;
        bool opens;
    } cases[] = {{dir.file("fifo"), false},  {dir.file("folder"), false}, {"/dev/null", false},
                 {dir.file("missing"), false}, {dir.file("plain"), true}};
    for (const Case& c : cases) {
        UniqueFd fd;
        const FileResult r = OpenForReading(c.path, fd);
        EXPECT_EQ(bool(r), c.opens) << c.path;
        EXPECT_EQ(fd.valid(), c.opens) << c.path;
        if (!c.opens) {
            EXPECT_NE(r.reason.find(c.path), std::string::npos) << r.reason;
        }
    }
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(dir.file("plain"), bytes));
    EXPECT_EQ(bytes, "abc");
}

// --- Who may replace a file --------------------------------------------------

// The decision as the save takes it from the file's mode and from what the
// system says the process may write (root may write anything, so the mode's
// owner bit has to stop it).
TEST(ReplaceRefusal, OwnerBitAndWriteAccessBothDecide) {
    struct Case {
        unsigned mode;
        int accessError; // 0: the process may write the file
        const char* refusal; // part of the reason; nullptr: replaced
    } cases[] = {
        {0644, 0, nullptr},
        {0600, 0, nullptr},
        {0444, 0, "the file is read-only"},     // root on a read-only file
        {0444, EACCES, "the file is read-only"},
        {0464, 0, "the file is read-only"},     // group-writable, but the owner keeps it
        {0664, EACCES, "Permission denied"},    // someone else's file in a writable folder
        {0644, EROFS, "Read-only file system"},
    };
    for (const Case& c : cases) {
        const std::string reason = ReplaceRefusal("f.map", c.mode, c.accessError);
        if (!c.refusal) {
            EXPECT_EQ(reason, "") << std::oct << c.mode << " " << c.accessError;
        } else {
            EXPECT_EQ(reason.rfind("Cannot save f.map: ", 0), 0u) << reason;
            EXPECT_NE(reason.find(c.refusal), std::string::npos) << std::oct << c.mode << ": " << reason;
        }
    }
}

namespace {

constexpr uid_t kNobody = 65534;
constexpr uid_t kSomeoneElse = 65533;
constexpr char kCannotSwitch[] = "cannot act as another user";

// Runs `body` in a child process as an unprivileged user (only root can do
// that) and returns its report: "" when everything went as expected.
std::string AsOtherUser(const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    const pid_t pid = ::fork();
    if (pid < 0) return "no fork";
    if (pid == 0) {
        ::close(fds[0]);
        std::string report = kCannotSwitch;
        if (::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0) report = body();
        (void)!::write(fds[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string report;
    char buf[256];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return report;
}

// What another user's save of `path` gave, as a report for AsOtherUser.
std::string SaveReport(const std::string& path, bool expectSaved, const char* expectedReason) {
    const FileResult r = Replace(path, "theirs");
    if (bool(r) != expectSaved) return "saved: " + std::to_string(r.ok) + " " + r.reason;
    if (expectedReason && r.reason.find(expectedReason) == std::string::npos) return "reason: " + r.reason;
    return {};
}

} // namespace

class OtherUserSave : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "only root can act as another user";
        ::chmod(dir.path().c_str(), 0777);
    }
    void expectReport(const std::string& report) {
        if (report == kCannotSwitch) GTEST_SKIP() << report;
        EXPECT_EQ(report, "");
    }
    TempDir dir;
};

// A writable folder lets anyone rename over a file there; the save must still
// ask whether the process may write the file itself.
TEST_F(OtherUserSave, FileTheUserMayNotWriteIsKept) {
    const std::string path = dir.file("root.map");
    WriteText(path, "keep me");
    ::chmod(path.c_str(), 0644);
    expectReport(AsOtherUser([&] { return SaveReport(path, false, "Permission denied"); }));
    EXPECT_EQ(ReadText(path), "keep me");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"root.map"});
}

// Writable by all, but the new file could not keep its owner: it would
// change hands.
TEST_F(OtherUserSave, FileOfAnotherOwnerIsKept) {
    const std::string path = dir.file("theirs.map");
    WriteText(path, "keep me");
    ASSERT_EQ(::chown(path.c_str(), kSomeoneElse, kSomeoneElse), 0);
    ::chmod(path.c_str(), 0666);
    expectReport(AsOtherUser([&] { return SaveReport(path, false, "belongs to another user"); }));
    EXPECT_EQ(ReadText(path), "keep me");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kSomeoneElse);
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"theirs.map"});
}

// Once the file is replaced the save has happened, even where the folder
// cannot be opened to flush it.
TEST_F(OtherUserSave, FolderWithoutReadPermissionStillSaves) {
    const fs::path folder = dir.path() / "dropbox";
    fs::create_directory(folder);
    const std::string mine = (folder / "mine.map").string();
    WriteText(mine, "old");
    ASSERT_EQ(::chown(mine.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
    ::chmod(folder.c_str(), 0300);
    const std::string fresh = (folder / "new.map").string();
    expectReport(AsOtherUser([&] { return SaveReport(mine, true, nullptr) + SaveReport(fresh, true, nullptr); }));
    EXPECT_EQ(ReadText(mine), "theirs");
    EXPECT_EQ(ReadText(fresh), "theirs");
    EXPECT_EQ(Entries(folder), (std::vector<std::string>{"mine.map", "new.map"}));
}

// --- A save killed while it writes -------------------------------------------

namespace {

bool UnnamedFilesIn(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

} // namespace

// Half the new contents are written when the process dies: the folder holds
// the old file (or none), and no temporary file.
TEST(ReplaceFile, KilledWhileWritingLeavesNothingBehind) {
    TempDir dir;
    if (!UnnamedFilesIn(dir.path())) GTEST_SKIP() << "the file system has no unnamed files";
    for (bool existing : {true, false}) {
        const std::string path = dir.file("k.map");
        if (existing) WriteText(path, "old");
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ReplaceFile(path, [](int fd) {
                WriteAll(fd, "half", 4);
                ::raise(SIGKILL);
                return true;
            });
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(Entries(dir.path()), existing ? std::vector<std::string>{"k.map"} : std::vector<std::string>{})
            << "existing target: " << existing;
        if (existing) {
            EXPECT_EQ(ReadText(path), "old");
        }
        fs::remove(path);
    }
}

TEST(CheckOutputIsNoInput, SameFileByAnyName) {
    TempDir dir;
    WriteText(dir.file("in.map"), "x");
    WriteText(dir.file("other.map"), "x");
    fs::create_hard_link(dir.path() / "in.map", dir.path() / "hard.map");
    fs::create_symlink("in.map", dir.path() / "soft.map");
    fs::create_directory(dir.path() / "sub");
    const std::vector<std::string> inputs{dir.file("other.map"), dir.file("in.map")};
    for (const char* same : {"in.map", "hard.map", "soft.map", "sub/../in.map"}) {
        const FileResult r = CheckOutputIsNoInput(dir.file(same), inputs);
        EXPECT_FALSE(r) << same;
        EXPECT_EQ(r.reason, dir.file(same) + ": the output is the same file as the input " + dir.file("in.map") +
                                "; choose another output");
    }
    for (const char* different : {"new.map", "sub"}) EXPECT_TRUE(CheckOutputIsNoInput(dir.file(different), inputs)) << different;
}

// Files that belong together (a library's data and index): a failure while
// writing either leaves both old files.
TEST(ReplaceFiles, AllOrNoneWhileWriting) {
    for (int failing : {0, 1}) {
        TempDir dir;
        WriteText(dir.file("a.orb"), "old data");
        WriteText(dir.file("a.ORX"), "old index");
        auto writer = [&](int which, const char* text) {
            return [=](int fd) {
                if (which == failing) {
                    errno = ENOSPC;
                    return false;
                }
                return WriteAll(fd, text, std::strlen(text));
            };
        };
        const FileResult r = ReplaceFiles({{dir.file("a.orb"), writer(0, "new data")},
                                           {dir.file("a.ORX"), writer(1, "new index")}});
        EXPECT_FALSE(r) << failing;
        EXPECT_NE(r.reason.find(failing == 0 ? "a.orb" : "a.ORX"), std::string::npos) << r.reason;
        EXPECT_EQ(ReadText(dir.file("a.orb")), "old data") << failing;
        EXPECT_EQ(ReadText(dir.file("a.ORX")), "old index") << failing;
        EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"a.ORX", "a.orb"})) << failing;
    }
    TempDir dir;
    ASSERT_TRUE(ReplaceFiles({{dir.file("a.orb"), [](int fd) { return WriteAll(fd, "d", 1); }},
                              {dir.file("a.ORX"), [](int fd) { return WriteAll(fd, "i", 1); }}}));
    EXPECT_EQ(ReadText(dir.file("a.orb")), "d");
    EXPECT_EQ(ReadText(dir.file("a.ORX")), "i");
}
