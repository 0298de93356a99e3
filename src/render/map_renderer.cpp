/*
 * Draws map cells at the view's zoom into a painter, in paint-box pixels where cell (x, y) has its
 * corner at (cellLeft(x), cellTop(y)). A MapRenderer works from the geometry last given to
 * setGeometry, and visibleWindow turns its scroll position and window size into a window of cells.
 * mapPaintPaint is the full repaint. paintArea repaints one pixel rectangle with the same passes,
 * cut to the same window, by finding the cells whose pictures reach it. redrawCells and
 * redrawObject repaint cells after an edit, and RenderViewPicture renders the visible part of a
 * view into its own image.
 */
#include "render/map_renderer.h"

#include "core/util/zoom_math.h"
#include "render/draw_zoom.h"
#include "render/picture_reach.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace mapedit {
namespace {

// Tiles picture that redrawCells draws in place of the back image on every cell whose column or
// row is odd.
constexpr int kOddCellPicture = 99;
// The cell redraw writes a door's kind this far right of and above the cell.
constexpr int kRedrawLabelRight = 16;
constexpr int kRedrawLabelUp = 26;
// Highest cell index for columns and rows alike; the passes and the column and row searches stop
// here.
constexpr int kLastColumn = 999;

// Positions the painter on the paint box for one operation and restores it.
class PaintBoxScope {
public:
    // Paint-box pixel (scrollX, scrollY) lands on device pixel (0, 0). The clip is set only when
    // the device, placed at the scroll position, shows pixels beyond the box: e.g. a 100 x 80 box
    // at scroll (0, 0) on a 120 x 60 device is clipped.
    PaintBoxScope(QPainter& p, const ViewGeometry& g) : p_(p) {
        p_.save();
        p_.translate(-g.scrollX, -g.scrollY);
        const QPaintDevice* device = p_.device();
        const QRect box(0, 0, g.paintWidth, g.paintHeight);
        if (!device || !box.contains(QRect(g.scrollX, g.scrollY, device->width(), device->height())))
            p_.setClipRect(box);
    }
    ~PaintBoxScope() { p_.restore(); }
    PaintBoxScope(const PaintBoxScope&) = delete;
    PaintBoxScope& operator=(const PaintBoxScope&) = delete;

private:
    QPainter& p_;
};

// Text on an opaque white box, its top-left corner at (x, y).
void drawLabel(QPainter& p, int x, int y, const QString& text) {
    const QFont font = MapLabelFont();
    const QFontMetrics metrics(font);
    p.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), Qt::white);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPoint(x, y + metrics.ascent()), text);
}

// Bit 0x80 of a door picks "Dx" over "D"; paintMarks appends the low seven bits and the offset, so
// door 0x85 with offset 3 reads "Dx5/3".
QString doorKind(int door) { return (door & 0x80) ? QStringLiteral("Dx") : QStringLiteral("D"); }

bool atLeast(double zoom, long double threshold) { return static_cast<long double>(zoom) >= threshold; }

} // namespace

// Map size times 48 x 32 times zoom, rounded half to even, plus one: e.g. 1000 columns at zoom
// 0.125 give 6001 pixels, the cells filling 0..5999 and paintBorder's line taking pixel 6000.
QSize PaintBoxSize(int mapWidth, int mapHeight, double zoom) {
    const long double z = zoom;
    return {int(RoundHalfEven(static_cast<long double>(mapWidth) * 48 * z)) + 1,
            int(RoundHalfEven(static_cast<long double>(mapHeight) * 32 * z)) + 1};
}

QFont MapLabelFont() {
    QFont font;
    font.setPixelSize(12);
    return font;
}

MapRenderer::MapRenderer(const MapDocument& doc, const ViewSettings& view, LibrarySet& libraries)
    : doc_(doc), view_(view), libraries_(libraries) {}

int MapRenderer::leftOf(int x) const {
    return int(TruncToInt(static_cast<long double>(x) * 48 * static_cast<long double>(view_.zoomRate)));
}

int MapRenderer::topOf(int y) const {
    return int(TruncToInt(static_cast<long double>(y) * 32 * static_cast<long double>(view_.zoomRate)));
}

void MapRenderer::makeTables() const {
    tableZoom_ = view_.zoomRate;
    for (unsigned i = 0; i < kTableCells; ++i) {
        lefts_[i] = leftOf(int(i));
        tops_[i] = topOf(int(i));
    }
}

VisibleWindow MapRenderer::visibleWindow() const {
    const long double z = view_.zoomRate;
    VisibleWindow w;
    w.sx = int(TruncToInt(static_cast<long double>(geometry_.scrollX / 48) / z));
    w.sy = int(TruncToInt(static_cast<long double>(geometry_.scrollY / 32) / z));
    w.ex = w.sx + int(RoundHalfEven(static_cast<long double>(geometry_.windowWidth / 48) / z));
    w.ey = w.sy + int(RoundHalfEven(static_cast<long double>(geometry_.windowHeight / 32) / z));
    return w;
}

// The passes start one column and one row before the window, because a cell's pictures reach right
// and down into its neighbours; the border comes after every pass.
void MapRenderer::mapPaintPaint(QPainter& painter) const {
    const VisibleWindow win = visibleWindow();
    PaintBoxScope scope(painter, geometry_);
    paintPasses(painter, win.sx - 1, win.ex, win.sy - 1, win.ey, win.sy - 1, win.ey);
    paintBorder(painter);
}

// The four passes over the cells of columns x0..x1 and rows y0..yEnd (objects:
// rows objectY0..objectYEnd), cut to the visible window and each pass's own
// rows, in the full repaint's order.
void MapRenderer::paintPasses(QPainter& painter, int x0, int x1, int y0, int yEnd, int objectY0,
                              int objectYEnd) const {
    const long double z = view_.zoomRate;
    const int columns = int(TruncToInt(static_cast<long double>(geometry_.paintWidth / 48) / z));
    const int rows = int(TruncToInt(static_cast<long double>(geometry_.paintHeight / 32) / z));
    const VisibleWindow win = visibleWindow();
    // Each range is the requested one cut to the window widened by one cell up and left, and to 0
    // and kLastColumn, so paintArea draws no cell the full repaint leaves out.
    x0 = std::max({win.sx - 1, 0, x0});
    x1 = std::min({win.ex, columns + 2, kLastColumn, x1});
    const int top = std::max({win.sy - 1, 0, y0});
    const int bottom = std::min({win.ey, kLastColumn, yEnd, rows + 2});
    if (view_.showBackground) paintBackground(painter, x0, x1, top, bottom);
    if (view_.showMiddle) paintMiddle(painter, x0, x1, top, bottom);
    // Objects get ten rows of margin below the box instead of two, since an object hangs up from
    // its cell's bottom edge and can reach the box from further down.
    if (view_.showObjects)
        paintObjects(painter, x0, x1, std::max({win.sy - 1, 0, objectY0}),
                     std::min({win.ey, kLastColumn, objectYEnd, rows + 10}));
    paintMarks(painter, x0, x1, top, bottom);
}

void MapRenderer::paintBorder(QPainter& painter) const {
    // A pen line from (0, H-1) to (W-1, H-1) and on to (W-1, 0): like every
    // line of the platform's pen, it leaves its last point, (W-1, 0), undrawn.
    const int w = geometry_.paintWidth, h = geometry_.paintHeight;
    painter.fillRect(QRect(0, h - 1, w, 1), Qt::black);
    painter.fillRect(QRect(w - 1, 1, 1, h - 1), Qt::black);
}

// Estimates px divided by the cell width, capped at kLastColumn + 1, then walks until cellLeft(x)
// <= px < cellLeft(x + 1). E.g. at zoom 0.1, px 10 estimates 2; cellLeft(2) = 9 and cellLeft(3) =
// 14, so column 2. Negative pixels give -1.
int MapRenderer::columnAtOrBefore(int px) const {
    if (px < 0) return -1;
    const long double width = 48 * static_cast<long double>(view_.zoomRate);
    int x = int(std::min<long double>(px / width, kLastColumn + 1));
    while (x > 0 && cellLeft(x) > px) --x;
    while (x <= kLastColumn && cellLeft(x + 1) <= px) ++x;
    return x;
}

int MapRenderer::rowAtOrBefore(int py) const {
    if (py < 0) return -1;
    const long double height = 32 * static_cast<long double>(view_.zoomRate);
    int y = int(std::min<long double>(py / height, kLastColumn + 1));
    while (y > 0 && cellTop(y) > py) --y;
    while (y <= kLastColumn && cellTop(y + 1) <= py) ++y;
    return y;
}

// `area` is in paint-box pixels and is first cut to the box; the painter's device shows the box
// from the scroll position, as in the full repaint.
void MapRenderer::paintArea(QPainter& painter, const QRect& area) const {
    const QRect clip = area.intersected(QRect(0, 0, geometry_.paintWidth, geometry_.paintHeight));
    if (clip.isEmpty()) return;
    const PictureReach reach = ReachAt(libraries_, view_.zoomRate);
    // Cells whose corner lies up to a reach before the area can draw into it;
    // objects hang from their bottom edge, so rows below it count for them.
    const int x0 = columnAtOrBefore(clip.left() - reach.right()), x1 = columnAtOrBefore(clip.right());
    const int y0 = rowAtOrBefore(clip.top() - reach.down()), y1 = rowAtOrBefore(clip.bottom());
    const int objectY0 = rowAtOrBefore(clip.top()) - 1;
    const int objectY1 = rowAtOrBefore(clip.bottom() + reach.objectHeight);
    painter.save();
    painter.translate(-geometry_.scrollX, -geometry_.scrollY);
    painter.setClipRect(clip);
    paintPasses(painter, x0, x1, y0, y1, objectY0, objectY1);
    paintBorder(painter);
    painter.restore();
}

// The inclusive pixel rectangle that a change to cells x0..x1, y0..y1 can alter, covering pictures
// reaching right and down, objects hanging up from row y0's bottom edge, and the redraw's door
// label, labelWidth wide, placed right of and above the cell.
QRect MapRenderer::cellsReach(int x0, int y0, int x1, int y1) const {
    const PictureReach reach = ReachAt(libraries_, view_.zoomRate);
    const int left = cellLeft(x0);
    const int right = std::max(cellLeft(x1 + 1) + reach.right(), cellLeft(x1) + kRedrawLabelRight + reach.labelWidth);
    const int top = std::min({cellTop(y0), cellTop(y0 + 1) - reach.objectHeight, cellTop(y0) - kRedrawLabelUp});
    const int bottom = std::max(cellTop(y1) + reach.down(), cellTop(y1 + 1));
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void MapRenderer::paintBackground(QPainter& p, int x0, int x1, int y0, int y1) const {
    ImageLibrary& tiles = libraries_.tiles();
    // y0 + (y0 & 1) rounds an odd start up to the next even one; e.g. rows 5..9 visit 6 and 8.
    for (int y = y0 + (y0 & 1); y <= y1; y += 2) {
        const int py = cellTop(y);
        for (int x = x0 + (x0 & 1); x <= x1; x += 2) {
            const int i = doc_.grid.getBackImage(x, y);
            if (i >= 0) DrawZoom(p, tiles, cellLeft(x), py, i, view_.zoomRate);
        }
    }
}

void MapRenderer::paintMiddle(QPainter& p, int x0, int x1, int y0, int y1) const {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) drawMiddle(p, x, y);
}

void MapRenderer::paintObjects(QPainter& p, int x0, int x1, int y0, int y1) const {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) drawObject(p, x, y);
}

void MapRenderer::paintMarks(QPainter& p, int x0, int x1, int y0, int y1) const {
    // In this pass, door labels need zoom 0.9 or more; a "*" marks any cell with animation frames
    // when attribute marks are shown.
    const bool labels = atLeast(view_.zoomRate, 0.9L);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            if (view_.showAttribMarks) {
                drawAttribMarks(p, x, y);
                if (doc_.grid.getAniFrames(x, y) > 0) drawLabel(p, cellLeft(x), cellTop(y), QStringLiteral("*"));
            }
            int light = 0, door = 0, offset = 0;
            if (!doc_.grid.getLightDoor(x, y, light, door, offset)) continue;
            if (light > 0 && view_.showLights)
                DrawZoomTransparent(p, libraries_.smallTiles(), cellLeft(x), cellTop(y), kLightSymbol,
                                    view_.zoomRate, true);
            if (labels && door > 0 && view_.showDoors)
                drawLabel(p, cellLeft(x), cellTop(y),
                          doorKind(door) + QString::number(door & 0x7F) + '/' + QString::number(offset));
        }
}

void MapRenderer::drawMiddle(QPainter& p, int x, int y) const {
    const int i = doc_.grid.getMiddleImage(x, y);
    if (i < 0) return;
    if (view_.middleTransparent)
        DrawZoomTransparent(p, libraries_.smallTiles(), cellLeft(x), cellTop(y), i, view_.zoomRate, true);
    else
        DrawZoom(p, libraries_.smallTiles(), cellLeft(x), cellTop(y), i, view_.zoomRate);
}

// objectLibrary picks the library from the object number and n % kObjectMultiplier picks the
// picture within it, anchored at cellTop(y + 1), the cell's bottom edge; a number without a
// library draws nothing.
void MapRenderer::drawObject(QPainter& p, int x, int y) const {
    const int n = doc_.grid.getObjectNumber(x, y);
    if (n < 0) return;
    ImageLibrary* library = libraries_.objectLibrary(n);
    if (!library) return;
    DrawZoomTransparent(p, *library, cellLeft(x), cellTop(y + 1), n % kObjectMultiplier, view_.zoomRate, false);
}

// Two independent symbols: one when the raw back tile has kMarkBit set, one when the front mark is
// non-zero; a cell can show both.
void MapRenderer::drawAttribMarks(QPainter& p, int x, int y) const {
    ImageLibrary& symbols = libraries_.smallTiles();
    if (doc_.grid.getBackTileRaw(x, y) & kMarkBit)
        DrawZoomTransparent(p, symbols, cellLeft(x), cellTop(y), kBackMarkSymbol, view_.zoomRate, true);
    if (doc_.grid.getFrontMark(x, y) != 0)
        DrawZoomTransparent(p, symbols, cellLeft(x), cellTop(y), kFrontMarkSymbol, view_.zoomRate, true);
}

// Covers cells x0..x0 + w and y0..y0 + h inclusive, skipping any outside visibleWindow(). Every
// cell gets a background, odd ones kOddCellPicture; objects are left to redrawObject, and a door
// shows only its kind, up and right of the cell.
void MapRenderer::redrawCells(QPainter& painter, int x0, int y0, int w, int h) const {
    const VisibleWindow win = visibleWindow();
    const bool labels = atLeast(view_.zoomRate, 0.8L);
    PaintBoxScope scope(painter, geometry_);
    if (view_.showBackground)
        for (int y = y0; y <= y0 + h; ++y)
            for (int x = x0; x <= x0 + w; ++x) {
                if (!win.contains(x, y)) continue;
                const int i = (x & 1) || (y & 1) ? kOddCellPicture : doc_.grid.getBackImage(x, y);
                DrawZoom(painter, libraries_.tiles(), cellLeft(x), cellTop(y), i, view_.zoomRate);
            }
    if (view_.showMiddle)
        for (int y = y0; y <= y0 + h; ++y)
            for (int x = x0; x <= x0 + w; ++x)
                if (win.contains(x, y)) drawMiddle(painter, x, y);
    for (int y = y0; y <= y0 + h; ++y)
        for (int x = x0; x <= x0 + w; ++x) {
            int light = 0, door = 0, offset = 0;
            if (!win.contains(x, y) || !doc_.grid.getLightDoor(x, y, light, door, offset)) continue;
            if (light > 0 && view_.showLights)
                DrawZoomTransparent(painter, libraries_.smallTiles(), cellLeft(x), cellTop(y), kLightSymbol,
                                    view_.zoomRate, true);
            if (labels && door > 0 && view_.showDoors) drawLabel(painter, cellLeft(x) + kRedrawLabelRight, cellTop(y) - kRedrawLabelUp, doorKind(door));
        }
}

void MapRenderer::redrawObject(QPainter& painter, int x, int y) const {
    if (!visibleWindow().contains(x, y)) return;
    PaintBoxScope scope(painter, geometry_);
    if (view_.showObjects) drawObject(painter, x, y);
    if (view_.showAttribMarks) drawAttribMarks(painter, x, y);
}

QImage RenderViewPicture(const MapDocument& doc, const ViewSettings& view, LibrarySet& libraries, int winW,
                         int winH, int sx, int sy) {
    const QSize box = PaintBoxSize(doc.width, doc.height, view.zoomRate);
    const QRect visible = QRect(sx, sy, std::max(winW, 0), std::max(winH, 0)).intersected(QRect(QPoint(0, 0), box));
    if (visible.isEmpty()) return {};
    QImage canvas(visible.size(), QImage::Format_RGB32);
    if (canvas.isNull()) return {}; // larger than memory allows
    canvas.fill(Qt::white);
    MapRenderer renderer(doc, view, libraries);
    renderer.setGeometry({sx, sy, winW, winH, box.width(), box.height()});
    QPainter painter(&canvas);
    // E.g. sx = -20: the canvas starts at box pixel 0, this translates by -20 and PaintBoxScope by
    // +20, so box pixel 0 lands on canvas pixel 0.
    painter.translate(sx - visible.x(), sy - visible.y()); // non-zero only for negative scroll positions
    renderer.mapPaintPaint(painter);
    painter.end();
    return canvas;
}

} // namespace mapedit
