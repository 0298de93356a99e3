#include "core/segments/segment_holder.h"

#include "core/map/file_io.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>

namespace mapedit {
namespace {

enum class Create { Made, Exists, Failed };

bool writeText(int fd, const std::string& text) { return WriteAll(fd, text.data(), text.size()); }

// A new file with exactly `text`, or nothing when one is there already. The
// text goes to a file of this editor's own first and is linked in whole, so
// no reader ever sees a hold half written; where the file system has no
// links, an exclusive create does (a reader may then meet an empty file for
// a moment and read it as no hold).
Create createExclusive(const std::string& path, const std::string& text, const std::string& editor) {
    const std::string own = path + "." + editor + ".tmp";
    UniqueFd fd(::open(own.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd.valid()) return Create::Failed;
    const bool written = writeText(fd.get(), text);
    fd.reset();
    if (!written) {
        ::unlink(own.c_str());
        return Create::Failed;
    }
    const int linked = ::link(own.c_str(), path.c_str());
    const int why = errno;
    ::unlink(own.c_str());
    if (linked == 0) return Create::Made;
    if (why == EEXIST) return Create::Exists;
    if (why != EPERM && why != ENOTSUP && why != EOPNOTSUPP && why != ENOSYS && why != EMLINK)
        return Create::Failed;
    fd.reset(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!fd.valid()) return errno == EEXIST ? Create::Exists : Create::Failed;
    return writeText(fd.get(), text) ? Create::Made : Create::Failed;
}

// Puts `text` in place of the file in one step.
bool replaceText(const std::string& path, const std::string& text, const std::string& editor) {
    const std::string own = path + "." + editor + ".tmp";
    UniqueFd fd(::open(own.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd.valid()) return false;
    const bool written = writeText(fd.get(), text);
    if (!fd.reset() || !written || std::rename(own.c_str(), path.c_str()) != 0) {
        ::unlink(own.c_str());
        return false;
    }
    return true;
}

std::optional<std::string> readText(const std::string& path) {
    std::string text;
    if (!ReadWholeFile(path, text)) return std::nullopt;
    return text;
}

std::string newEditorId(int64_t pid, int64_t now) {
    std::random_device device;
    std::mt19937_64 mix((uint64_t(device()) << 32) ^ device() ^ uint64_t(pid) * 0x9e3779b97f4a7c15ULL ^
                        uint64_t(now));
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(mix()));
    return text;
}

} // namespace

SegmentHolder::SegmentHolder(const HoldEnvironment& env)
    : env_(env), editor_(newEditorId(env.processId(), env.now())), user_(env.userName()),
      host_(env.hostName()), pid_(env.processId()) {}

SegmentHolder::~SegmentHolder() { releaseAll(); }

SegmentHold SegmentHolder::holdOf(const Kept& kept, int64_t now) const {
    return {kept.segment, user_, host_, pid_, editor_, kept.since, now};
}

bool SegmentHolder::isKept(const std::string& folder, const std::string& segment) const {
    return std::any_of(kept_.begin(), kept_.end(),
                       [&](const Kept& k) { return k.folder == folder && k.segment == segment; });
}

SegmentHolder::Acquire SegmentHolder::acquire(const Kept& kept, SegmentHold* other) {
    const std::string path = HoldPath(kept.folder, kept.segment);
    const std::string text = HoldText(holdOf(kept, env_.now()));
    // A few rounds: a hold judged gone is removed, then the race for the
    // free place is won by one editor only.
    for (int round = 0; round < 3; ++round) {
        switch (createExclusive(path, text, editor_)) {
        case Create::Made: return Acquire::Taken;
        case Create::Failed: return Acquire::NotWritten;
        case Create::Exists: break;
        }
        const std::optional<std::string> found = readText(path);
        if (!found) continue; // released meanwhile
        const std::optional<SegmentHold> hold = ParseHold(*found, kept.segment);
        if (hold && hold->editor == editor_) return replaceText(path, text, editor_) ? Acquire::Taken : Acquire::NotWritten;
        if (hold && HoldIsLive(*hold, env_)) {
            if (other) *other = *hold;
            return Acquire::HeldByOther;
        }
        // Its editor is gone (or the file is no hold at all): it goes, unless
        // someone put another hold there since it was read.
        if (readText(path) == found) ::unlink(path.c_str());
    }
    return Acquire::NotWritten;
}

void SegmentHolder::release(const Kept& kept) {
    const std::string path = HoldPath(kept.folder, kept.segment);
    const std::optional<std::string> found = readText(path);
    if (!found) return;
    const std::optional<SegmentHold> hold = ParseHold(*found, kept.segment);
    // Another editor's hold (it took ours over) is not ours to remove.
    if (hold && hold->editor == editor_) ::unlink(path.c_str());
}

std::vector<SegmentHold> SegmentHolder::take(const std::string& folder, const std::vector<std::string>& segments) {
    const std::lock_guard lock(mutex_);
    std::vector<Kept> taken;
    std::vector<SegmentHold> others;
    const int64_t now = env_.now();
    // A hold kept here that another editor took over (it judged this one
    // gone) is this editor's no longer: it is taken like any other.
    std::erase_if(kept_, [&](const Kept& k) {
        if (k.folder != folder || std::find(segments.begin(), segments.end(), k.segment) == segments.end())
            return false;
        const std::optional<std::string> found = readText(HoldPath(k.folder, k.segment));
        const std::optional<SegmentHold> hold = found ? ParseHold(*found, k.segment) : std::nullopt;
        return !hold || hold->editor != editor_;
    });
    for (const std::string& segment : segments) {
        if (segment.empty() || isKept(folder, segment)) continue;
        if (std::any_of(taken.begin(), taken.end(), [&](const Kept& k) { return k.segment == segment; })) continue;
        const Kept kept{folder, segment, now};
        SegmentHold other;
        switch (acquire(kept, &other)) {
        case Acquire::Taken: taken.push_back(kept); break;
        case Acquire::HeldByOther: others.push_back(other); break;
        case Acquire::NotWritten: break;
        }
    }
    if (!others.empty()) {
        for (const Kept& k : taken) release(k);
        return others;
    }
    kept_.insert(kept_.end(), taken.begin(), taken.end());
    return {};
}

void SegmentHolder::keepOnly(const std::string& folder, const std::vector<std::string>& segments) {
    const std::lock_guard lock(mutex_);
    std::vector<Kept> stay;
    for (const Kept& k : kept_) {
        if (k.folder == folder && std::find(segments.begin(), segments.end(), k.segment) != segments.end())
            stay.push_back(k);
        else
            release(k);
    }
    kept_ = std::move(stay);
}

void SegmentHolder::releaseAll() { keepOnly({}, {}); }

std::vector<std::string> SegmentHolder::refresh() {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> lost;
    std::vector<Kept> stay;
    const int64_t now = env_.now();
    for (const Kept& k : kept_) {
        const std::string path = HoldPath(k.folder, k.segment);
        const std::string text = HoldText(holdOf(k, now));
        const std::optional<std::string> found = readText(path);
        const std::optional<SegmentHold> hold = found ? ParseHold(*found, k.segment) : std::nullopt;
        bool mine = false;
        if (!found)
            mine = createExclusive(path, text, editor_) == Create::Made;
        else if (hold && hold->editor == editor_) {
            replaceText(path, text, editor_); // a failed write leaves the older time, still ours
            mine = true;
        }
        if (mine)
            stay.push_back(k);
        else
            lost.push_back(k.segment);
    }
    kept_ = std::move(stay);
    return lost;
}

bool SegmentHolder::holds(const std::string& folder, const std::string& segment) const {
    const std::lock_guard lock(mutex_);
    return isKept(folder, segment);
}

std::vector<std::string> SegmentHolder::held(const std::string& folder) const {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const Kept& k : kept_)
        if (k.folder == folder) names.push_back(k.segment);
    return names;
}

} // namespace mapedit
