// Objects: trees, rocks, walls, houses, lamps and props standing on their
// bottom edge, black where the map shows through. Each library has a theme.

#include "art.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace demo {
namespace {

// Its channels sum to 36, above done()'s cutoff of 24, so full outline pixels stay opaque while
// their faint antialiased edges turn transparent.
const QColor kOutline(14, 12, 10);

// Each channel is clamped to at least 1, so a darkened colour is never exactly 0, the transparent
// key.
QColor shade(QColor c, double f) {
    return QColor(std::clamp(int(c.red() * f), 1, 255), std::clamp(int(c.green() * f), 1, 255),
                  std::clamp(int(c.blue() * f), 1, 255));
}

// Holds a black picture and a painter on it; every maker below draws through p and finishes with
// done().
struct Canvas {
    QImage image;
    QPainter p;
    // The fill with 0 must come before begin, so every pixel left unpainted is the transparent
    // key.
    Canvas(int w, int h) : image(w, h, QImage::Format_RGB32) {
        image.fill(0);
        p.begin(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kOutline, 1.2));
    }
    // Finished picture: faint antialiased fringes become transparent.
    QImage done() {
        // The painter must end before the pixels are rewritten by hand.
        p.end();
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const uint32_t c = line[x] & 0xFFFFFF;
                const int sum = int((c >> 16) + ((c >> 8) & 0xFF) + (c & 0xFF));
                // Only pixels that are dark but not already 0 are touched. For example, a fringe
                // of (5, 6, 4) sums to 15 and becomes the key, while the outline (14, 12, 10)
                // stays. The low 24 bits of 0xFF000000 are 0, which toPicture keeps as the key.
                if (c != 0 && sum < 24) line[x] = 0xFF000000u; // nearly black: the key
            }
        }
        return image;
    }
};

// save and restore leave the caller's outline pen and brush in place. An ellipse 3 pixels high,
// centred 3 above the bottom, touches the bottom edge.
void groundShadow(QPainter& p, double cx, double bottom, double rx) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 44, 36));
    p.drawEllipse(QPointF(cx, bottom - 3), rx, 3);
    p.restore();
}

// The trunk runs from half height to 3 pixels above the bottom. Seven random crowns are drawn in
// the upper half, then ten outline-free highlights.
QImage deciduous(Rng& rng, QColor leaf, int w, int h) {
    Canvas c(w, h);
    groundShadow(c.p, w / 2.0, h, w * 0.32);
    const double trunkW = w * 0.14;
    c.p.setBrush(QColor(110, 74, 44));
    c.p.drawRect(QRectF(w / 2.0 - trunkW / 2, h * 0.5, trunkW, h * 0.5 - 3));
    for (int i = 0; i < 7; ++i) {
        const double rx = w * rng.range(0.2, 0.3), ry = h * rng.range(0.14, 0.2);
        const QPointF at(w / 2.0 + rng.range(-w * 0.2, w * 0.2), h * rng.range(0.18, 0.45));
        c.p.setBrush(shade(leaf, rng.range(0.75, 1.15)));
        c.p.drawEllipse(at, rx, ry);
    }
    c.p.setPen(Qt::NoPen);
    for (int i = 0; i < 10; ++i) {
        c.p.setBrush(shade(leaf, 1.3));
        c.p.drawEllipse(QPointF(w / 2.0 + rng.range(-w * 0.25, w * 0.15), h * rng.range(0.12, 0.4)), 2, 1.5);
    }
    return c.done();
}

// With w = 48 and h = 80, tier 2 spans y 35.2 to 54.4 with a half width of 18.24. Lower, wider
// tiers are drawn later and overlap the ones above.
QImage conifer(Rng& rng, QColor needle, int w, int h, bool snowy) {
    Canvas c(w, h);
    groundShadow(c.p, w / 2.0, h, w * 0.3);
    c.p.setBrush(QColor(96, 64, 40));
    c.p.drawRect(QRectF(w / 2.0 - 3, h * 0.8, 6, h * 0.2 - 3));
    // This yields 3 or 4 tiers, and the call always advances the generator once.
    const int tiers = 3 + rng.below(2);
    for (int t = 0; t < tiers; ++t) {
        const double top = h * (0.04 + 0.2 * t), bottom = h * (0.4 + 0.14 * t), half = w * (0.22 + 0.08 * t);
        QPainterPath path;
        path.moveTo(w / 2.0, top);
        path.lineTo(w / 2.0 + half, bottom);
        path.lineTo(w / 2.0 - half, bottom);
        path.closeSubpath();
        c.p.setBrush(shade(needle, 0.85 + 0.08 * t));
        c.p.drawPath(path);
        // The snow patch drops the outline only for itself; restore brings the outline back for
        // the next tier.
        if (snowy) {
            c.p.save();
            c.p.setPen(Qt::NoPen);
            c.p.setBrush(QColor(240, 246, 255));
            c.p.drawEllipse(QPointF(w / 2.0 - half * 0.3, bottom - 3), half * 0.55, 2.5);
            c.p.restore();
        }
    }
    return c.done();
}

QImage rock(Rng& rng, QColor stone, int w, int h) {
    Canvas c(w, h);
    QPainterPath path;
    const int points = 9;
    for (int i = 0; i < points; ++i) {
        // The angles run from pi to 2 pi, where the sine is negative, so the nine points trace the
        // upper half of an ellipse from left to right. closeSubpath then closes the outline along
        // the base at y = h - 2.
        const double a = M_PI + i * M_PI / (points - 1);
        const double rx = w * 0.46 * rng.range(0.85, 1.0), ry = (h - 3) * rng.range(0.8, 1.0);
        const QPointF pt(w / 2.0 + std::cos(a) * rx, h - 2 + std::sin(a) * ry);
        i == 0 ? path.moveTo(pt) : path.lineTo(pt);
    }
    path.closeSubpath();
    c.p.setBrush(stone);
    c.p.drawPath(path);
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(shade(stone, 1.25));
    c.p.drawEllipse(QPointF(w * 0.38, h * 0.45), w * 0.14, h * 0.12);
    c.p.setBrush(shade(stone, 0.75));
    c.p.drawEllipse(QPointF(w * 0.62, h * 0.75), w * 0.16, h * 0.1);
    return c.done();
}

QImage wall(QColor stone, int w, int h) {
    Canvas c(w, h);
    // Rows of 10-pixel bricks stack up from the bottom. Odd rows shift right by 8, and col starts
    // at -1 so a shifted row still reaches the left edge.
    for (int row = 0; row * 10 < h - 2; ++row)
        for (int col = -1; col * 16 < w; ++col) {
            const double x = col * 16 + (row % 2) * 8;
            c.p.setBrush(shade(stone, 0.85 + 0.1 * ((row + col) % 3)));
            // x is held at 0.5 or more, and the width is cut so no brick passes w - 1. For
            // example, w = 48 and x = 40 give a width of 7.
            c.p.drawRect(QRectF(std::max(x, 0.5), h - 1.5 - (row + 1) * 10, std::min(16.0, w - 1.0 - std::max(x, 0.5)), 10));
        }
    return c.done();
}

QImage house(Rng& rng, QColor walls, QColor roof, int w, int h) {
    Canvas c(w, h);
    // The walls fill the lower 52 percent, and the roof trapezoid starts 2 pixels below the wall
    // top and overhangs both sides.
    const double wallTop = h * 0.48;
    c.p.setBrush(walls);
    c.p.drawRect(QRectF(w * 0.08, wallTop, w * 0.84, h - wallTop - 2));
    QPainterPath r;
    r.moveTo(w * 0.02, wallTop + 2);
    r.lineTo(w * 0.22, h * 0.08);
    r.lineTo(w * 0.78, h * 0.08);
    r.lineTo(w * 0.98, wallTop + 2);
    r.closeSubpath();
    c.p.setBrush(roof);
    c.p.drawPath(r);
    c.p.setPen(QPen(shade(roof, 0.7), 1));
    for (double y = h * 0.14; y < wallTop; y += 6) c.p.drawLine(QPointF(w * 0.1, y), QPointF(w * 0.9, y));
    // The outline pen is reset after the roof lines so the door and windows get outlines.
    c.p.setPen(QPen(kOutline, 1.2));
    c.p.setBrush(QColor(96, 60, 32));
    c.p.drawRect(QRectF(w / 2.0 - 8, h - 30, 16, 28));
    const int windows = w > 100 ? 4 : 2;
    for (int i = 0; i < windows; ++i) {
        // Windows spread between 16 and 84 percent of the width, each nudged 4 pixels toward the
        // middle. For w = 96 with two windows, x is 12.36 and 69.64.
        const double x = w * (0.16 + 0.68 * i / (windows - 1)) - 7 + (i >= windows / 2 ? -4 : 4);
        // Two values in three are non-zero, so about two windows in three are lit.
        c.p.setBrush(rng.below(3) ? QColor(250, 220, 120) : QColor(90, 120, 150));
        c.p.drawRect(QRectF(x, wallTop + 12, 14, 12));
    }
    c.p.setBrush(shade(walls, 0.8));
    c.p.drawRect(QRectF(w * 0.66, h * 0.04, 10, h * 0.14));
    return c.done();
}

QImage lamp(QColor glow, int w, int h) {
    Canvas c(w, h);
    c.p.setBrush(QColor(60, 62, 70));
    // The post runs from below the lantern at y 14 to 2 pixels above the bottom, with a foot and a
    // cap drawn around it.
    c.p.drawRect(QRectF(w / 2.0 - 1.5, 14, 3, h - 16));
    c.p.drawRect(QRectF(w / 2.0 - 4, h - 5, 8, 4));
    c.p.setBrush(glow);
    c.p.drawRect(QRectF(w / 2.0 - 5, 3, 10, 11));
    c.p.setBrush(QColor(60, 62, 70));
    c.p.drawRect(QRectF(w / 2.0 - 6, 1, 12, 3));
    return c.done();
}

QImage fence(QColor wood, int w, int h) {
    Canvas c(w, h);
    c.p.setBrush(wood);
    c.p.drawRect(QRectF(1, h * 0.35, w - 2, 5));
    c.p.drawRect(QRectF(1, h * 0.65, w - 2, 5));
    // Pickets are drawn after the rails so they cover them. For w = 48 they sit at x 3, 14, 25 and
    // 36.
    for (int x = 3; x < w - 4; x += 11) c.p.drawRect(QRectF(x, 3, 6, h - 5));
    return c.done();
}

QImage barrel(QColor wood, int w, int h) {
    Canvas c(w, h);
    c.p.setBrush(wood);
    c.p.drawRoundedRect(QRectF(2, 4, w - 4, h - 6), 5, 3);
    c.p.setBrush(QColor(120, 120, 128));
    c.p.drawRect(QRectF(2, h * 0.3, w - 4, 3));
    c.p.drawRect(QRectF(2, h * 0.7, w - 4, 3));
    c.p.setBrush(shade(wood, 1.2));
    // The lid ellipse is drawn last so it covers the top of the body.
    c.p.drawEllipse(QRectF(3, 2, w - 6, 6));
    return c.done();
}

QImage crate(QColor wood, int w, int h) {
    Canvas c(w, h);
    c.p.setBrush(wood);
    c.p.drawRect(QRectF(2, 2, w - 4, h - 4));
    c.p.drawLine(QPointF(2, 2), QPointF(w - 2, h - 2));
    c.p.drawLine(QPointF(w - 2, 2), QPointF(2, h - 2));
    // Without a brush the inner frame does not hide the diagonals.
    c.p.setBrush(Qt::NoBrush);
    c.p.drawRect(QRectF(5, 5, w - 10, h - 10));
    return c.done();
}

QImage bush(Rng& rng, QColor leaf, int w, int h) {
    Canvas c(w, h);
    for (int i = 0; i < 5; ++i) {
        c.p.setBrush(shade(leaf, rng.range(0.8, 1.15)));
        c.p.drawEllipse(QPointF(w * rng.range(0.3, 0.7), h * rng.range(0.45, 0.65)), w * 0.26, h * 0.32);
    }
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(QColor(220, 60, 70));
    // Berries have no outline, because the pen was cleared above.
    for (int i = 0; i < 4; ++i) c.p.drawEllipse(QPointF(w * rng.range(0.25, 0.75), h * rng.range(0.35, 0.7)), 1.6, 1.6);
    return c.done();
}

QImage cactus(QColor green, int w, int h) {
    Canvas c(w, h);
    c.p.setBrush(green);
    c.p.drawRoundedRect(QRectF(w / 2.0 - 5, 4, 10, h - 6), 5, 5);
    c.p.drawRoundedRect(QRectF(w / 2.0 - 15, h * 0.35, 7, h * 0.3), 3.5, 3.5);
    c.p.drawRoundedRect(QRectF(w / 2.0 + 8, h * 0.25, 7, h * 0.28), 3.5, 3.5);
    // The two small bars join each arm to the trunk.
    c.p.drawRect(QRectF(w / 2.0 - 10, h * 0.58, 6, 4));
    c.p.drawRect(QRectF(w / 2.0 + 4, h * 0.48, 6, 4));
    return c.done();
}

QImage palm(Rng& rng, int w, int h) {
    Canvas c(w, h);
    QPainterPath trunk;
    trunk.moveTo(w / 2.0 - 3, h - 2);
    trunk.quadTo(w / 2.0 + 8, h * 0.5, w / 2.0 + 2, h * 0.18);
    trunk.lineTo(w / 2.0 + 6, h * 0.18);
    trunk.quadTo(w / 2.0 + 12, h * 0.5, w / 2.0 + 3, h - 2);
    trunk.closeSubpath();
    c.p.setBrush(QColor(140, 100, 60));
    c.p.drawPath(trunk);
    const QPointF top(w / 2.0 + 4, h * 0.18);
    for (int i = 0; i < 6; ++i) {
        // The six leaves fan out around straight up: i - 2.5 runs from -2.5 to 2.5, giving about
        // plus or minus 1.375 radians plus a little jitter.
        const double a = -M_PI / 2 + (i - 2.5) * 0.55 + rng.range(-0.1, 0.1);
        QPainterPath leaf;
        // The tip reaches 0.45 w sideways, and the extra 0.08 h pushes it down so the leaves
        // droop.
        const QPointF tip = top + QPointF(std::cos(a) * w * 0.45, std::sin(a) * h * 0.12 + h * 0.08);
        leaf.moveTo(top);
        // The two curves bulge 6 pixels up and 2 down, giving each leaf its width.
        leaf.quadTo(top + (tip - top) * 0.5 + QPointF(0, -6), tip);
        leaf.quadTo(top + (tip - top) * 0.5 + QPointF(0, 2), top);
        c.p.setBrush(QColor(60, 150 + rng.below(40), 60));
        c.p.drawPath(leaf);
    }
    return c.done();
}

QImage statue(QColor stone, int w, int h) {
    Canvas c(w, h);
    c.p.setBrush(shade(stone, 0.8));
    c.p.drawRect(QRectF(3, h - 16, w - 6, 14));
    c.p.setBrush(stone);
    c.p.drawRect(QRectF(w / 2.0 - 7, h * 0.35, 14, h * 0.65 - 16));
    c.p.drawEllipse(QPointF(w / 2.0, h * 0.28), 7, 8);
    c.p.drawRect(QRectF(w / 2.0 - 13, h * 0.38, 6, h * 0.25));
    return c.done();
}

QImage column(QColor stone, int w, int h, bool broken) {
    Canvas c(w, h);
    // A broken column starts 35 percent down and has no capital.
    const double top = broken ? h * 0.35 : 4;
    c.p.setBrush(stone);
    c.p.drawRect(QRectF(w / 2.0 - 8, top + 6, 16, h - top - 14));
    c.p.setBrush(shade(stone, 0.85));
    c.p.drawRect(QRectF(w / 2.0 - 12, h - 9, 24, 7));
    if (!broken) c.p.drawRect(QRectF(w / 2.0 - 12, top, 24, 7));
    c.p.setPen(QPen(shade(stone, 0.7), 1));
    // The flutes are at x = w/2 - 4, w/2 and w/2 + 4.
    for (double x = w / 2.0 - 4; x < w / 2.0 + 6; x += 4) c.p.drawLine(QPointF(x, top + 8), QPointF(x, h - 11));
    return c.done();
}

QImage crystal(Rng& rng, QColor tint, int w, int h) {
    Canvas c(w, h);
    for (int i = 0; i < 4; ++i) {
        // Each shard rises to a pointed top 8 pixels above its straight sides, and every shard
        // ends 3 pixels above the bottom.
        const double cx = w * rng.range(0.3, 0.7), half = w * rng.range(0.08, 0.14), top = h * rng.range(0.05, 0.5);
        QPainterPath path;
        path.moveTo(cx, top);
        path.lineTo(cx + half, top + 8);
        path.lineTo(cx + half, h - 3);
        path.lineTo(cx - half, h - 3);
        path.lineTo(cx - half, top + 8);
        path.closeSubpath();
        c.p.setBrush(shade(tint, rng.range(0.8, 1.2)));
        c.p.drawPath(path);
    }
    return c.done();
}

QImage well(QColor stone, int w, int h) {
    Canvas c(w, h);
    c.p.setBrush(QColor(110, 74, 44));
    c.p.drawRect(QRectF(6, 8, 4, h - 24));
    c.p.drawRect(QRectF(w - 10, 8, 4, h - 24));
    c.p.setBrush(QColor(150, 60, 40));
    c.p.drawRect(QRectF(2, 3, w - 4, 7));
    c.p.setBrush(stone);
    c.p.drawRoundedRect(QRectF(3, h - 22, w - 6, 20), 4, 4);
    c.p.setBrush(QColor(40, 70, 120));
    // The water ellipse sits on the top edge of the stone rim.
    c.p.drawEllipse(QRectF(8, h - 22, w - 16, 6));
    return c.done();
}

using Maker = std::function<QImage(Rng&)>;

// The makers' order sets each picture's number in its library; for example, library 1 holds 6
// trees, 5 conifers, 5 bushes and 6 rocks, 22 in all. Libraries 9 and above share the crystal
// theme.
std::vector<Maker> themeOf(int library) {
    const QColor green(70, 140, 60), dark(40, 100, 54), autumn(200, 120, 40), grey(140, 140, 144), sandstone(196, 170, 120),
        wood(150, 100, 56), red(170, 60, 44), blue(70, 90, 150), ice(150, 210, 240), violet(170, 110, 220);
    std::vector<Maker> m;
    switch (library) {
    case 1: // woods
        // Capturing by value keeps each maker's own i. Here i = 0 and 3 give autumn crowns, and
        // sizes cycle through 56x80, 64x96 and 72x112.
        for (int i = 0; i < 6; ++i) m.push_back([=](Rng& r) { return deciduous(r, i % 3 ? green : autumn, 56 + 8 * (i % 3), 80 + 16 * (i % 3)); });
        for (int i = 0; i < 5; ++i) m.push_back([=](Rng& r) { return conifer(r, dark, 44 + 8 * (i % 2), 88 + 12 * i, false); });
        for (int i = 0; i < 5; ++i) m.push_back([=](Rng& r) { return bush(r, green, 40, 32); });
        for (int i = 0; i < 6; ++i) m.push_back([=](Rng& r) { return rock(r, grey, 28 + 8 * i, 20 + 4 * i); });
        break;
    case 2: // village houses
        for (int i = 0; i < 6; ++i)
            m.push_back([=](Rng& r) { return house(r, i % 2 ? QColor(220, 200, 160) : QColor(200, 180, 150), i % 3 ? red : blue, i < 3 ? 96 : 144, i < 3 ? 112 : 128); });
        for (int i = 0; i < 4; ++i) m.push_back([=](Rng&) { return fence(wood, 48, 32); });
        for (int i = 0; i < 3; ++i) m.push_back([=](Rng&) { return well(grey, 40, 56); });
        break;
    case 3: // walls
        for (int i = 0; i < 8; ++i) m.push_back([=](Rng&) { return wall(i < 4 ? grey : sandstone, 48, 48 + 16 * (i % 4)); });
        for (int i = 0; i < 4; ++i) m.push_back([=](Rng&) { return fence(wood, 48, 40); });
        break;
    case 4: // lamps and props
        // Makers with an unnamed Rng parameter never draw from the generator.
        for (int i = 0; i < 4; ++i) m.push_back([=](Rng&) { return lamp(QColor(255, 230 - 20 * i, 120), 16, 64 + 16 * i); });
        for (int i = 0; i < 4; ++i) m.push_back([=](Rng&) { return barrel(shade(wood, 0.9 + 0.1 * i), 24, 32); });
        for (int i = 0; i < 4; ++i) m.push_back([=](Rng&) { return crate(shade(wood, 0.9 + 0.1 * i), 32, 32); });
        break;
    case 5: // winter
        for (int i = 0; i < 8; ++i) m.push_back([=](Rng& r) { return conifer(r, dark, 48, 80 + 12 * i, true); });
        for (int i = 0; i < 4; ++i) m.push_back([=](Rng& r) { return rock(r, QColor(190, 200, 214), 32 + 8 * i, 24 + 4 * i); });
        break;
    case 6: // desert
        for (int i = 0; i < 5; ++i) m.push_back([=](Rng&) { return cactus(QColor(80, 150, 80), 40, 56 + 12 * i); });
        for (int i = 0; i < 5; ++i) m.push_back([=](Rng& r) { return palm(r, 64, 96 + 12 * i); });
        for (int i = 0; i < 4; ++i) m.push_back([=](Rng& r) { return rock(r, sandstone, 32 + 8 * i, 24 + 4 * i); });
        break;
    case 7: // ruins
        for (int i = 0; i < 4; ++i) m.push_back([=](Rng&) { return column(QColor(200, 196, 184), 32, 96 + 16 * i, false); });
        for (int i = 0; i < 4; ++i) m.push_back([=](Rng&) { return column(QColor(180, 176, 164), 32, 64 + 8 * i, true); });
        for (int i = 0; i < 3; ++i) m.push_back([=](Rng&) { return statue(grey, 40, 80 + 16 * i); });
        break;
    case 8: // dungeon
        for (int i = 0; i < 4; ++i) m.push_back([=](Rng&) { return wall(QColor(100, 96, 108), 48, 64 + 16 * i); });
        for (int i = 0; i < 4; ++i) m.push_back([=](Rng&) { return lamp(QColor(255, 150, 60), 16, 48 + 8 * i); });
        for (int i = 0; i < 4; ++i) m.push_back([=](Rng&) { return crate(QColor(110, 84, 60), 32, 32); });
        break;
    default: // crystals
        for (int i = 0; i < 6; ++i) m.push_back([=](Rng& r) { return crystal(r, i % 2 ? ice : violet, 40 + 8 * (i % 3), 48 + 16 * i); });
        for (int i = 0; i < 4; ++i) m.push_back([=](Rng& r) { return deciduous(r, QColor(120, 90, 170), 64, 96); });
        break;
    }
    return m;
}

} // namespace

std::vector<mapedit::OrbPicture> MakeObjects(int library) {
    std::vector<mapedit::OrbPicture> pictures;
    // One generator, seeded by library, is shared by all makers in order. Adding, removing or
    // reordering a maker that draws random numbers changes every later picture of that library.
    Rng rng(uint64_t(library) * 104729 + 11);
    for (const Maker& make : themeOf(library)) pictures.push_back(toPicture(make(rng)));
    return pictures;
}

} // namespace demo
