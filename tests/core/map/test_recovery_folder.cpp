// The recovery folder: the names its files get, and sweeping the temporary
// files of writes that were killed, and nothing else.

#include "core/map/file_io.h"
#include "core/map/recovery_copy.h"
#include "core/map/recovery_folder.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

using namespace mapedit;
using test::TempDir;
using test::WriteBytes;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void SetModified(const std::string& path, int64_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

} // namespace

TEST(RecoveryFolderTest, NamesTable) {
    EXPECT_EQ(RecoveryBaseName(4242, 1700000000123), "copy-4242-1700000000123");
    EXPECT_TRUE(IsEditorLockName(RecoveryBaseName(1, 2) + kRecoveryLockExtension));
    const std::pair<const char*, bool> locks[] = {
        {"copy-12-34.lock", true},  {"copy-12-.lock", false}, {"copy--34.lock", false},
        {"copy-a.lock", false},     {"copy-12-34.mrec", false}, {"copy-1x-34.lock", false},
        {"copy-12-34.lock.rmlock", false}, {"xcopy-12-34.lock", false}, {"copy-12-34-5.lock", false},
    };
    for (const auto& [name, ok] : locks) EXPECT_EQ(IsEditorLockName(name), ok) << name;
    const std::pair<const char*, bool> temps[] = {
        {".~0123abcd.tmp", true},  {".~0123ABCD.tmp", false}, {".~0123abc.tmp", false},
        {".~0123abcde.tmp", false}, {"~0123abcd.tmp", false}, {".~0123abcd.tmp~", false},
        {".~0123abcg.tmp", false}, {"a.mrec.tmp", false},
    };
    for (const auto& [name, ok] : temps) EXPECT_EQ(IsReplaceTempName(name), ok) << name;
}

// The name recognised is the name the writer really uses: a write killed
// half-way leaves at most such a file, and the sweep removes it.
TEST(RecoveryFolderTest, SweepRemovesWhatAKilledWriteLeaves) {
    TempDir dir;
    const std::string copy = dir.file("copy-1-2.mrec");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        (void)ReplaceFile(copy, [](int fd) {
            (void)WriteAll(fd, "half", 4);
            ::_exit(0); // killed while writing
            return true;
        });
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Where the file system gives unnamed files, a killed write leaves
    // nothing at all; elsewhere it leaves one named file for the sweep.
    const std::vector<std::string> left = Names(dir.path());
    ASSERT_LE(left.size(), 1u);
    for (const std::string& name : left) EXPECT_TRUE(IsReplaceTempName(name)) << name;
    EXPECT_EQ(SweepStaleTempFiles(dir.path().string(), ::time(nullptr), 0), left);
    EXPECT_TRUE(Names(dir.path()).empty());
}

TEST(RecoveryFolderTest, SweepTakesOnlyOldEnoughTempFilesOfItsOwnName) {
    TempDir dir;
    const int64_t now = 1700000000;
    WriteBytes(dir.file(".~00000001.tmp"), {1}); // an hour old
    SetModified(dir.file(".~00000001.tmp"), now - 3600);
    WriteBytes(dir.file(".~00000002.tmp"), {1}); // being written right now
    SetModified(dir.file(".~00000002.tmp"), now);
    for (const char* other : {"copy-1-2.mrec", "notes.tmp", ".~0000000Z.tmp", "copy-1-2.lock"}) {
        WriteBytes(dir.file(other), {1});
        SetModified(dir.file(other), now - 9999);
    }
    fs::create_directory(dir.path() / ".~00000003.tmp"); // not a file
    fs::create_symlink(dir.file("copy-1-2.mrec"), dir.path() / ".~00000004.tmp");
    SetModified(dir.file(".~00000004.tmp"), now - 9999);

    EXPECT_EQ(SweepStaleTempFiles(dir.path().string(), now, 600), std::vector<std::string>{".~00000001.tmp"});
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{".~00000002.tmp", ".~00000003.tmp",
                                                           ".~00000004.tmp", ".~0000000Z.tmp",
                                                           "copy-1-2.lock", "copy-1-2.mrec", "notes.tmp"}));
    EXPECT_EQ(SweepStaleTempFiles(dir.path().string(), now, 0), std::vector<std::string>{".~00000002.tmp"});
    EXPECT_TRUE(SweepStaleTempFiles(dir.file("missing"), now, 0).empty());
}
