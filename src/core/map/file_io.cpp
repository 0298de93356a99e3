#include "core/map/file_io.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace mapedit {
namespace {

constexpr int kMaxLinkHops = 40; // as the system's own limit for path lookups
constexpr int kTempNameTries = 100;

std::string folderOf(const std::string& path) {
    const std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? std::string(".") : parent;
}

// The file a save of `path` must replace: the end of its chain of symbolic
// links (which need not exist yet), so the links stay links.
FileResult resolveLinks(const std::string& path, std::string& target) {
    std::string current = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            target = current;
            return FileResult::success();
        }
        std::vector<char> buf(size_t(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(current.c_str(), buf.data(), buf.size());
        if (n < 0) return FileResult::failure(SystemReason("Cannot follow the link", path));
        if (size_t(n) >= buf.size()) continue; // the link changed meanwhile: look again
        const std::filesystem::path next(std::string(buf.data(), size_t(n)));
        current = next.is_absolute() ? next.string()
                                     : (std::filesystem::path(folderOf(current)) / next).string();
    }
    errno = ELOOP;
    return FileResult::failure(SystemReason("Cannot follow the link", path));
}

// A name no other writer uses at the same time; short, so that a target
// whose own name is near the length limit can still be saved.
std::string tempName(uint64_t attempt) {
    static std::atomic<uint64_t> counter{0};
    uint64_t x = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                 (uint64_t(::getpid()) << 32) ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull) ^
                 attempt;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull; // splitmix64 finaliser
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    static const char hex[] = "0123456789abcdef";
    std::string name = ".~";
    for (int i = 0; i < 8; ++i) name += hex[(x >> (4 * i)) & 0xF];
    return name + ".tmp";
}

// Creates the temporary file with mode 0666 less the process's umask, as any
// new file gets it; the kernel applies the umask, so nobody has to read it.
int createTemp(const std::string& folder, std::string& tmpPath) {
    for (int attempt = 0; attempt < kTempNameTries; ++attempt) {
        tmpPath = (std::filesystem::path(folder) / tempName(uint64_t(attempt))).string();
        const int fd = ::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The existing file at the target, when there is one and it may be replaced.
FileResult checkTarget(const std::string& path, const std::string& target,
                       std::optional<struct stat>& existing) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) {
        if (errno == ENOENT) return FileResult::success();
        return FileResult::failure(SystemReason("Cannot save", path));
    }
    if (!S_ISREG(st.st_mode)) return FileResult::failure("Cannot save " + path + ": not a regular file");
    // The owner's write bit says whether the user wants the file kept as it is;
    // asked of the mode, so it holds for a process running as root too.
    if ((st.st_mode & S_IWUSR) == 0)
        return FileResult::failure("Cannot save " + path + ": the file is read-only");
    existing = st;
    return FileResult::success();
}

bool syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const int rc = ::fsync(fd);
    const int saved = errno;
    ::close(fd);
    errno = saved;
    // Some file systems cannot sync a folder; their renames are as durable as they get.
    return rc == 0 || errno == EINVAL || errno == EROFS;
}

} // namespace

bool UniqueFd::reset(int fd) {
    int rc = 0;
    if (fd_ >= 0) rc = ::close(fd_);
    fd_ = fd;
    return rc == 0;
}

std::string SystemReason(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

FileResult OpenForReading(const std::string& path, UniqueFd& fd) {
    // Non-blocking, so that opening a FIFO returns at once; the type is then
    // checked on what was opened, not on a name that could change meanwhile.
    fd.reset(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid()) {
        if (errno == ENOENT) return FileResult::failure("No such file: " + path);
        return FileResult::failure(SystemReason("Cannot open", path));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return FileResult::failure(SystemReason("Cannot open", path));
    if (!S_ISREG(st.st_mode)) {
        fd.reset();
        return FileResult::failure("Not a regular file: " + path);
    }
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    return FileResult::success();
}

bool ReadUpTo(int fd, void* data, size_t size, size_t& got) {
    auto* p = static_cast<char*>(data);
    got = 0;
    while (got < size) {
        const ssize_t r = ::read(fd, p + got, size - got);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return false;
        if (r == 0) break;
        got += size_t(r);
    }
    return true;
}

FileResult ReadWholeFile(const std::string& path, std::string& bytes) {
    UniqueFd fd;
    if (FileResult opened = OpenForReading(path, fd); !opened) return opened;
    std::string text;
    char chunk[65536];
    for (;;) {
        size_t got = 0;
        if (!ReadUpTo(fd.get(), chunk, sizeof chunk, got))
            return FileResult::failure(SystemReason("Cannot read", path));
        text.append(chunk, got);
        if (got < sizeof chunk) break;
    }
    bytes = std::move(text);
    return FileResult::success();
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
    std::string target;
    if (FileResult resolved = resolveLinks(path, target); !resolved) return resolved;
    std::optional<struct stat> existing;
    if (FileResult allowed = checkTarget(path, target, existing); !allowed) return allowed;

    const std::string folder = folderOf(target);
    std::string tmpPath;
    UniqueFd fd(createTemp(folder, tmpPath));
    if (!fd.valid()) return FileResult::failure(SystemReason("Cannot create", path));
    if (existing) {
        // Owner first: changing it may clear set-id bits, which the mode then restores.
        if (::fchown(fd.get(), existing->st_uid, existing->st_gid) != 0) { /* not ours to give */ }
        ::fchmod(fd.get(), existing->st_mode & 07777);
    }
    std::string reason;
    if (!write(fd.get()))
        reason = SystemReason("Cannot write", path);
    else if (::fsync(fd.get()) != 0)
        reason = SystemReason("Cannot write", path);
    if (!fd.reset() && reason.empty()) reason = SystemReason("Cannot write", path);
    if (reason.empty() && ::rename(tmpPath.c_str(), target.c_str()) != 0)
        reason = SystemReason("Cannot replace", path);
    if (!reason.empty()) {
        ::unlink(tmpPath.c_str());
        return FileResult::failure(reason);
    }
    if (!syncFolder(folder)) return FileResult::failure(SystemReason("Cannot save", path));
    return FileResult::success();
}

FileResult ReplaceFile(const std::string& path, const void* data, size_t size) {
    return ReplaceFile(path, [&](int fd) { return WriteAll(fd, data, size); });
}

} // namespace mapedit
