#include "core/map/file_io.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace mapedit {
namespace {

mode_t NewFileMode(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

std::string SystemReason(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

size_t ReadUpTo(int fd, void* data, size_t size) {
    auto* p = static_cast<char*>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t r = ::read(fd, p + done, size - done);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        done += size_t(r);
    }
    return done;
}

bool WriteAll(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const char*>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t w = ::write(fd, p + done, size - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        done += size_t(w);
    }
    return true;
}

FileResult ReplaceFile(const std::string& path, const std::function<bool(int fd)>& write) {
    std::string tmpl = path + ".XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return FileResult::failure(SystemReason("Cannot create", path));
    const std::string tmpPath(name.data());
    ::fchmod(fd, NewFileMode(path));
    const bool written = write(fd);
    std::string reason = written ? std::string() : SystemReason("Cannot write", path);
    if (::close(fd) != 0 && written) reason = SystemReason("Cannot write", path);
    if (!reason.empty()) {
        ::unlink(tmpPath.c_str());
        return FileResult::failure(reason);
    }
    if (::rename(tmpPath.c_str(), path.c_str()) != 0) {
        reason = SystemReason("Cannot replace", path);
        ::unlink(tmpPath.c_str());
        return FileResult::failure(reason);
    }
    return FileResult::success();
}

FileResult ReplaceFile(const std::string& path, const void* data, size_t size) {
    return ReplaceFile(path, [&](int fd) { return WriteAll(fd, data, size); });
}

} // namespace mapedit
