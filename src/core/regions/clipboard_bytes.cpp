/*
 * Serializes a clipboard to bytes and reads it back. The format is a magic line, one byte of layer
 * bits, four 4-byte box edges, a 2-byte name count with each name given as a 2-byte length and its
 * bytes, a 4-byte run count with 12 bytes per run, and then the raw cells. Every integer is
 * little-endian. Reading checks each part in that order and builds a local Clipboard. The caller's
 * clipboard and names are replaced only once every check has passed, so a refused input leaves
 * both as they were.
 */
#include "core/regions/clipboard_bytes.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace mapedit {
namespace {

constexpr char kMagic[] = "mapedit cells 1\n";
// The count leaves out the terminating NUL, so the magic is 16 bytes.
constexpr size_t kMagicSize = sizeof(kMagic) - 1;
// At most 256 library names are written, and later names are dropped.
constexpr size_t kMaxNames = 256;

void putInt(std::string& out, uint64_t v, int bytes) {
    // Low byte first, and only the low `bytes` bytes of v are written.
    for (int i = 0; i < bytes; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

// Reads from the front of the bytes; every read fails once one ran short.
class Reader {
public:
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}
    bool take(size_t n, const char*& at) {
        // Comparing against what is left, rather than computing pos_ + n, keeps a huge n from
        // wrapping around.
        if (bytes_.size() - pos_ < n) return false;
        at = bytes_.data() + pos_;
        pos_ += n;
        return true;
    }
    bool uint(int size, uint64_t& v) {
        const char* at = nullptr;
        if (!take(size_t(size), at)) return false;
        v = 0;
        for (int i = 0; i < size; ++i) v |= uint64_t(uint8_t(at[i])) << (8 * i);
        return true;
    }
    bool int32(int32_t& v) {
        uint64_t u = 0;
        if (!uint(4, u)) return false;
        // The 32 bits are read back as signed: 0xFFFFFFFF gives -1.
        v = int32_t(uint32_t(u));
        return true;
    }
    size_t left() const { return bytes_.size() - pos_; }

private:
    const std::string& bytes_;
    size_t pos_ = 0;
};

FileResult refuse(const std::string& why) { return FileResult::failure("Not cells of the editor: " + why); }

// Runs must lie in the grid, go column by column and down each column
// without touching, and their bounding box must be `box`.
bool runsFit(const std::vector<CellRun>& runs, const CellBox& box, size_t& cells) {
    CellBox bounds;
    const CellRun* prev = nullptr;
    cells = 0;
    for (const CellRun& r : runs) {
        // The length test is written as kGridSize - r.y, so the sum of y and length cannot
        // overflow.
        if (r.x < 0 || r.x >= kGridSize || r.y < 0 || r.length < 1 || r.length > kGridSize - r.y) return false;
        // Each run must start past the previous run's end in the same column. A run covering rows
        // 3..4 (y 3, length 2) cannot be followed by one at y 5; the next run must start at 6 or
        // later.
        if (prev && (r.x < prev->x || (r.x == prev->x && r.y <= prev->y + prev->length))) return false;
        bounds = bounds.united({r.x, r.y, r.x + 1, r.y + r.length});
        cells += size_t(r.length);
        prev = &r;
    }
    return bounds == box;
}

} // namespace

std::string ClipboardToBytes(const Clipboard& clip, const std::vector<std::string>& libraryNames) {
    std::string out(kMagic, kMagicSize);
    putInt(out, clip.layers.bits(), 1);
    // Negative edges are written in two's complement through uint32_t, and int32 reads them back.
    for (int v : {clip.box.left, clip.box.top, clip.box.right, clip.box.bottom}) putInt(out, uint32_t(v), 4);
    const size_t names = std::min(libraryNames.size(), kMaxNames);
    putInt(out, names, 2);
    for (size_t i = 0; i < names; ++i) {
        // A name is cut to 65535 bytes so that its length fits the 2-byte field.
        const std::string name = libraryNames[i].substr(0, std::numeric_limits<uint16_t>::max());
        putInt(out, name.size(), 2);
        out += name;
    }
    putInt(out, clip.runs.size(), 4);
    for (const CellRun& r : clip.runs)
        for (int v : {r.x, r.y, r.length}) putInt(out, uint32_t(v), 4);
    // The cells are written as the in-memory bytes of MapCell, in run order.
    out.append(reinterpret_cast<const char*>(clip.cells.data()), clip.cells.size() * sizeof(MapCell));
    return out;
}

FileResult ClipboardFromBytes(const std::string& bytes, Clipboard& clip,
                              std::vector<std::string>& libraryNames) {
    Reader in(bytes);
    const char* magic = nullptr;
    if (!in.take(kMagicSize, magic) || std::memcmp(magic, kMagic, kMagicSize) != 0) return refuse("no header");
    Clipboard read;
    uint64_t layers = 0, count = 0;
    // A zero byte, or a byte with bits that LayerSet does not keep when rebuilt from it, is
    // refused.
    if (!in.uint(1, layers) || layers == 0 || LayerSet::fromBits(uint8_t(layers)).bits() != layers)
        return refuse("unknown layers");
    read.layers = LayerSet::fromBits(uint8_t(layers));
    if (!in.int32(read.box.left) || !in.int32(read.box.top) || !in.int32(read.box.right) ||
        !in.int32(read.box.bottom) || !in.uint(2, count))
        return refuse("cut short");
    std::vector<std::string> names;
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t length = 0;
        const char* at = nullptr;
        if (!in.uint(2, length) || !in.take(size_t(length), at)) return refuse("cut short");
        names.emplace_back(at, size_t(length));
    }
    // Each run takes 12 bytes, so the count is bounded by the bytes left before the vector is
    // sized.
    if (!in.uint(4, count) || count == 0 || count > in.left() / 12) return refuse("no cells");
    read.runs.resize(size_t(count));
    for (CellRun& r : read.runs)
        if (!in.int32(r.x) || !in.int32(r.y) || !in.int32(r.length)) return refuse("cut short");
    size_t cells = 0;
    if (!runsFit(read.runs, read.box, cells)) return refuse("cells outside the grid or out of order");
    // The size must be exact: extra bytes are refused as well as missing ones.
    if (in.left() != cells * sizeof(MapCell)) return refuse("the cells do not match their runs");
    const char* at = nullptr;
    in.take(in.left(), at);
    read.cells.resize(cells);
    std::memcpy(static_cast<void*>(read.cells.data()), at, cells * sizeof(MapCell));
    const CellBits fields = read.layers.fields();
    // Only the fields of the stored layers are kept, and every other bit of each cell is cleared.
    for (MapCell& c : read.cells) c = (CellBits::of(c) & fields).cell();
    clip = std::move(read);
    libraryNames = std::move(names);
    return FileResult::success();
}

} // namespace mapedit
