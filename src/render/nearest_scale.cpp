/*
 * Maps each pixel of the clipped target back to the source pixel under its centre, working out the
 * source column of every output column once so that each row costs one lookup per pixel. When the
 * sizes match and the source starts on whole pixels, it copies whole rows instead.
 */
#include "render/nearest_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace mapedit {

void ScaleNearest(QImage& dst, const QRect& target, const QImage& src, const QRectF& source, const QRect& clip) {
    const QRect area = target.intersected(clip).intersected(dst.rect());
    if (area.isEmpty() || target.isEmpty() || source.isEmpty() || src.isNull()) return;
    // Source pixels per target pixel: a 100-wide source into a 50-wide target gives 2, so target
    // column 0 samples source column floor(0.5 x 2) = 1.
    const double sx = source.width() / target.width(), sy = source.height() / target.height();
    const auto column = [&](int x) {
        return std::clamp(int(std::floor(source.left() + (x - target.left() + 0.5) * sx)), 0, src.width() - 1);
    };
    const auto line = [&](int y) {
        return std::clamp(int(std::floor(source.top() + (y - target.top() + 0.5) * sy)), 0, src.height() - 1);
    };
    const size_t width = size_t(area.width());
    // With whole offsets and equal sizes every sampled column is x0 + i, so a straight row copy
    // gives the same pixels as the lookup.
    const bool whole = std::floor(source.left()) == source.left() && std::floor(source.top()) == source.top();
    if (QSizeF(target.size()) == source.size() && whole) {
        const int x0 = column(area.left());
        for (int y = area.top(); y <= area.bottom(); ++y)
            std::memcpy(reinterpret_cast<uint32_t*>(dst.scanLine(y)) + area.left(),
                        reinterpret_cast<const uint32_t*>(src.constScanLine(line(y))) + x0, width * 4);
        return;
    }
    std::vector<int> columns(width);
    for (size_t i = 0; i < width; ++i) columns[i] = column(area.left() + int(i));
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* from = reinterpret_cast<const uint32_t*>(src.constScanLine(line(y)));
        auto* to = reinterpret_cast<uint32_t*>(dst.scanLine(y)) + area.left();
        for (size_t i = 0; i < width; ++i) to[i] = from[columns[i]];
    }
}

} // namespace mapedit
