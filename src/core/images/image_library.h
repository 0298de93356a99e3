#pragma once
// Read-only access to one image library: an .orb data file with its .orx index
// (or the .tgl variant, whose pictures are never decoded). Pictures are decoded
// one at a time on demand, cached one slot per picture, and swept after five
// seconds of disuse, measured with an injectable millisecond tick.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace mapedit {

enum class LibType : uint8_t { LoadBmp, LoadMemory, LoadMunual, UseCache };
enum class ImageLibType : uint8_t { Orb, Tgl };

// A decoded picture: top row first, one 0x00RRGGBB value per pixel.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// Raised by initialize() for the errors that stop a library from opening.
class LibraryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ImageLibrary {
public:
    using TickSource = std::function<uint32_t()>;

    explicit ImageLibrary(std::string fileName = {}, TickSource tick = {});
    ~ImageLibrary();
    ImageLibrary(const ImageLibrary&) = delete;
    ImageLibrary& operator=(const ImageLibrary&) = delete;

    void setFileName(std::string fileName);
    const std::string& fileName() const;
    void setLibType(LibType type);
    LibType libType() const;
    void setName(std::string name); // the component name used in error texts
    void setTickSource(TickSource tick);

    // Opens the library. Returns the warning text to show when the data file
    // is missing (FileName + " 文件不存在."), empty otherwise. Throws
    // LibraryError("FileName not assigned..") or ("DDraw not assigned..").
    std::string initialize();

    bool initialized() const;
    int imageCount() const;
    ImageLibType imageLibType() const;
    int pixelDepth() const;
    int bytesPerPixel() const;
    size_t offsetCount() const;
    // The .orx file whose positions were read at initialize(); empty when
    // there was none (and for a .tgl library, which holds its own).
    const std::string& indexFileName() const;
    // Differs between any two successful initialize() calls of any libraries
    // of the process (0 before the first), so caches of derived pictures can
    // key on it.
    uint64_t contentId() const;
    // The largest width and the largest height any picture's record header
    // gives (each maximum taken separately), read once per initialize(); 0 x 0
    // for an empty library or a .tgl one. Views that redraw only part of the
    // map use it to bound how far a cell's picture can reach.
    struct Extent {
        int width = 0;
        int height = 0;
    };
    Extent largestPictureSize();

    // The palette read from the data file (0x00RRGGBB), used by 8-bit pictures.
    const std::array<uint32_t, 256>& palette() const;
    // The x and y offsets stored with a picture (the editor does not use
    // them); false when the picture does not exist.
    bool pictureOffsets(int index, int& x, int& y) const;

    // The decoded picture, from the cache or decoded now; null when it does not
    // exist. The pointer is valid until the next call on this library.
    const DecodedImage* getImage(int index);
    void releaseImage(int index);
    bool isCached(int index) const;
    size_t cachedCount() const;

    // The tick used when none is injected: a monotonic millisecond clock
    // truncated to 32 bits.
    static uint32_t defaultTick();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace mapedit
