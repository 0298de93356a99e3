/*
 * Writes a 24-bit BMP file. begin puts the 54 bytes of file and info header and keeps the file and
 * width. Each writeBand call then turns a band of 0xAARRGGBB pixels into padded BGR rows and
 * writes them. begin must come first, because writeBand uses the file and width it stores.
 */
#include "render/bmp_row_writer.h"

#include "core/map/file_io.h"

#include <cstring>

namespace mapedit {
namespace {

constexpr int kFileHeader = 14;
constexpr int kInfoHeader = 40;

// Rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, rounded up to 16.
int64_t rowBytes(int64_t width) { return (width * 3 + 3) / 4 * 4; }

void put16(uint8_t* p, uint32_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

} // namespace

std::string BmpRowWriter::sizeProblem(int64_t width, int64_t height) const {
    const int64_t bytes = kFileHeader + kInfoHeader + rowBytes(width) * height;
    // The BMP size fields are 32 bits wide, so the whole file has to fit in UINT32_MAX bytes.
    if (width > INT32_MAX || height > INT32_MAX || bytes > int64_t(UINT32_MAX))
        return "the picture (" + std::to_string(width) + " x " + std::to_string(height) +
               " pixels) is too large for a BMP file; write a PNG file";
    return {};
}

bool BmpRowWriter::begin(int fd, int64_t width, int64_t height) {
    fd_ = fd;
    width_ = width;
    const int64_t imageBytes = rowBytes(width) * height;
    uint8_t h[kFileHeader + kInfoHeader] = {};
    h[0] = 'B', h[1] = 'M';
    put32(h + 2, uint32_t(kFileHeader + kInfoHeader + imageBytes));
    put32(h + 10, kFileHeader + kInfoHeader);
    put32(h + 14, kInfoHeader);
    put32(h + 18, uint32_t(width));
    put32(h + 22, uint32_t(height)); // positive: rows are stored bottom-up
    put16(h + 26, 1);
    put16(h + 28, 24);
    put32(h + 34, uint32_t(imageBytes));
    put32(h + 38, 2835); // 72 dots per inch
    put32(h + 42, 2835);
    return WriteAll(fd, h, sizeof h);
}

bool BmpRowWriter::writeBand(const uint32_t* band, int rows) {
    const int64_t stride = rowBytes(width_);
    buffer_.assign(size_t(stride) * size_t(rows), 0);
    for (int r = 0; r < rows; ++r) {
        // Output row r takes band row rows-1-r, so the band's rows come out in reverse order, as
        // BMP stores rows bottom-up.
        const uint32_t* src = band + int64_t(rows - 1 - r) * width_;
        uint8_t* dst = buffer_.data() + int64_t(r) * stride;
        for (int64_t x = 0; x < width_; ++x) {
            // Bytes go out in blue, green, red order; the top byte of each pixel is dropped.
            dst[3 * x] = uint8_t(src[x]);
            dst[3 * x + 1] = uint8_t(src[x] >> 8);
            dst[3 * x + 2] = uint8_t(src[x] >> 16);
        }
    }
    return WriteAll(fd_, buffer_.data(), buffer_.size());
}

} // namespace mapedit
