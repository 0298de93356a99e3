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

// The new contents on their way to the target. Where the file system has
// unnamed files, they are written into one, which gets a name only once it
// is complete: a process killed while writing leaves nothing behind. Else a
// named temporary file beside the target takes them.
struct PendingFile {
    UniqueFd fd;
    std::string path;     // its name; empty while it has none
    bool atTarget = false; // linked in as the target itself (there was none)
};

// Unnamed files get their name through /proc, which a process may use
// without privileges; without /proc they are not used at all.
bool canNameUnnamedFiles() {
    static const bool usable = ::access("/proc/self/fd", X_OK) == 0;
    return usable;
}

// Gives an unnamed file the name `name`; false (errno telling why) when it fails.
bool nameUnnamed(int fd, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Creates the file with mode 0666 less the process's umask, as any new file
// gets it; the kernel applies the umask, so nobody has to read it.
bool createPending(const std::string& folder, PendingFile& pending) {
#ifdef O_TMPFILE
    if (canNameUnnamedFiles()) {
        pending.fd.reset(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
        if (pending.fd.valid()) return true;
    }
#endif
    for (int attempt = 0; attempt < kTempNameTries; ++attempt) {
        pending.path = (std::filesystem::path(folder) / tempName(uint64_t(attempt))).string();
        pending.fd.reset(::open(pending.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (pending.fd.valid()) return true;
        if (errno != EEXIST) break;
    }
    pending.path.clear();
    return false;
}

// Names a complete unnamed file: a target that did not exist is linked in
// at once; one that did gets a temporary name first, since only a rename
// replaces a file in one step.
bool namePending(PendingFile& pending, const std::string& folder, const std::string& target, bool replacing) {
    if (!pending.path.empty()) return true;
    if (!replacing) {
        if (nameUnnamed(pending.fd.get(), target)) {
            pending.path = target;
            pending.atTarget = true;
            return true;
        }
        if (errno != EEXIST) return false; // else someone made it meanwhile: replace it
    }
    for (int attempt = 0; attempt < kTempNameTries; ++attempt) {
        const std::string name = (std::filesystem::path(folder) / tempName(uint64_t(attempt))).string();
        if (nameUnnamed(pending.fd.get(), name)) {
            pending.path = name;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

// The new file keeps the old one's owner and permissions. A file whose owner
// cannot be kept would change hands, which only its owner may allow.
FileResult keepOwnerAndMode(int fd, const struct stat& old, const std::string& path) {
    // Owner first: changing it may clear set-id bits, which the mode then restores.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && old.st_uid != ::geteuid())
        return FileResult::failure("Cannot save " + path + ": the file belongs to another user and would become yours");
    ::fchmod(fd, old.st_mode & 07777);
    return FileResult::success();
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
    const int writable = ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
    if (std::string refusal = ReplaceRefusal(path, st.st_mode, writable); !refusal.empty())
        return FileResult::failure(refusal);
    existing = st;
    return FileResult::success();
}

// Flushes the folder so a rename survives a power loss. By then the file has
// been replaced, so this can only fall short of durability, never undo the
// save: a folder that cannot be opened (no read permission) or a file system
// that cannot sync folders still leaves a saved file.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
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

std::string ReplaceRefusal(const std::string& path, unsigned mode, int writeAccessError) {
    // The owner's write bit says whether the user wants the file kept as it is;
    // asked of the mode, so it holds for a process running as root too.
    if ((mode & S_IWUSR) == 0) return "Cannot save " + path + ": the file is read-only";
    // Whoever may not write the file may not replace it either, even where
    // the folder would let them.
    if (writeAccessError != 0) return "Cannot save " + path + ": " + std::strerror(writeAccessError);
    return {};
}

namespace {

// One file on its way to being replaced.
struct Replacement {
    std::string path;   // as the caller named it, for messages
    std::string target; // the file that gets replaced
    std::optional<struct stat> existing;
    PendingFile pending;
    bool installed = false;

    // A new file that did not take its place goes again.
    ~Replacement() {
        if (!pending.path.empty() && !installed) ::unlink(pending.path.c_str());
    }
};

// Everything up to the moment the new file takes its place: the checks of
// the target, and the new contents written and flushed.
FileResult prepare(const FileWrite& file, Replacement& r) {
    r.path = file.path;
    if (FileResult resolved = resolveLinks(file.path, r.target); !resolved) return resolved;
    if (FileResult allowed = checkTarget(file.path, r.target, r.existing); !allowed) return allowed;
    if (!createPending(folderOf(r.target), r.pending)) return FileResult::failure(SystemReason("Cannot create", file.path));
    if (r.existing)
        if (FileResult kept = keepOwnerAndMode(r.pending.fd.get(), *r.existing, file.path); !kept) return kept;
    if (!file.write(r.pending.fd.get()) || ::fsync(r.pending.fd.get()) != 0)
        return FileResult::failure(SystemReason("Cannot write", file.path));
    return FileResult::success();
}

// The new file takes the target's place.
FileResult install(Replacement& r) {
    const std::string folder = folderOf(r.target);
    if (!namePending(r.pending, folder, r.target, r.existing.has_value()))
        return FileResult::failure(SystemReason("Cannot replace", r.path));
    if (!r.pending.fd.reset()) return FileResult::failure(SystemReason("Cannot write", r.path));
    if (!r.pending.atTarget && ::rename(r.pending.path.c_str(), r.target.c_str()) != 0)
        return FileResult::failure(SystemReason("Cannot replace", r.path));
    r.installed = true;
    syncFolder(folder);
    return FileResult::success();
}

} // namespace

FileResult ReplaceFiles(const std::vector<FileWrite>& files) {
    std::vector<Replacement> replacements(files.size());
    for (size_t i = 0; i < files.size(); ++i)
        if (FileResult ready = prepare(files[i], replacements[i]); !ready) return ready;
    for (Replacement& r : replacements)
        if (FileResult done = install(r); !done) return done;
    return FileResult::success();
}

FileResult ReplaceFile(const std::string& path, const std::function<bool(int fd)>& write) {
    return ReplaceFiles({{path, write}});
}

bool IsSameFile(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

FileResult CheckOutputIsNoInput(const std::string& output, const std::vector<std::string>& inputs) {
    for (const std::string& input : inputs)
        if (IsSameFile(output, input))
            return FileResult::failure(output + ": the output is the same file as the input " + input +
                                       "; choose another output");
    return FileResult::success();
}

FileResult ReplaceFile(const std::string& path, const void* data, size_t size) {
    return ReplaceFile(path, [&](int fd) { return WriteAll(fd, data, size); });
}

} // namespace mapedit
