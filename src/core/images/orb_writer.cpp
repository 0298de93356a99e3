/*
 * Turns plain pixel pictures into a library data file and its index. For 8-bit output,
 * BuildOrbPalette counts the non-black colours and either keeps them or reduces them by median
 * cut, and nearestEntry maps each pixel to an entry; for 16-bit output, ToRgb565 packs each pixel.
 * bitmapMemory lays a picture out as a padded bottom-up bitmap, EncodeOrbPicture puts the 8-byte
 * header in front and cuts it to W x H x B bytes, and OrbLostPixels counts what that cut drops.
 * WriteOrbLibrary builds the header, palette and records in memory, notes each record's offset in
 * the index, and hands both buffers to ReplaceFiles.
 */
#include "core/images/orb_writer.h"

#include "core/map/file_io.h"
#include "core/util/text_utils.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <unordered_map>

namespace mapedit {
namespace {

// The data file opens with a 56-byte header and a 256 x 4-byte palette, so the first picture
// record starts at byte 1080 in either format.
constexpr int kHeaderSize = 56;
constexpr int kPaletteBytes = 1024;
constexpr uint32_t kDataStart = kHeaderSize + kPaletteBytes;
constexpr uint32_t kDarkest565 = 0x0841; // (8, 8, 8) once read back

// Little-endian: 0x11223344 is written as 44 33 22 11.
void putU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (8 * i));
}
void putU16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
    out[at] = uint8_t(v), out[at + 1] = uint8_t(v >> 8);
}

int channel(uint32_t rgb, int shift) { return int((rgb >> shift) & 0xFF); }

// Squared channel differences weighted 3, 4 and 2 for red, green and blue; (10, 20, 30) against
// black gives 100*3 + 400*4 + 900*2 = 3700.
int distance2(uint32_t a, uint32_t b) {
    const int dr = channel(a, 16) - channel(b, 16);
    const int dg = channel(a, 8) - channel(b, 8);
    const int db = channel(a, 0) - channel(b, 0);
    return dr * dr * 3 + dg * dg * 4 + db * db * 2;
}

struct ColourCount {
    uint32_t rgb;
    uint64_t count;
};

// Median cut over the distinct non-black colours, weighted by their counts.
std::vector<uint32_t> medianCut(std::vector<ColourCount> colours, size_t boxes) {
    std::vector<std::vector<ColourCount>> parts{std::move(colours)};
    // Returns the widest channel range of a box and sets axis to that channel's shift; a box of
    // one colour returns -1 so it is never split.
    auto spread = [](const std::vector<ColourCount>& box, int& axis) {
        int best = -1;
        for (int shift : {16, 8, 0}) {
            int lo = 255, hi = 0;
            for (const auto& c : box) lo = std::min(lo, channel(c.rgb, shift)), hi = std::max(hi, channel(c.rgb, shift));
            if (hi - lo > best) best = hi - lo, axis = shift;
        }
        return box.size() > 1 ? best : -1;
    };
    while (parts.size() < boxes) {
        size_t pick = 0;
        int pickSpread = -1, pickAxis = 16;
        for (size_t i = 0; i < parts.size(); ++i) {
            int axis = 16;
            const int s = spread(parts[i], axis);
            if (s > pickSpread) pickSpread = s, pick = i, pickAxis = axis;
        }
        // Every box is down to one colour, so fewer than `boxes` entries come back.
        if (pickSpread <= 0) break;
        auto& box = parts[pick];
        // Ties on the axis are ordered by the whole value, so the same colours always split the
        // same way.
        std::sort(box.begin(), box.end(), [&](const ColourCount& a, const ColourCount& b) {
            const int ca = channel(a.rgb, pickAxis), cb = channel(b.rgb, pickAxis);
            return ca != cb ? ca < cb : a.rgb < b.rgb;
        });
        uint64_t total = 0, half = 0;
        for (const auto& c : box) total += c.count;
        size_t cut = 1;
        // The cut stays between 1 and size - 1, so both halves keep at least one colour; counts 1,
        // 1, 6 give a cut of 2 and put the heavy colour alone in the upper half.
        for (; cut < box.size() - 1; ++cut) {
            half += box[cut - 1].count;
            if (half * 2 >= total) break;
        }
        std::vector<ColourCount> upper(box.begin() + long(cut), box.end());
        box.resize(cut);
        parts.push_back(std::move(upper));
    }
    std::vector<uint32_t> result;
    for (const auto& box : parts) {
        uint64_t r = 0, g = 0, b = 0, n = 0;
        for (const auto& c : box)
            r += uint64_t(channel(c.rgb, 16)) * c.count, g += uint64_t(channel(c.rgb, 8)) * c.count,
                b += uint64_t(channel(c.rgb, 0)) * c.count, n += c.count;
        // Each channel is the count-weighted mean, rounded to nearest.
        uint32_t mean = uint32_t((r + n / 2) / n) << 16 | uint32_t((g + n / 2) / n) << 8 | uint32_t((b + n / 2) / n);
        // A mean that rounds to black is lifted so the entry cannot turn transparent.
        result.push_back(mean == 0 ? 0x010101 : mean);
    }
    return result;
}

// A colour the palette holds maps to its first entry, so a library written
// again with the palette it was read with keeps every pixel; others map to
// the nearest entry, never to entry 0 (black, the transparent colour) unless
// they are black.
uint8_t nearestEntry(const std::vector<uint32_t>& palette, uint32_t rgb) {
    // Precondition: the palette has at least two entries, since entry 1 is read before the loop.
    for (size_t i = 0; i < palette.size(); ++i)
        if (palette[i] == rgb) return uint8_t(i);
    if (rgb == 0) return 0;
    int best = 1, bestD = distance2(palette[1], rgb);
    for (int i = 2; i < int(palette.size()); ++i) {
        const int d = distance2(palette[size_t(i)], rgb);
        // Strict less-than keeps the lowest entry on a tie.
        if (d < bestD) best = i, bestD = d;
    }
    return uint8_t(best);
}

} // namespace

uint16_t ToRgb565(uint32_t rgb) {
    rgb &= 0xFFFFFF;
    if (rgb == 0) return 0;
    // Each channel is scaled with rounding: 255 gives 31, and 8 gives (248 + 127) / 255 = 1.
    const uint32_t r = (uint32_t(channel(rgb, 16)) * 31 + 127) / 255;
    const uint32_t g = (uint32_t(channel(rgb, 8)) * 63 + 127) / 255;
    const uint32_t b = (uint32_t(channel(rgb, 0)) * 31 + 127) / 255;
    const uint32_t v = r << 11 | g << 5 | b;
    // 0x010101 rounds to 0 in every channel, so it is stored as kDarkest565 instead of 0.
    return uint16_t(v == 0 ? kDarkest565 : v);
}

std::vector<uint32_t> BuildOrbPalette(const std::vector<OrbPicture>& pictures) {
    std::unordered_map<uint32_t, uint64_t> counts;
    for (const auto& p : pictures)
        for (uint32_t c : p.pixels)
            if ((c & 0xFFFFFF) != 0) ++counts[c & 0xFFFFFF];
    std::vector<ColourCount> colours;
    colours.reserve(counts.size());
    for (const auto& [rgb, n] : counts) colours.push_back({rgb, n});
    // The map's order is unspecified; sorting makes the palette the same on every run.
    std::sort(colours.begin(), colours.end(), [](const ColourCount& a, const ColourCount& b) { return a.rgb < b.rgb; });

    std::vector<uint32_t> palette{0};
    if (colours.size() <= 255) {
        for (const auto& c : colours) palette.push_back(c.rgb);
    } else {
        for (uint32_t c : medianCut(std::move(colours), 255)) palette.push_back(c);
    }
    // Spare entries repeat entry 1, which nearestEntry finds first, so they are never chosen and
    // never black; with no colours at all they are 0x010101.
    palette.resize(256, palette.size() > 1 ? palette[1] : 0x010101);
    return palette;
}

namespace {

size_t bytesPerPixel(OrbFormat format) { return format == OrbFormat::Palette8 ? 1 : 2; }

// The picture as a bottom-up bitmap whose rows are padded to 4 bytes.
std::vector<uint8_t> bitmapMemory(const OrbPicture& picture, OrbFormat format, const std::vector<uint32_t>& palette) {
    const int w = std::max(picture.width, 0), h = std::max(picture.height, 0);
    const size_t b = bytesPerPixel(format);
    // Rows are padded to 4 bytes: a width of 3 gives a stride of 4 at 8 bits and 8 at 16 bits.
    const size_t stride = (size_t(w) * b + 3) / 4 * 4;
    std::vector<uint8_t> memory(stride * size_t(h), 0);
    // Caches the palette search for each distinct colour within this picture.
    std::unordered_map<uint32_t, uint8_t> lookup;
    for (int y = 0; y < h; ++y) {
        // Picture row 0 goes to the last memory row, as the bitmap is bottom-up.
        uint8_t* row = memory.data() + size_t(h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            // Pixels missing from a short pixel vector are written as black.
            const uint32_t c = i < picture.pixels.size() ? picture.pixels[i] & 0xFFFFFF : 0;
            if (format == OrbFormat::Palette8) {
                auto found = lookup.find(c);
                if (found == lookup.end()) found = lookup.emplace(c, nearestEntry(palette, c)).first;
                row[x] = found->second;
            } else {
                const uint16_t v = ToRgb565(c);
                row[2 * x] = uint8_t(v), row[2 * x + 1] = uint8_t(v >> 8);
            }
        }
    }
    return memory;
}

} // namespace

std::vector<uint8_t> EncodeOrbPicture(const OrbPicture& picture, OrbFormat format,
                                      const std::vector<uint32_t>& palette) {
    const int w = std::max(picture.width, 0), h = std::max(picture.height, 0);
    const std::vector<uint8_t> memory = bitmapMemory(picture, format, palette);
    std::vector<uint8_t> record(8 + size_t(w) * size_t(h) * bytesPerPixel(format));
    // The header keeps width, height and offsets as signed 16-bit values, while the data uses the
    // width and height clamped at 0.
    putU16(record, 0, uint16_t(int16_t(picture.width)));
    putU16(record, 2, uint16_t(int16_t(picture.height)));
    putU16(record, 4, uint16_t(int16_t(picture.xOffset)));
    putU16(record, 6, uint16_t(int16_t(picture.yOffset)));
    if (record.size() > 8) std::memcpy(record.data() + 8, memory.data(), record.size() - 8); // an empty picture has no memory
    return record;
}

int OrbLostPixels(const OrbPicture& picture, OrbFormat format, const std::vector<uint32_t>& palette) {
    const int w = std::max(picture.width, 0), h = std::max(picture.height, 0);
    const size_t b = bytesPerPixel(format);
    const size_t stride = (size_t(w) * b + 3) / 4 * 4;
    const size_t stored = size_t(w) * size_t(h) * b;
    // Without row padding the cut drops only padding, so nothing is lost.
    if (stride == size_t(w) * b) return 0;
    const std::vector<uint8_t> memory = bitmapMemory(picture, format, palette);
    int lost = 0;
    // The cut falls in the last rows of the memory, the top rows of the picture.
    for (size_t row = stored / stride; row < size_t(h); ++row)
        for (size_t x = 0; x < size_t(w); ++x) {
            const size_t at = row * stride + x * b;
            // Rows below stored / stride end within the stored bytes. In the rest, a pixel counts
            // as lost when any of its bytes falls past the cut and its value is not zero. Example:
            // width 3, height 2, 8 bits gives stride 4, stored 6 and a start row of 1; pixel x = 2
            // there sits at byte 6, past the cut, so the picture's top-right pixel is the one at
            // risk.
            if (at + b <= stored) continue;
            lost += std::any_of(memory.begin() + long(at), memory.begin() + long(at + b), [](uint8_t v) { return v != 0; });
        }
    return lost;
}

std::string OrbIndexPath(const std::string& orbPath) {
    size_t end = 0;
    for (size_t i = 0; i < orbPath.size(); ++i)
        if (orbPath[i] == '/' || orbPath[i] == '\\' || orbPath[i] == ':') end = i + 1;
    // Everything up to the last '/', '\\' or ':' is kept as the folder, and the index name is
    // FileNameOnly of the path with .ORX appended.
    return orbPath.substr(0, end) + FileNameOnly(orbPath) + ".ORX";
}

FileResult WriteOrbLibrary(const std::string& orbPath, const std::vector<OrbPicture>& pictures,
                           OrbFormat format, std::vector<uint32_t> palette) {
    // A palette given by the caller is used as it is, so a library read back can be written again
    // with its own palette.
    if (format == OrbFormat::Palette8 && palette.empty()) palette = BuildOrbPalette(pictures);
    // Pads a short palette with black and drops entries past 256; a 16-bit library writes no
    // palette but keeps the same zeroed space.
    palette.resize(256, 0);

    std::vector<uint8_t> data(kDataStart, 0);
    const char tag[] = "mapedit image library";
    // The tag goes in without its terminating zero; the rest of the first 44 bytes stays zero.
    std::memcpy(data.data(), tag, sizeof tag - 1);
    putU32(data, 44, uint32_t(pictures.size()));
    // The colour count: 256 for 8-bit, 65536 for 16-bit.
    putU32(data, 48, format == OrbFormat::Palette8 ? 256u : 65536u);
    if (format == OrbFormat::Palette8)
        for (size_t i = 0; i < 256; ++i) putU32(data, kHeaderSize + i * 4, palette[i] & 0xFFFFFF);

    std::vector<uint8_t> index(48 + 4 * pictures.size(), 0);
    std::memcpy(index.data(), tag, sizeof tag - 1);
    putU32(index, 44, uint32_t(pictures.size()));
    for (size_t i = 0; i < pictures.size(); ++i) {
        // Each index entry is the offset of its record in the data file, taken before the record
        // is appended, so the first is 1080.
        putU32(index, 48 + 4 * i, uint32_t(data.size()));
        const auto record = EncodeOrbPicture(pictures[i], format, palette);
        data.insert(data.end(), record.begin(), record.end());
    }
    // Both are complete before either replaces its old file; the index goes
    // last, as readers take the data file's name and then look for its index.
    return ReplaceFiles({{orbPath, [&](int fd) { return WriteAll(fd, data.data(), data.size()); }},
                         {OrbIndexPath(orbPath), [&](int fd) { return WriteAll(fd, index.data(), index.size()); }}});
}

} // namespace mapedit
