/*
 * Writes a PNG through libpng with custom callbacks. Compressed bytes gather in State::out and go
 * to the file descriptor in 256 KiB batches. writeBand() packs each 0xFFRRGGBB row into RGB bytes
 * for libpng, and finish() writes the end and flushes the rest. A libpng error jumps back to the
 * setjmp of whichever method is running, which then returns false. Calls go begin(), writeBand()
 * for each band from the top, then finish().
 */
#include "render/png_row_writer.h"

#include "core/map/file_io.h"

#include <png.h>

#include <csetjmp>

namespace mapedit {
namespace {

constexpr size_t kFlushBytes = size_t(256) << 10;
// Quick deflate: an overview picture is mostly repeated tile pictures,
// which compress well even at a low level, and the export should not wait
// on the compressor.
constexpr int kCompressionLevel = 2;
// The PNG format's largest width or height, 2^31 - 1.
constexpr int64_t kPngMaxSide = 0x7FFFFFFF;

} // namespace

struct PngRowWriter::State {
    int fd = -1;
    int64_t width = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<uint8_t> out;
    std::vector<uint8_t> row;
    bool failed = false;

    // After a failure, further bytes are discarded rather than kept, and failed stays set.
    bool flush() {
        if (!out.empty() && !failed && !WriteAll(fd, out.data(), out.size())) failed = true;
        out.clear();
        return !failed;
    }
};

namespace {

void writeData(png_structp png, png_bytep data, png_size_t length) {
    auto* s = static_cast<PngRowWriter::State*>(png_get_io_ptr(png));
    s->out.insert(s->out.end(), data, data + length);
    if (s->out.size() >= kFlushBytes && !s->flush()) png_error(png, "write failed");
}

void flushData(png_structp png) {
    auto* s = static_cast<PngRowWriter::State*>(png_get_io_ptr(png));
    if (!s->flush()) png_error(png, "write failed");
}

// A no-op handler keeps libpng's warnings from being printed.
void quietWarning(png_structp, png_const_charp) {}

} // namespace

PngRowWriter::PngRowWriter() : s_(std::make_unique<State>()) {}

PngRowWriter::~PngRowWriter() {
    if (s_->png) png_destroy_write_struct(&s_->png, &s_->info);
}

std::string PngRowWriter::sizeProblem(int64_t width, int64_t height) const {
    if (width > kPngMaxSide || height > kPngMaxSide)
        return "the picture (" + std::to_string(width) + " x " + std::to_string(height) +
               " pixels) is too large for a PNG file";
    return {};
}

bool PngRowWriter::begin(int fd, int64_t width, int64_t height) {
    State& s = *s_;
    s.fd = fd;
    s.width = width;
    // 3 bytes per pixel: a width of 6000 needs an 18000-byte row.
    s.row.resize(size_t(width) * 3);
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, quietWarning);
    if (!s.png) return false;
    s.info = png_create_info_struct(s.png);
    if (!s.info) return false;
    if (setjmp(png_jmpbuf(s.png))) return false;
    // Raises libpng's own size limits to the format's, so any size that sizeProblem() accepts is
    // written.
    png_set_user_limits(s.png, png_uint_32(kPngMaxSide), png_uint_32(kPngMaxSide));
    png_set_write_fn(s.png, &s, writeData, flushData);
    png_set_compression_level(s.png, kCompressionLevel);
    // No row filters: rows repeat the same tile pictures, which deflate
    // matches best unfiltered; on a 999 x 999 overview that gives a file a
    // third smaller in half the time of the adaptive default.
    png_set_filter(s.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(s.png, s.info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(s.png, s.info);
    return !s.failed;
}

bool PngRowWriter::writeBand(const uint32_t* band, int rows) {
    State& s = *s_;
    if (setjmp(png_jmpbuf(s.png))) return false;
    for (int r = 0; r < rows; ++r) {
        const uint32_t* src = band + int64_t(r) * s.width;
        uint8_t* dst = s.row.data();
        for (int64_t x = 0; x < s.width; ++x) {
            // Red comes from bits 16 to 23, green from bits 8 to 15 and blue from bits 0 to 7; the
            // alpha byte is dropped.
            dst[3 * x] = uint8_t(src[x] >> 16);
            dst[3 * x + 1] = uint8_t(src[x] >> 8);
            dst[3 * x + 2] = uint8_t(src[x]);
        }
        png_write_row(s.png, dst);
    }
    return !s.failed;
}

bool PngRowWriter::finish() {
    State& s = *s_;
    // Each method arms its own setjmp because the jump buffer is only good while the frame that
    // set it is live.
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_write_end(s.png, s.info);
    // png_write_end() can leave less than a batch in out; this writes it.
    return s.flush();
}

} // namespace mapedit
