/*
 * Reads pictures out of an image library file for the ImageLibrary class, and caches them.
 * initialize() picks the format from the extension, opens the data file, reads its header and the
 * list of picture positions, and sizes one cache slot per usable picture. getImage() decodes a
 * picture on its first request into 0x00RRGGBB pixels. It keeps the result in that picture's slot.
 * Each decode then sweeps the other cached pictures that have gone unused for longer than
 * kSweepAgeMs by the tick. All reads go through one file descriptor, which stays open until the
 * next initialize() or destruction.
 */
#include "core/images/image_library.h"

#include "core/util/text_utils.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mapedit {
namespace {

constexpr int kOrbHeaderSize = 56;
constexpr int kOrbPaletteOffset = 56;
constexpr int kPaletteBytes = 1024;
constexpr int kIndexHeaderSize = 48;
constexpr int kTglHeaderSize = 40;
constexpr int kRecordHeaderSize = 8;
constexpr uint32_t kSweepAgeMs = 5000;
// A picture whose pixel data runs past the end of the file is still decoded
// (the missing bytes stay zero) as long as it stays below this many pixels;
// a larger one cannot be real data and decodes as an empty picture.
constexpr int64_t kMaxShortPicturePixels = int64_t(16) << 20;
// Whatever its colour count, a file describes at most one pixel per byte it
// holds. A larger picture decodes as an empty one: an unknown colour count
// reads no pixel data at all, so without this bound a few header bytes could
// ask for gigabytes of pixels.
constexpr char kTglSignature[] = "Tessel Game Lib.";

// Shared by every library in the process and starting at 1, so a contentId of 0 can only mean that
// no successful initialize() has happened since the last reset.
std::atomic<uint64_t> gNextContentId{1};

// Little-endian decoding from raw bytes, independent of the host's byte order and alignment.
int32_t readI32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}
uint32_t readU32(const uint8_t* p) { return uint32_t(readI32(p)); }
int16_t readI16(const uint8_t* p) { return int16_t(uint16_t(p[0] | p[1] << 8)); }

// Reads up to `size` bytes at `offset`; returns how many arrived. Bytes that
// the file does not have are left as they were (the callers zero them).
size_t readAt(int fd, uint64_t offset, void* buffer, size_t size) {
    // Retries interrupted reads and stops at end of file or on any other error, so a short count
    // is how callers see a truncated file.
    size_t done = 0;
    auto* out = static_cast<uint8_t*>(buffer);
    while (done < size) {
        ssize_t got = ::pread(fd, out + done, size - done, off_t(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += size_t(got);
    }
    return done;
}

uint64_t fileSizeOf(int fd) {
    struct stat st {};
    // A failed fstat and an empty file both give 0, which later makes every size bound reject all
    // data.
    return ::fstat(fd, &st) == 0 && st.st_size > 0 ? uint64_t(st.st_size) : 0;
}

// Backslash and colon count as separators too, so "C:maps\\a.orb" gives the folder "C:maps\\".
bool isFolderSeparator(char c) { return c == '/' || c == '\\' || c == ':'; }

std::string folderOf(const std::string& path) {
    size_t end = 0;
    for (size_t i = 0; i < path.size(); ++i)
        if (isFolderSeparator(path[i])) end = i + 1;
    return path.substr(0, end);
}

std::string lowerExtension(const std::string& path) {
    // A dot that appears only inside a folder name (as in "a.dir/file") gives no extension.
    size_t dot = path.rfind('.');
    if (dot == std::string::npos) return {};
    for (size_t i = dot; i < path.size(); ++i)
        if (isFolderSeparator(path[i])) return {};
    std::string ext = path.substr(dot);
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

bool equalsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The index file as named, or else the first entry of its folder (in name
// order) whose name matches it without regard to case.
std::string locateIndexFile(const std::string& folder, const std::string& name) {
    namespace fs = std::filesystem;
    // Both filesystem calls take an error_code, so an unreadable folder yields no match instead of
    // an exception.
    std::error_code ec;
    const std::string named = folder + name;
    if (fs::is_regular_file(named, ec)) return named;
    std::vector<std::string> matches;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (equalsNoCase(entry, name) && it->is_regular_file(ec)) matches.push_back(entry);
    }
    // Sorting makes the choice stable when several spellings exist, e.g. "A.ORX" wins over
    // "a.orx". With an empty folder the result is the bare name, relative to the current
    // directory.
    if (matches.empty()) return {};
    std::sort(matches.begin(), matches.end());
    return folder + matches.front();
}

uint32_t steadyTick() {
    using namespace std::chrono;
    // Truncated to 32 bits; sweep() compares ages with wraparound-tolerant arithmetic so the wrap
    // does no harm.
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint32_t expand565(uint16_t v) {
    // Widens each channel by repeating its top bits, so full intensity maps to 255: r5 = 31 gives
    // (31<<3)|(31>>2) = 248|7 = 255, and r5 = 16 gives 128|4 = 132.
    const uint32_t r5 = (v >> 11) & 0x1F, g6 = (v >> 5) & 0x3F, b5 = v & 0x1F;
    const uint32_t r = (r5 << 3) | (r5 >> 2), g = (g6 << 2) | (g6 >> 4), b = (b5 << 3) | (b5 >> 2);
    return r << 16 | g << 8 | b;
}

} // namespace

struct ImageLibrary::Impl {
    struct Slot {
        std::unique_ptr<DecodedImage> image;
        uint32_t stamp = 0;
    };

    std::string fileName;
    std::string name;
    LibType libType = LibType::LoadBmp;
    ImageLibType imageLibType = ImageLibType::Orb;
    TickSource tick;
    bool initialized = false;
    int32_t imageCount = 0;
    int pixelDepth = 0;
    int bytesPerPixel = 0;
    int fd = -1;
    uint64_t fileSize = 0;
    uint64_t contentId = 0;
    std::array<uint32_t, 256> palette{};
    std::vector<uint32_t> offsets;
    std::string indexFileName; // the index file read, if any
    // Sized once by allocateSlots(), so getImage() may index a slot directly for any index below
    // both imageCount and offsets.size().
    std::vector<Slot> slots;  // min(imageCount, offsets) slots: no other picture can be cached
    // Mirrors exactly the slots whose image is non-null, so sweep() visits only live entries and
    // cachedCount() is its size.
    std::set<int> cached;     // the slots that hold a picture, in picture order
    std::vector<uint8_t> work; // pixel memory reused by every decode
    // Cleared by reset(), so the scan runs again after each initialize().
    std::optional<Extent> largest; // found on first request after initialize()

    ~Impl() { closeFile(); }

    uint32_t now() const { return tick ? tick() : steadyTick(); }

    void closeFile() {
        if (fd >= 0) ::close(fd);
        fd = -1;
        fileSize = 0;
    }

    void reset() {
        closeFile();
        initialized = false;
        imageCount = 0;
        offsets.clear();
        indexFileName.clear();
        slots.clear();
        cached.clear();
        contentId = 0;
        largest.reset();
    }

    void setDepthFromColourCount(int32_t colours) {
        // Any other colour count leaves pixelDepth and bytesPerPixel as they were; on a new
        // library both stay 0, and decode() then yields zero-filled pictures.
        if (colours == 256) pixelDepth = 8, bytesPerPixel = 1;
        else if (colours == 65536) pixelDepth = 16, bytesPerPixel = 2;
        else if (colours == 16777216) pixelDepth = 24, bytesPerPixel = 4;
        else if (colours > 16777216) pixelDepth = 32, bytesPerPixel = 4;
    }

    // The header gives the picture count at byte 44 and the colour count at byte 48. The palette
    // follows at byte 56 as 256 four-byte entries in blue, green, red, unused order, repacked as
    // 0x00RRGGBB. Missing bytes read as zero.
    void readOrbHeader() {
        uint8_t header[kOrbHeaderSize] = {};
        readAt(fd, 0, header, sizeof header);
        imageCount = readI32(header + 44);
        setDepthFromColourCount(readI32(header + 48));
        uint8_t raw[kPaletteBytes] = {};
        readAt(fd, kOrbPaletteOffset, raw, sizeof raw);
        for (int i = 0; i < 256; ++i)
            palette[size_t(i)] = uint32_t(raw[i * 4 + 2]) << 16 | uint32_t(raw[i * 4 + 1]) << 8 | raw[i * 4];
    }

    // Appends up to `count` positions found at `at` in an open file,
    // never more than the file holds.
    void appendPositions(int file, uint64_t at, int64_t count) {
        // The count is capped by what the file can hold, e.g. a 100-byte file, at = 48 and count =
        // 1000 gives (100-48)/4 = 13 positions. This bounds the allocation however large the
        // stored count is.
        const uint64_t size = fileSizeOf(file);
        if (count <= 0 || at >= size) return;
        const int64_t available = int64_t((size - at) / 4);
        const size_t n = size_t(std::min(count, available));
        std::vector<uint8_t> raw(n * 4);
        const size_t got = readAt(file, at, raw.data(), raw.size()) / 4;
        offsets.reserve(got);
        for (size_t i = 0; i < got; ++i) offsets.push_back(readU32(raw.data() + i * 4));
    }

    void readOrbIndex() {
        offsets.clear();
        // The index shares the data file's folder and base name with ".ORX" appended, found
        // case-insensitively. No index leaves offsets empty, so the library opens but decodes
        // nothing.
        const std::string path = locateIndexFile(folderOf(fileName), FileNameOnly(fileName) + ".ORX");
        if (path.empty()) return;
        const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (file < 0) return;
        indexFileName = path;
        uint8_t header[kIndexHeaderSize] = {};
        // A header shorter than 48 bytes reads no positions at all.
        if (readAt(file, 0, header, sizeof header) == sizeof header)
            appendPositions(file, kIndexHeaderSize, readI32(header + 44));
        ::close(file);
    }

    // False when the signature does not match.
    bool readTgl() {
        uint8_t header[kTglHeaderSize] = {};
        readAt(fd, 0, header, sizeof header);
        // The signature occupies the first 32 bytes, zero-padded; trailing zeros are trimmed
        // before it is compared with kTglSignature.
        size_t len = 32;
        while (len > 0 && header[len - 1] == 0) --len;
        if (len != std::strlen(kTglSignature) || std::memcmp(header, kTglSignature, len) != 0)
            return false;
        // Byte 36 gives where the index starts: a four-byte count followed by that many four-byte
        // positions.
        const uint32_t indexAt = readU32(header + 36);
        uint8_t count[4] = {};
        readAt(fd, indexAt, count, sizeof count);
        imageCount = readI32(count);
        offsets.clear();
        appendPositions(fd, uint64_t(indexAt) + 4, int64_t(readU32(count)));
        return true;
    }

    void allocateSlots() {
        try {
            // A .tgl library gets no slots because getImage() never decodes its pictures.
            const size_t usable = imageLibType == ImageLibType::Tgl
                                      ? 0
                                      : std::min(size_t(std::max(imageCount, 0)), offsets.size());
            slots.clear();
            slots.resize(usable);
        } catch (const std::bad_alloc&) {
            // An allocation failure is reported as the LibraryError that initialize() documents,
            // prefixed with the component name.
            throw LibraryError(name + " BmpArr = nil");
        }
    }

    std::unique_ptr<DecodedImage> decode(int index);
    void convertRows(DecodedImage& out, size_t stride) const;
    void sweep(int keep);
};

void ImageLibrary::Impl::convertRows(DecodedImage& out, size_t stride) const {
    const int w = out.width, h = out.height;
    for (int row = 0; row < h; ++row) {
        // Rows are padded to `stride` bytes and stored bottom row first, so source row 0 fills the
        // last output row.
        const uint8_t* src = work.data() + size_t(row) * stride; // rows run bottom-up
        uint32_t* dst = out.pixels.data() + size_t(h - 1 - row) * size_t(w);
        switch (bytesPerPixel) {
        case 1:
            for (int x = 0; x < w; ++x) dst[x] = palette[src[x]];
            break;
        case 2:
            for (int x = 0; x < w; ++x) dst[x] = expand565(uint16_t(src[2 * x] | src[2 * x + 1] << 8));
            break;
        case 4: // 24-bit pictures are stored like 32-bit ones: blue, green, red, unused
            for (int x = 0; x < w; ++x)
                dst[x] = uint32_t(src[4 * x + 2]) << 16 | uint32_t(src[4 * x + 1]) << 8 | src[4 * x];
            break;
        default: // no known depth: no pixel data, every pixel stays zero
            break;
        }
    }
}

std::unique_ptr<DecodedImage> ImageLibrary::Impl::decode(int index) {
    auto image = std::make_unique<DecodedImage>();
    // Each record starts with an 8-byte header: width and height as signed 16-bit values, then the
    // x and y offsets that pictureOffsets() reads.
    const uint64_t at = offsets[size_t(index)];
    uint8_t record[kRecordHeaderSize] = {};
    readAt(fd, at, record, sizeof record);
    const int w = readI16(record), h = readI16(record + 2);
    if (w <= 0 || h <= 0) return image;

    const size_t b = size_t(bytesPerPixel);
    // Rows are padded to a multiple of 4 bytes, e.g. width 3 at 1 byte per pixel gives a stride of
    // 4.
    const size_t stride = (size_t(w) * b + 3) / 4 * 4;
    const size_t dataBytes = size_t(w) * size_t(h) * b;
    const uint64_t dataAt = at + kRecordHeaderSize;
    const uint64_t inFile = dataAt < fileSize ? fileSize - dataAt : 0;
    const uint64_t pixels = uint64_t(w) * uint64_t(h);
    // A file describes at most one pixel per byte it holds, so a header asking for more decodes as
    // an empty 0 x 0 picture.
    if (pixels > fileSize) return image;
    // Data cut short by the end of the file is still decoded below kMaxShortPicturePixels (the
    // absent bytes stay zero); a larger short picture is returned empty.
    if (dataBytes > inFile && pixels > uint64_t(kMaxShortPicturePixels)) return image;

    image->width = w;
    image->height = h;
    image->pixels.assign(size_t(w) * size_t(h), 0);
    // An unknown depth gives a picture of the right size with every pixel zero.
    if (b == 0) return image;
    work.assign(stride * size_t(h), 0);
    readAt(fd, dataAt, work.data(), dataBytes);
    convertRows(*image, stride);
    return image;
}

void ImageLibrary::Impl::sweep(int keep) {
    for (auto it = cached.begin(); it != cached.end();) {
        const int i = *it;
        if (i == keep) { ++it; continue; }
        // Unsigned subtraction followed by a signed comparison: stamp 1000 and now 7000 give an
        // age of 6000, which is over 5000 and evicts; a stamp ahead of the clock gives a negative
        // age and is kept.
        const uint32_t age = now() - slots[size_t(i)].stamp;
        if (int32_t(age) > int32_t(kSweepAgeMs)) {
            slots[size_t(i)].image.reset();
            it = cached.erase(it);
        } else {
            ++it;
        }
    }
}

ImageLibrary::ImageLibrary(std::string fileName, TickSource tick) : d_(std::make_unique<Impl>()) {
    d_->fileName = std::move(fileName);
    d_->tick = std::move(tick);
}

ImageLibrary::~ImageLibrary() = default;

void ImageLibrary::setFileName(std::string fileName) { d_->fileName = std::move(fileName); }
const std::string& ImageLibrary::fileName() const { return d_->fileName; }
void ImageLibrary::setLibType(LibType type) { d_->libType = type; }
LibType ImageLibrary::libType() const { return d_->libType; }
void ImageLibrary::setName(std::string name) { d_->name = std::move(name); }
void ImageLibrary::setTickSource(TickSource tick) { d_->tick = std::move(tick); }

std::string ImageLibrary::initialize() {
    // Both checks come before reset(), so a throw leaves the previously opened state untouched.
    if (d_->fileName.empty()) throw LibraryError("FileName not assigned..");
    if (d_->libType != LibType::LoadBmp) throw LibraryError("DDraw not assigned..");
    d_->reset();
    d_->imageLibType = lowerExtension(d_->fileName) == ".tgl" ? ImageLibType::Tgl : ImageLibType::Orb;

    std::error_code ec;
    // A missing file still counts as initialized, with no pictures, and its warning text goes back
    // to the caller to show.
    if (!std::filesystem::exists(d_->fileName, ec)) {
        d_->initialized = true;
        return d_->fileName + " 文件不存在.";
    }
    d_->fd = ::open(d_->fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (d_->fd < 0) { // present but unreadable (a folder, no permission): no pictures
        d_->initialized = true;
        return {};
    }
    d_->fileSize = fileSizeOf(d_->fd);

    if (d_->imageLibType == ImageLibType::Tgl) {
        // On a signature mismatch, initialized stays false and no slots or contentId are assigned.
        if (!d_->readTgl()) {
            d_->imageCount = 0;
            return {};
        }
    } else {
        d_->readOrbHeader();
        d_->readOrbIndex();
    }
    d_->allocateSlots();
    // A new id on each successful open tells caches keyed on it that the pictures may have
    // changed.
    d_->contentId = gNextContentId.fetch_add(1);
    d_->initialized = true;
    return {};
}

bool ImageLibrary::initialized() const { return d_->initialized; }
int ImageLibrary::imageCount() const { return d_->imageCount; }
ImageLibType ImageLibrary::imageLibType() const { return d_->imageLibType; }
int ImageLibrary::pixelDepth() const { return d_->pixelDepth; }
int ImageLibrary::bytesPerPixel() const { return d_->bytesPerPixel; }
size_t ImageLibrary::offsetCount() const { return d_->offsets.size(); }
const std::string& ImageLibrary::indexFileName() const { return d_->indexFileName; }
uint64_t ImageLibrary::contentId() const { return d_->contentId; }

const std::array<uint32_t, 256>& ImageLibrary::palette() const { return d_->palette; }

bool ImageLibrary::pictureOffsets(int index, int& x, int& y) const {
    const Impl& d = *d_;
    // Reads the record header straight from the file each time; no picture is decoded or cached.
    if (index < 0 || index >= d.imageCount || d.imageLibType == ImageLibType::Tgl || d.fd < 0 ||
        size_t(index) >= d.offsets.size())
        return false;
    uint8_t record[kRecordHeaderSize] = {};
    readAt(d.fd, d.offsets[size_t(index)], record, sizeof record);
    x = readI16(record + 4);
    y = readI16(record + 6);
    return true;
}

const DecodedImage* ImageLibrary::getImage(int index) {
    Impl& d = *d_;
    if (index < 0 || index >= d.imageCount) return nullptr;
    if (d.imageLibType == ImageLibType::Tgl) return nullptr;
    // A cache hit only refreshes the stamp; the sweep runs only after a fresh decode.
    if (size_t(index) < d.slots.size() && d.slots[size_t(index)].image) {
        d.slots[size_t(index)].stamp = d.now();
        return d.slots[size_t(index)].image.get();
    }
    // A picture without a position in the index, or a library whose file could not be opened,
    // returns null here.
    if (size_t(index) >= d.offsets.size() || d.fd < 0) return nullptr;

    std::unique_ptr<DecodedImage> image;
    try {
        image = d.decode(index);
    } catch (const std::bad_alloc&) {
        return nullptr; // a picture too large for memory draws nothing
    }
    Impl::Slot& slot = d.slots[size_t(index)];
    slot.image = std::move(image);
    slot.stamp = d.now();
    d.cached.insert(index);
    // The picture just decoded is excluded, so the pointer returned below stays valid.
    d.sweep(index);
    return slot.image.get();
}

void ImageLibrary::releaseImage(int index) {
    // Indices that are out of range or not cached are ignored, so releasing twice does nothing.
    if (index < 0 || size_t(index) >= d_->slots.size() || !d_->slots[size_t(index)].image) return;
    d_->slots[size_t(index)].image.reset();
    d_->cached.erase(index);
}

bool ImageLibrary::isCached(int index) const {
    return index >= 0 && size_t(index) < d_->slots.size() && d_->slots[size_t(index)].image != nullptr;
}

size_t ImageLibrary::cachedCount() const { return d_->cached.size(); }

ImageLibrary::Extent ImageLibrary::largestPictureSize() {
    Impl& d = *d_;
    if (d.largest) return *d.largest;
    Extent e;
    if (d.imageLibType == ImageLibType::Orb && d.fd >= 0) {
        // Reads only the width and height of each record, bounded like the slots, and takes the
        // two maxima separately, e.g. pictures of 10 x 50 and 40 x 20 give 40 x 50.
        const size_t count = std::min(size_t(std::max(d.imageCount, 0)), d.offsets.size());
        for (size_t i = 0; i < count; ++i) {
            uint8_t record[4] = {};
            readAt(d.fd, d.offsets[i], record, sizeof record);
            e.width = std::max<int>(e.width, readI16(record));
            e.height = std::max<int>(e.height, readI16(record + 2));
        }
    }
    d.largest = e;
    return e;
}

uint32_t ImageLibrary::defaultTick() { return steadyTick(); }

} // namespace mapedit
