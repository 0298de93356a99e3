#pragma once
// What the file system shows of a file at one moment: whether it is there,
// its size, its modification time and its inode. Two stamps of the same path
// that differ mean someone wrote, replaced or removed the file in between
// (every writer of the editor replaces files by renaming, which gives them a
// new inode even when size and time happen to match).

#include <cstdint>
#include <string>

namespace mapedit {

struct FileStamp {
    enum class State : uint8_t {
        Unknown, // never looked at, or the file system would not say
        Missing, // no file at the path
        Present, // a regular file
        Other,   // a folder, a FIFO, a device: nothing a writer replaces
    };
    State state = State::Unknown;
    uint64_t size = 0;
    int64_t modifiedNs = 0; // modification time, nanoseconds since 1970
    uint64_t inode = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of whatever is at `path` now (symbolic links followed).
FileStamp StampOfFile(const std::string& path);
// The stamp of an open file.
FileStamp StampOfOpenFile(int fd);

// True when the file may no longer be what `then` saw. An Unknown stamp on
// either side counts as a change whenever a file is there, since nothing
// proves it is the same.
bool FileChangedSince(const FileStamp& then, const FileStamp& now);

} // namespace mapedit
