#pragma once
// Windows bitmap files (24 bits per pixel, rows bottom-up, each padded to 4
// bytes) written band by band.

#include "render/picture_row_writer.h"

#include <vector>

namespace mapedit {

class BmpRowWriter : public PictureRowWriter {
public:
    bool begin(int fd, int64_t width, int64_t height) override;
    bool writeBand(const uint32_t* band, int rows) override;
    bool finish() override { return true; }
    bool bottomUp() const override { return true; }
    std::string sizeProblem(int64_t width, int64_t height) const override;

private:
    int fd_ = -1;
    int64_t width_ = 0;
    std::vector<uint8_t> buffer_;
};

} // namespace mapedit
