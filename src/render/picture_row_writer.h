#pragma once
// Writing a picture file row band by row band, for pictures too large to hold
// whole. A writer takes its bands in the order the format stores rows:
// BMP bottom-up (the band at the bottom first, its rows from the bottom),
// PNG top-down. Pixels are 0xFFRRGGBB values, as QImage::Format_RGB32 holds
// them; both formats store 8-bit red, green and blue.

#include <cstdint>
#include <memory>
#include <string>

namespace mapedit {

class PictureRowWriter {
public:
    virtual ~PictureRowWriter() = default;
    // The file's header; false (with errno telling why) when writing failed.
    virtual bool begin(int fd, int64_t width, int64_t height) = 0;
    // The next band, `rows` rows of `width` pixels, top row first.
    virtual bool writeBand(const uint32_t* band, int rows) = 0;
    virtual bool finish() = 0;
    // True when bands are taken from the bottom of the picture upwards.
    virtual bool bottomUp() const = 0;
    // Empty when the format can store a picture of this size, else why not.
    virtual std::string sizeProblem(int64_t width, int64_t height) const = 0;
};

// BMP when the name does not end in ".png" (any case), PNG otherwise.
std::unique_ptr<PictureRowWriter> PictureRowWriterFor(const std::string& path);

} // namespace mapedit
