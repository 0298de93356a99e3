#pragma once
// Low-level file reading and writing shared by every file the editor reads
// or writes.
//
// Reading: only regular files are opened (a FIFO or a device would block the
// editor or never end), and a read that fails is told apart from one that
// reaches the end of the file, so a broken disk never passes for a short file.
//
// Writing: files are replaced as a whole and durably. The new contents go to
// a temporary file in the target's folder (an unnamed one where the file
// system has them, so a killed process leaves nothing behind), are flushed to
// the disk, and the temporary file is renamed over the target; then the
// folder itself is flushed so the rename survives a power loss. At every
// moment the target holds either the old or the new contents, never a torn or
// empty file. Saving through a symbolic link writes the link's target; the new
// file keeps the old one's permissions and owner. A target that is read-only,
// that the process may not write, or whose owner the new file could not keep
// is refused rather than replaced.

#include "core/map/file_result.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace mapedit {

// Owns a file descriptor; closes it when it goes.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes the descriptor; false when closing reported an error.
    bool reset(int fd = -1);

private:
    int fd_ = -1;
};

// Opens a regular file for reading. Anything else (a folder, a FIFO, a
// device, a socket) is refused without blocking.
FileResult OpenForReading(const std::string& path, UniqueFd& fd);

// Reads up to `size` bytes, stopping early only at the end of the file.
// False on a read error (errno telling why); `got` is what was read before it.
bool ReadUpTo(int fd, void* data, size_t size, size_t& got);

// The whole of a regular file.
FileResult ReadWholeFile(const std::string& path, std::string& bytes);

// Writes through `write`, which gets the temporary file's descriptor and
// returns false when writing failed (errno telling why).
FileResult ReplaceFile(const std::string& path, const std::function<bool(int fd)>& write);
FileResult ReplaceFile(const std::string& path, const void* data, size_t size);

struct FileWrite {
    std::string path;
    std::function<bool(int fd)> write;
};

// Replaces several files that belong together, each as ReplaceFile does:
// every new file is written and flushed before the first of them takes its
// place, then they replace their targets in the order given. A failure while
// writing leaves all the old files as they were.
FileResult ReplaceFiles(const std::vector<FileWrite>& files);

// Why a save of `path` must not replace the existing file of mode `mode`, or
// "" when it may; `writeAccessError` is 0 when the process may write the file
// (faccessat with W_OK and AT_EACCESS), else the errno that check gave.
std::string ReplaceRefusal(const std::string& path, unsigned mode, int writeAccessError);

// True when both paths name one existing file (the same device and inode),
// whatever links or names lead to it.
bool IsSameFile(const std::string& a, const std::string& b);

// Refuses to write `output` when it is the same file as one of `inputs`, so
// a job never replaces what it reads.
FileResult CheckOutputIsNoInput(const std::string& output, const std::vector<std::string>& inputs);

// Writes all bytes, retrying short writes; false on an error.
bool WriteAll(int fd, const void* data, size_t size);

// "<what> <path>: <the system's reason for errno>".
std::string SystemReason(const std::string& what, const std::string& path);

} // namespace mapedit
