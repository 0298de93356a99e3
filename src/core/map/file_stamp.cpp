/*
 * Builds FileStamps from stat results and compares them. StampOfFile and StampOfOpenFile fill a
 * stamp through the same helper, so stamps taken by path and by descriptor compare field for
 * field.
 */
#include "core/map/file_stamp.h"

#include <cerrno>
#include <sys/stat.h>

namespace mapedit {
namespace {

FileStamp fromStat(const struct stat& st) {
    FileStamp s;
    s.state = S_ISREG(st.st_mode) ? FileStamp::State::Present : FileStamp::State::Other;
    s.size = uint64_t(st.st_size);
    s.modifiedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + int64_t(st.st_mtim.tv_nsec);
    s.inode = uint64_t(st.st_ino);
    return s;
}

} // namespace

FileStamp StampOfFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return fromStat(st);
    FileStamp s;
    // Any other stat error leaves the stamp Unknown, which FileChangedSince counts as a possible
    // change.
    if (errno == ENOENT) s.state = FileStamp::State::Missing;
    return s;
}

FileStamp StampOfOpenFile(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? fromStat(st) : FileStamp{};
}

bool FileChangedSince(const FileStamp& then, const FileStamp& now) {
    using State = FileStamp::State;
    // For example, Unknown then and Present now gives true, while Unknown then and Missing now
    // gives false.
    if (then.state == State::Unknown || now.state == State::Unknown) return now.state != State::Missing;
    return !(then == now);
}

} // namespace mapedit
