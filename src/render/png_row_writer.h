#pragma once
// PNG files (8-bit RGB, no interlacing) written row by row through libpng.

#include "render/picture_row_writer.h"

#include <vector>

namespace mapedit {

class PngRowWriter : public PictureRowWriter {
public:
    PngRowWriter();
    ~PngRowWriter() override;
    bool begin(int fd, int64_t width, int64_t height) override;
    bool writeBand(const uint32_t* band, int rows) override;
    bool finish() override;
    bool bottomUp() const override { return false; }
    std::string sizeProblem(int64_t width, int64_t height) const override;

    struct State; // shared with libpng's callbacks

private:
    std::unique_ptr<State> s_;
};

} // namespace mapedit
