// Small tiles: five patches of 60 pictures each, 48 x 32, black where the
// ground below shows through; pictures 57 to 59 are the mark symbols.

#include "art.h"

#include <QPainter>
#include <QPainterPath>

namespace demo {
namespace {

// A picture of this size is drawn for each of the 60 places of a patch; colour and noise
// coordinates are in these pixels.
constexpr int kW = 48, kH = 32;
// Ground pieces reach a pixel past their cell on the right and at the bottom,
// so that rounding at the zoom steps leaves no line of nothing between cells
// (see big_tiles.cpp); the mark symbols keep the cell's size.
constexpr int kBleed = 1;

// The enum order is the patch order in MakeSmallTiles, so patch n fills pictures 60n to 60n + 59;
// PatchCount ends the loop there.
enum Patch { Meadow, Cobbles, Shallows, Gravel, Moss, PatchCount };

// Two noise octaves are blended 0.7 to 0.3 under a seed derived from the patch (Cobbles gives 37 +
// 500 = 537). A separate per-pixel hash, fine, picks the scattered specks.
Rgb patchColour(int patch, int x, int y) {
    const uint32_t seed = uint32_t(patch) * 37 + 500;
    const double n = tileNoise(x, y, 8, kW, kH, seed) * 0.7 + tileNoise(x, y, 4, kW, kH, seed + 1) * 0.3;
    const double fine = hashUnit(x, y, seed + 2);
    switch (patch) {
    case Meadow: {
        Rgb c = mix({92, 168, 60}, {132, 196, 82}, n);
        if (fine > 0.95) c = {236, 226, 96};
        else if (fine < 0.03) c = {232, 120, 160};
        return c;
    }
    case Cobbles: {
        // Stones are 12 x 8 bricks, with odd brick rows shifted by 6: at y = 10 (row 1, offset 6),
        // x = 6 lands on a joint. The shade is hashed from the brick's column and row (each mod
        // 4), so a whole stone shares one shade.
        const int row = y / 8, offset = (row % 2) * 6;
        const bool gap = (x + offset) % 12 == 0 || y % 8 == 0;
        const double shade = hashUnit(((x + offset) / 12) % 4, row % 4, seed + 3);
        return gap ? Rgb{70, 66, 60} : mix({136, 130, 120}, {184, 178, 166}, shade * 0.6 + n * 0.4);
    }
    case Shallows: {
        // About two crests run across the width, bent by the noise; only the tops of the sine,
        // above 0.9, turn to foam.
        const double wave = std::sin(2 * M_PI * (2.0 * x / kW) + 4 * n);
        Rgb c = mix({84, 156, 206}, {118, 188, 226}, n);
        if (wave > 0.9) c = {196, 228, 246};
        return c;
    }
    case Gravel: {
        Rgb c = mix({150, 136, 112}, {190, 176, 148}, n);
        // Roughly a fifth of the pixels darken and about 15% brighten, giving a grainy look.
        if (fine > 0.8) c = scale(c, 0.8);
        else if (fine < 0.15) c = scale(c, 1.1);
        return c;
    }
    case Moss:
    default: {
        Rgb c = mix({40, 92, 40}, {70, 124, 52}, n);
        if (fine > 0.9) c = mix(c, {120, 160, 70}, 0.7);
        return c;
    }
    }
}

// The rim band is light foam on water and a darker edge, 66% brightness, on every other patch.
Rgb patchRim(int patch, Rgb inside) {
    if (patch == Shallows) return mix(inside, {226, 240, 250}, 0.7);
    return scale(inside, 0.66);
}

// Kinds 1..12 of the small-tile layout, in order.
constexpr Piece kKindPieces[] = {Piece::Top,     Piece::OuterTR, Piece::Right,   Piece::OuterBR,
                                 Piece::Bottom,  Piece::OuterBL, Piece::Left,    Piece::OuterTL,
                                 Piece::InnerBL, Piece::InnerTL, Piece::InnerTR, Piece::InnerBR};

// The rng is shared across calls in MakeSmallTiles, so each picture's dots depend on the order of
// the calls before it. Dots keep a 6 x 5 pixel margin from the edges.
void decorateCentre(QImage& image, int patch, Rng& rng, int count) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const double x = rng.range(6, kW - 6), y = rng.range(5, kH - 5);
        switch (patch) {
        case Meadow: p.setBrush(QColor(250, 240, 120)); p.drawEllipse(QPointF(x, y), 1.8, 1.8); break;
        case Cobbles: p.setBrush(QColor(96, 120, 70)); p.drawEllipse(QPointF(x, y), 1.5, 1); break;
        case Shallows: p.setBrush(QColor(220, 240, 250)); p.drawEllipse(QPointF(x, y), 3, 1); break;
        case Gravel: p.setBrush(QColor(120, 110, 96)); p.drawEllipse(QPointF(x, y), 2, 1.5); break;
        default: p.setBrush(QColor(150, 190, 90)); p.drawEllipse(QPointF(x, y), 1.5, 1.5); break;
        }
    }
}

QImage smallTile(int patch, Piece piece, double wave) {
    QImage image(kW + kBleed, kH + kBleed, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // With d at 2 or more the pixel is inside, between 0 and 2 it is rim, and below 0 it
            // stays 0.
            const double d = pieceDistance(piece, x + 0.5, y + 0.5, kW, kH, wave, wave * 0.7);
            uint32_t c = 0; // transparent
            if (d >= 2) c = opaque(patchColour(patch, x, y));
            else if (d >= 0) c = opaque(patchRim(patch, patchColour(patch, x, y)));
            image.setPixel(x, y, c);
        }
    return image;
}

// Place 57 draws the light sun and 58 the background mark. Any other value draws the front mark,
// which MakeSmallTiles only asks for at 59.
QImage symbol(int which) {
    QImage image(kW, kH, QImage::Format_RGB32);
    image.fill(0);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(kW / 2.0, kH / 2.0);
    if (which == 57) { // light: a small sun
        p.setPen(QPen(QColor(255, 210, 40), 2));
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            p.drawLine(centre + QPointF(std::cos(a) * 9, std::sin(a) * 9), centre + QPointF(std::cos(a) * 13, std::sin(a) * 13));
        }
        p.setPen(QPen(QColor(200, 140, 20), 1));
        p.setBrush(QColor(255, 236, 110));
        p.drawEllipse(centre, 6.5, 6.5);
    } else if (which == 58) { // background mark: a red cross in a frame
        p.setPen(QPen(QColor(224, 40, 40), 2));
        p.drawRect(QRectF(3, 3, kW - 6, kH - 6));
        p.drawLine(QPointF(8, 7), QPointF(kW - 8, kH - 7));
        p.drawLine(QPointF(kW - 8, 7), QPointF(8, kH - 7));
    } else { // front mark: a blue ring with a dot
        p.setPen(QPen(QColor(60, 120, 255), 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, 11, 11);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 180, 255));
        p.drawEllipse(centre, 3.5, 3.5);
    }
    p.end();
    // Antialiased edges over black must not come out as the transparent key.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const QRgb c = image.pixel(x, y);
            // Dark blend pixels, with a channel sum below 90, are forced to pure 0 rather than
            // left as a nearly black colour.
            if ((c & 0xFFFFFF) != 0 && qRed(c) + qGreen(c) + qBlue(c) < 90) image.setPixel(x, y, 0);
        }
    return image;
}

} // namespace

// Each patch gives 8 centres with 0 to 7 dots, then 12 kinds times 4 wave variants (places 8 to
// 55), then places 56 to 59.
std::vector<mapedit::OrbPicture> MakeSmallTiles() {
    std::vector<mapedit::OrbPicture> pictures;
    for (int patch = 0; patch < PatchCount; ++patch) {
        // Per-patch seeds make the output the same on every run; patch 2 uses 2 * 7919 + 3 =
        // 15841.
        Rng rng(uint64_t(patch) * 7919 + 3);
        for (int v = 0; v < 8; ++v) {
            QImage image = smallTile(patch, Piece::Centre, 0);
            decorateCentre(image, patch, rng, v);
            pictures.push_back(toPicture(image));
        }
        for (Piece piece : kKindPieces)
            for (int v = 0; v < 4; ++v) pictures.push_back(toPicture(smallTile(patch, piece, (v - 1.5) * 1.6)));
        for (int place = 56; place < 60; ++place) {
            // Only patch 0 gives places 57 to 59 to the symbols, so its rng makes fewer draws
            // after place 56.
            if (patch == 0 && place >= 57) {
                pictures.push_back(toPicture(symbol(place)));
                continue;
            }
            QImage image = smallTile(patch, Piece::Centre, 0);
            decorateCentre(image, patch, rng, 10);
            pictures.push_back(toPicture(image));
        }
    }
    return pictures;
}

} // namespace demo
