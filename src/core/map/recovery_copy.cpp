/*
 * Writes a RecoverySnapshot to a file and reads it back: a tagged, versioned little-endian header
 * followed by the cells, column by column. Writing runs encodeHeader and then streams the columns
 * inside ReplaceFile. Reading always goes through readHeader first. It checks each field and the
 * file's exact length, and leaves the descriptor at the first cell. LoadRecoveryCopy reads all
 * cells into a temporary buffer before it touches the grid. ListRecoveryCopies runs
 * ReadRecoveryInfo on each matching file and orders the results.
 */
#include "core/map/recovery_copy.h"

#include "core/map/file_io.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace mapedit {
namespace {

// The tag is compared with memcmp over kTagSize bytes, so the literal's terminator is never
// written or read.
constexpr char kTag[] = "mapedit recovery"; // 16 bytes, no terminator in the file
constexpr size_t kTagSize = 16;
static_assert(sizeof kTag == kTagSize + 1);

// --- Header encoding -----------------------------------------------------------

void putU32(std::string& out, uint32_t v) {
    // Lowest byte first: 0x01020304 is written as 04 03 02 01, the order HeaderReader::u32
    // reassembles.
    for (int i = 0; i < 4; ++i) out.push_back(char(uint8_t(v >> (8 * i))));
}
void putU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(char(uint8_t(v >> (8 * i))));
}
void putText(std::string& out, const std::string& text) {
    // Longer strings are cut to kRecoveryTextLimit bytes, so the reader, which treats any greater
    // length as damage, still accepts the file.
    const size_t n = std::min<size_t>(text.size(), kRecoveryTextLimit);
    putU32(out, uint32_t(n));
    out.append(text, 0, n);
}

std::string encodeHeader(const RecoveryInfo& info) {
    // Field order here must match readHeader exactly; readHeader uses the version to decide
    // whether the stamps follow.
    std::string out(kTag, kTagSize);
    putU32(out, kRecoveryVersion);
    putU32(out, uint32_t(info.kind));
    putU32(out, uint32_t(info.width));
    putU32(out, uint32_t(info.height));
    putU64(out, uint64_t(info.savedAt));
    putText(out, info.fileName);
    putText(out, info.segment.projectDir);
    putText(out, info.segment.ident);
    // Signed values are stored as their bit pattern; i32 casts back on reading, so negative
    // offsets survive.
    for (int32_t v : {info.segment.cols, info.segment.rows, info.segment.leftCol, info.segment.topRow})
        putU32(out, uint32_t(v));
    // All nine stamps are written whatever the kind, and the reader of version 2 or later reads
    // all nine.
    for (const FileStamp& stamp : info.segment.stamps) {
        putU32(out, uint32_t(stamp.state));
        putU64(out, stamp.size);
        putU64(out, uint64_t(stamp.modifiedNs));
        putU64(out, stamp.inode);
    }
    return out;
}

// --- Header decoding: every read checks its bounds ---------------------------------

class HeaderReader {
public:
    // Reads in sequence from the descriptor's current position; offset_ counts bytes consumed so
    // the header size is known afterwards.
    explicit HeaderReader(int fd) : fd_(fd) {}
    bool u32(uint32_t& v) {
        unsigned char b[4];
        if (!bytes(b, 4)) return false;
        // Bytes 04 03 02 01 give 0x01020304.
        v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        return true;
    }
    bool i32(int32_t& v) {
        uint32_t u = 0;
        if (!u32(u)) return false;
        v = int32_t(u);
        return true;
    }
    bool u64(uint64_t& v) {
        uint32_t lo = 0, hi = 0;
        if (!u32(lo) || !u32(hi)) return false;
        // Low word first, matching putU64's byte order.
        v = uint64_t(hi) << 32 | lo;
        return true;
    }
    bool text(std::string& s) {
        uint32_t n = 0;
        // The length is checked before allocating, so a damaged length cannot request gigabytes.
        if (!u32(n) || n > kRecoveryTextLimit) return false;
        s.assign(n, '\0');
        return bytes(s.data(), n);
    }
    bool bytes(void* data, size_t n) {
        size_t got = 0;
        // A short read at end of file fails like a read error; offset_ advances only on success.
        if (!ReadUpTo(fd_, data, n, got) || got != n) return false;
        offset_ += n;
        return true;
    }
    uint64_t offset() const { return offset_; }

private:
    int fd_;
    uint64_t offset_ = 0;
};

// Both 0 and kGridSize are accepted, so a 0 x 0 map is a valid copy.
bool inGrid(int32_t v) { return v >= 0 && v <= kGridSize; }

bool readStamp(HeaderReader& r, FileStamp& stamp) {
    uint32_t state = 0;
    uint64_t modified = 0;
    // Any state value above Other's is rejected as damage.
    if (!r.u32(state) || state > uint32_t(FileStamp::State::Other) || !r.u64(stamp.size) ||
        !r.u64(modified) || !r.u64(stamp.inode))
        return false;
    stamp.state = FileStamp::State(state);
    stamp.modifiedNs = int64_t(modified);
    return true;
}

// Reads and checks the header; on success the descriptor stands at the cells.
FileResult readHeader(int fd, const std::string& path, RecoveryInfo& info) {
    // Format faults are reported as "<path>: <reason>"; only the fstat failure uses SystemReason.
    auto damaged = [&](const char* why) { return FileResult::failure(path + ": " + why); };
    HeaderReader r(fd);
    char tag[kTagSize];
    if (!r.bytes(tag, kTagSize) || std::memcmp(tag, kTag, kTagSize) != 0)
        return damaged("not a recovery copy");
    uint32_t version = 0, kind = 0;
    uint64_t savedAt = 0;
    // Fields go into a local, so `info` is left untouched on any failure.
    RecoveryInfo got;
    if (!r.u32(version) || version < 1 || version > kRecoveryVersion)
        return damaged("unknown recovery copy version");
    if (!r.u32(kind) || kind > uint32_t(RecoveryKind::SegmentWindow)) return damaged("unknown kind of copy");
    got.kind = RecoveryKind(kind);
    // Width and height are read signed, so a negative value then fails inGrid.
    if (!r.i32(got.width) || !r.i32(got.height) || !r.u64(savedAt)) return damaged("the header is cut short");
    if (!inGrid(got.width) || !inGrid(got.height)) return damaged("the map size is out of range");
    got.savedAt = int64_t(savedAt);
    SegmentWindowRef& seg = got.segment;
    if (!r.text(got.fileName) || !r.text(seg.projectDir) || !r.text(seg.ident) || !r.i32(seg.cols) ||
        !r.i32(seg.rows) || !r.i32(seg.leftCol) || !r.i32(seg.topRow))
        return damaged("the header is damaged");
    // Version 1 kept no stamps: they stay unknown.
    if (version >= 2)
        for (FileStamp& stamp : seg.stamps)
            if (!readStamp(r, stamp)) return damaged("the header is damaged");
    struct stat st {};
    if (::fstat(fd, &st) != 0) return FileResult::failure(SystemReason("Cannot read", path));
    // Computed in 64 bits. Example: a version 2 header with three empty strings is 320 bytes, so a
    // 10 x 10 map must be exactly 320 + 100 * sizeof(MapCell) bytes. Trailing bytes fail as surely
    // as missing ones.
    const uint64_t cells = uint64_t(got.width) * uint64_t(got.height) * sizeof(MapCell);
    if (uint64_t(st.st_size) != r.offset() + cells) return damaged("the file is not complete");
    info = std::move(got);
    return FileResult::success();
}

} // namespace

void RecoverySnapshot::take(const MapGrid& grid, const RecoveryInfo& info) {
    info_ = info;
    // The clamped sizes are the ones written, so a bad width can never make take or the writer
    // read past the grid.
    info_.width = std::clamp(info.width, 0, kGridSize);
    info_.height = std::clamp(info.height, 0, kGridSize);
    // The first `width` columns lie one after another in the grid.
    const size_t count = size_t(info_.width) * kGridSize;
    // The buffer only grows. Its uninitialised contents do not matter because memcpy fills every
    // cell used.
    if (count > capacity_) {
        cells_ = std::make_unique_for_overwrite<MapCell[]>(count);
        capacity_ = count;
    }
    // With width 0, cells_ may still be null, so the copy is skipped.
    if (count > 0) std::memcpy(cells_.get(), grid.cells(), count * sizeof(MapCell));
}

FileResult WriteRecoveryCopy(const std::string& path, const RecoverySnapshot& snapshot) {
    const RecoveryInfo& info = snapshot.info();
    const std::string header = encodeHeader(info);
    // A file column holds height cells, not kGridSize; with height 50, only the first 50 cells of
    // each snapshot column are written.
    const size_t columnBytes = size_t(info.height) * sizeof(MapCell);
    return ReplaceFile(path, [&](int fd) {
        if (!WriteAll(fd, header.data(), header.size())) return false;
        for (int x = 0; x < info.width; ++x)
            if (!WriteAll(fd, snapshot.column(x), columnBytes)) return false;
        return true;
    });
}

FileResult ReadRecoveryInfo(const std::string& path, RecoveryInfo& info) {
    UniqueFd fd;
    if (FileResult r = OpenForReading(path, fd); !r) return r;
    return readHeader(fd.get(), path, info);
}

FileResult LoadRecoveryCopy(const std::string& path, RecoveryInfo& info, MapGrid& grid) {
    UniqueFd fd;
    if (FileResult r = OpenForReading(path, fd); !r) return r;
    RecoveryInfo got;
    if (FileResult r = readHeader(fd.get(), path, got); !r) return r;
    // Read everything before touching the grid, so a failed read changes nothing.
    const size_t columnCells = size_t(got.height);
    std::vector<MapCell> cells(size_t(got.width) * columnCells);
    const size_t bytes = cells.size() * sizeof(MapCell);
    size_t read = 0;
    if (!ReadUpTo(fd.get(), cells.data(), bytes, read)) return FileResult::failure(SystemReason("Cannot read", path));
    if (read != bytes) return FileResult::failure(path + ": the file is not complete");
    // Both are emptied only after every read has succeeded; cells outside width x height stay
    // zero.
    grid.zeroCells();
    grid.zeroUndo();
    for (int x = 0; x < got.width; ++x)
        std::copy_n(cells.data() + size_t(x) * columnCells, columnCells, grid.column(x));
    info = std::move(got);
    return FileResult::success();
}

std::vector<RecoveryEntry> ListRecoveryCopies(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<RecoveryEntry> entries;
    std::error_code ec;
    // The error_code overloads mean an unreadable folder or a failed step ends the loop with what
    // was found, without throwing.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != kRecoveryExtension) continue;
        RecoveryEntry e;
        e.path = it->path().string();
        e.bytes = it->file_size(ec);
        const FileResult r = ReadRecoveryInfo(e.path, e.info);
        // For an unreadable file, e.info keeps its defaults, savedAt included, because readHeader
        // assigns only on success.
        e.readable = r.ok;
        e.problem = r.reason;
        entries.push_back(std::move(e));
    }
    // Readable copies come first, newest savedAt first. Ties, and all unreadable copies, are
    // ordered by path, so the result does not depend on directory order.
    std::stable_sort(entries.begin(), entries.end(), [](const RecoveryEntry& a, const RecoveryEntry& b) {
        if (a.readable != b.readable) return a.readable;
        if (a.info.savedAt != b.info.savedAt) return a.info.savedAt > b.info.savedAt;
        return a.path < b.path;
    });
    return entries;
}

} // namespace mapedit
