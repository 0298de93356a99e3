#include "render/diff_picture.h"

#include "render/overview_export.h"

namespace mapedit {
namespace {

constexpr int kCellW = 6, kCellH = 4; // a cell at the export's scale

// Two thirds of the way to white: the map stays readable but steps back.
uint32_t dimmed(uint32_t p) {
    const auto channel = [&](int shift) { return (((p >> shift) & 0xFF) + 2 * 0xFF) / 3; };
    return 0xFF000000u | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

class Marker {
public:
    Marker(const std::vector<uint8_t>& changed, int width, int height)
        : changed_(changed), width_(width), height_(height) {}

    void operator()(int y0, int rows, int64_t pictureWidth, uint32_t* band) const {
        for (int r = 0; r < rows; ++r) {
            const int py = y0 + r;
            uint32_t* row = band + size_t(r) * size_t(pictureWidth);
            for (int64_t px = 0; px < pictureWidth; ++px) row[px] = pixel(int(px), py, row[px]);
        }
    }

private:
    bool changed(int x, int y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_ && changed_[size_t(x) * size_t(height_) + size_t(y)];
    }

    // A pixel of an unchanged cell on the edge that faces a changed cell is
    // the outline: it lies around the change and hides none of it.
    uint32_t pixel(int px, int py, uint32_t p) const {
        const int cx = px / kCellW, cy = py / kCellH;
        if (changed(cx, cy)) return p;
        const int dx = px % kCellW == 0 ? -1 : px % kCellW == kCellW - 1 ? 1 : 0;
        const int dy = py % kCellH == 0 ? -1 : py % kCellH == kCellH - 1 ? 1 : 0;
        if ((dx && changed(cx + dx, cy)) || (dy && changed(cx, cy + dy)) || (dx && dy && changed(cx + dx, cy + dy)))
            return kDiffOutlineColour;
        return dimmed(p);
    }

    const std::vector<uint8_t>& changed_;
    int width_, height_;
};

} // namespace

FileResult ExportDiffPicture(CellSource& cells, LibrarySet& libraries, const std::vector<uint8_t>& changed,
                             const std::string& path) {
    if (changed.size() != size_t(cells.width()) * size_t(cells.height()))
        return FileResult::failure(path + ": the changed cells do not match the map");
    return ExportOverview(cells, libraries, path, 0, {}, Marker(changed, cells.width(), cells.height()));
}

} // namespace mapedit
