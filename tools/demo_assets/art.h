#pragma once
// Shared drawing helpers of the demo library generator: a seeded generator,
// tileable value noise, colour mixing and the masks of edge and corner pieces.

#include "core/images/orb_writer.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace demo {

// splitmix64: the same pictures on every run and every machine.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint64_t next() {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double unit() { return double(next() >> 11) / double(1ull << 53); }
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    int below(int n) { return int(next() % uint64_t(n)); }

private:
    uint64_t s_;
};

inline uint32_t hash3(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    return h ^ (h >> 15);
}
inline double hashUnit(int x, int y, uint32_t seed) { return (hash3(x, y, seed) & 0xFFFFFF) / double(0xFFFFFF); }

// Value noise in 0..1 that repeats every periodX x periodY pixels; `cell`
// must divide both periods.
inline double tileNoise(double x, double y, int cell, int periodX, int periodY, uint32_t seed) {
    const int nx = periodX / cell, ny = periodY / cell;
    const double fx = x / cell, fy = y / cell;
    const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    const double tx = fx - ix, ty = fy - iy;
    auto lattice = [&](int a, int b) { return hashUnit(((a % nx) + nx) % nx, ((b % ny) + ny) % ny, seed); };
    auto smooth = [](double t) { return t * t * (3 - 2 * t); };
    const double sx = smooth(tx), sy = smooth(ty);
    const double top = lattice(ix, iy) * (1 - sx) + lattice(ix + 1, iy) * sx;
    const double bottom = lattice(ix, iy + 1) * (1 - sx) + lattice(ix + 1, iy + 1) * sx;
    return top * (1 - sy) + bottom * sy;
}

struct Rgb {
    double r, g, b;
};
inline Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
inline Rgb scale(Rgb a, double f) { return {a.r * f, a.g * f, a.b * f}; }

// An opaque colour that is never the transparent key.
inline uint32_t opaque(Rgb c) {
    auto ch = [](double v) { return uint32_t(std::clamp(int(std::lround(v)), 0, 255)); };
    uint32_t rgb = ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
    return rgb == 0 ? 0x010101u : rgb;
}

// Signed distance to a quarter plane u > 0, v > 0 with its corner rounded.
inline double cornerDistance(double u, double v, double radius) {
    if (u < radius && v < radius) return radius - std::hypot(radius - u, radius - v);
    return std::min(u, v);
}

// Where the ground of an edge or corner piece lies in a w x h picture whose
// border runs through the middle: positive inside the ground.
enum class Piece { Centre, Top, Bottom, Left, Right, OuterTL, OuterTR, OuterBL, OuterBR, InnerTL, InnerTR, InnerBL, InnerBR };

inline double pieceDistance(Piece piece, double x, double y, int w, int h, double waveX, double waveY) {
    const double cx = w / 2.0, cy = h / 2.0, r = h / 4.0;
    const double wx = waveX * std::sin(2 * M_PI * x / w); // zero at the picture's edges and middle
    const double wy = waveY * std::sin(2 * M_PI * y / h);
    const double below = y - cy - wx, above = cy + wx - y, right = x - cx - wy, left = cx + wy - x;
    switch (piece) {
    case Piece::Centre: return 1e9;
    case Piece::Top: return below;         // ground lies below a top edge
    case Piece::Bottom: return above;
    case Piece::Left: return right;        // ground right of a left edge
    case Piece::Right: return left;
    case Piece::OuterTL: return cornerDistance(right, below, r);
    case Piece::OuterTR: return cornerDistance(left, below, r);
    case Piece::OuterBL: return cornerDistance(right, above, r);
    case Piece::OuterBR: return cornerDistance(left, above, r);
    case Piece::InnerTL: return -cornerDistance(left, above, r); // no ground in the top-left corner
    case Piece::InnerTR: return -cornerDistance(right, above, r);
    case Piece::InnerBL: return -cornerDistance(left, below, r);
    case Piece::InnerBR: return -cornerDistance(right, below, r);
    }
    return 0;
}

inline mapedit::OrbPicture toPicture(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    mapedit::OrbPicture p{image.width(), image.height(), 0, 0, {}};
    p.pixels.reserve(size_t(image.width() * image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) p.pixels.push_back(line[x] & 0xFFFFFFu);
    }
    return p;
}

std::vector<mapedit::OrbPicture> MakeBigTiles();
std::vector<mapedit::OrbPicture> MakeSmallTiles();
std::vector<mapedit::OrbPicture> MakeObjects(int library);

// Paints "village.map" into `dir` with the libraries already there.
bool WriteSampleMap(const QString& dir);

// Raised whenever the pictures or the sample map change, so that scripts
// that keep a generated pack know to make it again.
inline constexpr int kDemoPackVersion = 3;

} // namespace demo
