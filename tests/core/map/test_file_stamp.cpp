// File stamps: telling whether someone changed a file since it was read.

#include "core/map/file_io.h"
#include "core/map/file_stamp.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>

using namespace mapedit;
using test::TempDir;
using test::WriteBytes;
using State = FileStamp::State;

namespace {

// Builds a stamp in the order state, size, modification time in nanoseconds, then the value the
// parameter list calls inode.
FileStamp Present(uint64_t size, int64_t ns, uint64_t inode) { return {State::Present, size, ns, inode}; }

// Sets both the access and modification times to whole seconds; the fatal assertion only returns
// from this helper, so callers keep running after a failed call.
void SetModified(const std::string& path, int64_t seconds) {
    // The first entry is the access time and the second the modification time; zero nanoseconds
    // make the stamp's time exactly seconds times 1e9.
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

} // namespace

TEST(FileStampTest, ChangedSinceTable) {
    // A default stamp is unknown; the table shows that an unknown earlier stamp only counts as a
    // change if a file is now there, while an unknown later stamp always counts as one.
    const FileStamp unknown{}, missing{State::Missing, 0, 0, 0};
    const FileStamp file = Present(10, 5, 7);
    struct Case {
        const char* name;
        FileStamp then, now;
        bool changed;
    };
    const Case cases[] = {
        {"same file", file, file, false},
        {"still missing", missing, missing, false},
        {"created", missing, file, true},
        {"removed", file, missing, true},
        {"other size", file, Present(11, 5, 7), true},
        {"other time", file, Present(10, 6, 7), true},
        {"replaced (new inode)", file, Present(10, 5, 8), true},
        {"unknown then, a file now", unknown, file, true},
        {"unknown then, nothing now", unknown, missing, false},
        {"the system would not say", file, unknown, true},
        {"a folder now", file, FileStamp{State::Other, 4096, 5, 9}, true},
    };
    // The case name is streamed into the failure message so a failing row says which case it was.
    for (const Case& c : cases) EXPECT_EQ(FileChangedSince(c.then, c.now), c.changed) << c.name;
}

TEST(FileStampTest, StampsFollowWhatHappensToTheFile) {
    TempDir dir;
    const std::string path = dir.file("a.sem");
    // Nothing has been written to the path yet, so its stamp must report Missing rather than fail.
    EXPECT_EQ(StampOfFile(path).state, State::Missing);
    WriteBytes(path, {1, 2, 3});
    SetModified(path, 1000);
    const FileStamp first = StampOfFile(path);
    EXPECT_EQ(first.state, State::Present);
    EXPECT_EQ(first.size, 3u);
    // 1000 seconds gives 1000 * 1e9 nanoseconds; the int64_t cast keeps the product out of int
    // range.
    EXPECT_EQ(first.modifiedNs, int64_t(1000) * 1000000000);
    // Stamping an unchanged file twice must give equal stamps, or every check would report a
    // change.
    EXPECT_EQ(StampOfFile(path), first);
    UniqueFd fd;
    ASSERT_TRUE(OpenForReading(path, fd));
    // A stamp taken through an open descriptor must equal the one taken by path for the same file.
    EXPECT_EQ(StampOfOpenFile(fd.get()), first);

    // Replaced by a writer of the same size and, by chance, the same time.
    ASSERT_TRUE(ReplaceFile(path, "xyz", 3));
    // Size and time now match the first stamp again, so only the stamp's remaining field can show
    // the replacement.
    SetModified(path, 1000);
    EXPECT_TRUE(FileChangedSince(first, StampOfFile(path)));
    // Only touched: a change all the same, since nothing proves the bytes are.
    const FileStamp second = StampOfFile(path);
    SetModified(path, 2000);
    // Only the time moved, from 1000 to 2000 seconds, and that alone must count as a change.
    EXPECT_TRUE(FileChangedSince(second, StampOfFile(path)));
    std::filesystem::remove(path);
    EXPECT_EQ(StampOfFile(path).state, State::Missing);
    std::filesystem::create_directory(path);
    // A directory at the path is neither Present nor Missing but Other.
    EXPECT_EQ(StampOfFile(path).state, State::Other);
}
