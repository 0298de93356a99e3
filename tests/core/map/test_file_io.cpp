// Replacing files in place (links, permissions, read-only files, long names)
// and opening files for reading (only regular files, never blocking).

#include "core/map/file_io.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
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
