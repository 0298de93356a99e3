// Big tiles: eight grounds of 50 pictures each, 96 x 64, over one neutral soil.
// Only the places that the painting tools write or the "Tile" palette shows
// hold a picture; every other place is an empty picture, which draws nothing.
// That matters for place 49 of set 1 (picture 99): the cell redraw after a
// click draws picture 99 over every odd cell of the block it redraws, so
// anything there would cover three quarters of each freshly painted tile.

#include "art.h"

#include <QPainter>
#include <QPainterPath>

namespace demo {
namespace {

constexpr int kW = 96, kH = 64;
// Pictures reach two pixels past the slot on the right and at the bottom
// (the texture goes on, the next tile covers it): a picture drawn at a zoom
// is rounded to whole pixels while slots lie at fractional steps (38.4 pixels
// at the start zoom 0.4), so an exact 96 x 64 picture leaves a line of
// nothing between some slots.
constexpr int kBleed = 2;

enum Ground { Grass, Sand, Water, Stone, Dirt, Snow, Lava, Wood, GroundCount };

Rgb soil(int x, int y) {
    const double n = tileNoise(x, y, 16, kW, kH, 901) * 0.6 + tileNoise(x, y, 4, kW, kH, 902) * 0.4;
    Rgb c = mix({84, 70, 52}, {122, 104, 78}, n);
    if (hashUnit(x, y, 903) > 0.96) c = scale(c, 1.18);
    return c;
}

Rgb groundColour(int ground, int x, int y) {
    const uint32_t seed = uint32_t(ground) * 101 + 7;
    const double n = tileNoise(x, y, 16, kW, kH, seed) * 0.65 + tileNoise(x, y, 4, kW, kH, seed + 1) * 0.35;
    const double fine = hashUnit(x, y, seed + 2);
    switch (ground) {
    case Grass: {
        Rgb c = mix({58, 122, 44}, {100, 164, 66}, n);
        if (fine > 0.93) c = mix(c, {150, 200, 90}, 0.6);
        else if (fine < 0.06) c = scale(c, 0.78);
        return c;
    }
    case Sand: {
        const double ripple = 0.5 + 0.5 * std::sin(2 * M_PI * (2.0 * x / kW + 1.0 * y / kH) * 2 + n * 3);
        Rgb c = mix({204, 178, 120}, {230, 208, 156}, n * 0.6 + ripple * 0.4);
        if (fine > 0.97) c = scale(c, 0.85);
        return c;
    }
    case Water: {
        const double wave = std::sin(2 * M_PI * 3.0 * x / kW + 5 * n) * std::cos(2 * M_PI * 2.0 * y / kH + 3 * n);
        Rgb c = mix({30, 78, 152}, {56, 118, 196}, n);
        if (wave > 0.82) c = mix(c, {170, 214, 246}, (wave - 0.82) * 4);
        return c;
    }
    case Stone: {
        const int row = y / 16, offset = (row % 2) * 12;
        const int col = ((x + offset) / 24) % 4;
        const bool mortar = (x + offset) % 24 == 0 || y % 16 == 0;
        const double shade = hashUnit(col, row, seed + 3);
        Rgb c = mix({118, 118, 124}, {168, 166, 170}, shade * 0.7 + n * 0.3);
        if ((x + offset) % 24 == 1 || y % 16 == 1) c = scale(c, 1.12);
        return mortar ? Rgb{78, 76, 80} : c;
    }
    case Dirt: {
        Rgb c = mix({116, 80, 50}, {150, 108, 70}, n);
        if (fine > 0.975) c = {150, 146, 138};
        return c;
    }
    case Snow: {
        Rgb c = mix({214, 224, 240}, {248, 250, 255}, n);
        if (fine > 0.985) c = {255, 255, 255};
        return c;
    }
    case Lava: {
        const double m = tileNoise(x, y, 8, kW, kH, seed + 5) * 0.5 + n * 0.5;
        if (m > 0.56) return mix({56, 30, 26}, {92, 52, 40}, fine * 0.5 + (m - 0.56));
        return mix({255, 196, 48}, {214, 64, 18}, m / 0.56);
    }
    case Wood: {
        const int row = y / 16;
        const int seam = (row * 40) % kW;
        if (y % 16 == 15 || x == seam) return {72, 46, 28};
        const double grain = 0.5 + 0.5 * std::sin(2 * M_PI * (y % 16) / 8.0 + 6 * tileNoise(x, y, 32, kW, kH, seed + 6));
        const double plank = hashUnit(row, x < seam ? 0 : 1, seed + 7);
        return mix({146, 96, 56}, {184, 128, 78}, grain * 0.5 + plank * 0.5);
    }
    }
    return {128, 128, 128};
}

// How the rim of the ground looks where it meets the soil.
Rgb rimColour(int ground, Rgb inside) {
    switch (ground) {
    case Water: return mix(inside, {214, 232, 246}, 0.7); // foam
    case Snow: return mix(inside, {168, 184, 210}, 0.6);
    case Lava: return {60, 30, 24};
    case Wood: return {96, 62, 36};
    default: return scale(inside, 0.72);
    }
}

Piece pieceOfPlace(int place) {
    switch (place) {
    case 5: return Piece::OuterTL;
    case 6: return Piece::OuterTR;
    case 7: return Piece::OuterBL;
    case 8: return Piece::OuterBR;
    case 10: return Piece::InnerTL;
    case 11: return Piece::InnerTR;
    case 12: return Piece::InnerBL;
    case 13: return Piece::InnerBR;
    case 15: case 16: return Piece::Top;
    case 17: case 18: return Piece::Bottom;
    case 20: case 22: return Piece::Left;
    case 21: case 23: return Piece::Right;
    default: return Piece::Centre;
    }
}

// Details scattered inside a centre piece, away from its edges.
void decorate(QImage& image, int ground, Rng& rng, int count) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const double x = rng.range(10, kW - 10), y = rng.range(8, kH - 8);
        switch (ground) {
        case Grass: {
            static const QColor petals[] = {{240, 230, 90}, {236, 120, 150}, {250, 250, 250}, {160, 140, 240}};
            p.setBrush(petals[rng.below(4)]);
            for (int k = 0; k < 4; ++k) p.drawEllipse(QPointF(x + (k % 2 ? 1.6 : -1.6), y + (k / 2 ? 1.6 : -1.6)), 1.6, 1.6);
            p.setBrush(QColor(250, 200, 40));
            p.drawEllipse(QPointF(x, y), 1.1, 1.1);
            break;
        }
        case Sand:
            p.setBrush(QColor(170, 150, 120));
            p.drawEllipse(QPointF(x, y), rng.range(1.5, 3), rng.range(1, 2));
            break;
        case Water:
            p.setBrush(QColor(60, 140, 70));
            p.drawPie(QRectF(x - 5, y - 3.5, 10, 7), 30 * 16, 300 * 16);
            break;
        case Stone:
            p.setPen(QPen(QColor(70, 70, 74), 1));
            p.drawLine(QPointF(x, y), QPointF(x + rng.range(-6, 6), y + rng.range(-4, 4)));
            p.setPen(Qt::NoPen);
            break;
        case Dirt:
            p.setBrush(QColor(rng.below(2) ? 138 : 96, 120, 100));
            p.drawEllipse(QPointF(x, y), rng.range(1.5, 3.2), rng.range(1.2, 2.4));
            break;
        case Snow:
            p.setBrush(QColor(190, 204, 228));
            p.drawEllipse(QPointF(x, y), 2.2, 1.4);
            p.drawEllipse(QPointF(x + 4, y - 3), 2.2, 1.4);
            break;
        case Lava:
            p.setBrush(QColor(255, 236, 120));
            p.drawEllipse(QPointF(x, y), rng.range(1, 2.5), rng.range(1, 2.5));
            break;
        case Wood:
            p.setBrush(QColor(104, 66, 38));
            p.drawEllipse(QPointF(x, y), rng.range(1.5, 3), 1.2);
            break;
        }
    }
}

// Centres 0-4, outer corners 5-8, joints 10-13 and the edges 15-18 and
// 20-23 are what Area and Fill write; the palette samples 0, 21 and 22 are
// among them.
bool placeInUse(int place) {
    return (place >= 0 && place <= 8) || (place >= 10 && place <= 13) || (place >= 15 && place <= 18) ||
           (place >= 20 && place <= 23);
}

QImage bigTile(int ground, int place) {
    QImage image(kW + kBleed, kH + kBleed, QImage::Format_RGB32);
    const Piece piece = pieceOfPlace(place);
    const double wave = (place % 2 ? 3.0 : -3.0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const double d = pieceDistance(piece, x + 0.5, y + 0.5, kW, kH, wave, wave * 0.8);
            Rgb c;
            if (d >= 2.5) c = groundColour(ground, x, y);
            else if (d >= 0) c = rimColour(ground, groundColour(ground, x, y));
            else if (d > -3) c = scale(soil(x, y), 0.7 + 0.1 * (3 + d));
            else c = soil(x, y);
            image.setPixel(x, y, opaque(c));
        }
    if (piece == Piece::Centre && place != 0) {
        Rng rng(uint64_t(ground) * 1000 + uint64_t(place));
        decorate(image, ground, rng, place <= 4 ? 2 + place : 5 + rng.below(6));
    }
    return image;
}

} // namespace

std::vector<mapedit::OrbPicture> MakeBigTiles() {
    std::vector<mapedit::OrbPicture> pictures;
    for (int ground = 0; ground < GroundCount; ++ground)
        for (int place = 0; place < 50; ++place)
            pictures.push_back(placeInUse(place) ? toPicture(bigTile(ground, place)) : mapedit::OrbPicture{});
    return pictures;
}

} // namespace demo
