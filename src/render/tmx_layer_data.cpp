/*
 * Decodes a tile layer's data into exactly `cells` global ids. Plain CSV is parsed straight from
 * UTF-8 bytes. Anything else becomes a QString and goes either to decodeCsv or to decodeBinary.
 * decodeBinary strips whitespace from the base64 text, then takes the bytes as they are or
 * decompresses them into a buffer of cells * 4 bytes. An over-long stream is caught by probing for
 * one byte more rather than by growing the buffer.
 */
#include "render/tmx_layer_data.h"

#include <QByteArray>
#include <QString>

#include <zlib.h>
#ifdef MAPEDIT_HAVE_ZSTD
#include <zstd.h>
#endif

#include <climits>
#include <cstring>

namespace mapedit {
namespace {

std::string count(size_t n) { return std::to_string(n); }

// With `more`, decoding stopped at `cells` while data remained, so found equals cells and the text
// says "more than".
FileResult wrongCount(size_t found, size_t cells, bool more = false) {
    return FileResult::failure("the data holds " + std::string(more ? "more than " : "") + count(found) +
                               " tiles; the layer has " + count(cells) + " cells");
}

// Of QString text or of UTF-8 bytes: either way, anything but ASCII digits,
// commas and spaces is refused.
char16_t codeOf(QChar c) { return c.unicode(); }
// Goes through unsigned char, so a byte above 0x7F becomes a code from 128 to 255, which the
// parser refuses as no digit, comma or space.
char16_t codeOf(char c) { return char16_t(static_cast<unsigned char>(c)); }

// value collects digits and inNumber says a number has begun. ended says whitespace followed the
// number, so a second number without a comma is refused. afterComma catches a trailing comma. E.g.
// "1, 2,\n3" gives 1, 2, 3, while "1 2" and "1,,2" fail.
template <typename Text>
FileResult decodeCsv(Text text, size_t cells, std::vector<uint32_t>& gids) {
    gids.clear();
    gids.reserve(cells);
    uint64_t value = 0;
    bool inNumber = false, ended = false, afterComma = false;
    auto finishNumber = [&]() -> bool {
        // Refusing a number past `cells` keeps gids within its reserved size.
        if (gids.size() == cells) return false;
        gids.push_back(uint32_t(value));
        value = 0;
        inNumber = ended = false;
        return true;
    };
    for (const auto unit : text) {
        const char16_t c = codeOf(unit);
        if (c >= u'0' && c <= u'9') {
            if (ended) return FileResult::failure("the CSV data has two numbers without a comma between them");
            value = value * 10 + (c - u'0');
            // Checked after each digit, so the 64-bit value never exceeds 4294967295 * 10 + 9
            // before it is caught.
            if (value > UINT32_MAX) return FileResult::failure("the CSV data holds a tile number beyond 4294967295");
            inNumber = true;
            afterComma = false;
        } else if (c == u',') {
            if (!inNumber) return FileResult::failure("the CSV data has an empty field");
            if (!finishNumber()) return wrongCount(cells, cells, true);
            afterComma = true;
        } else if (c == u' ' || c == u'\n' || c == u'\r' || c == u'\t') {
            // Tiled breaks the rows after their commas.
            ended = inNumber;
        } else {
            return FileResult::failure("the CSV data holds a character that is no digit, comma or space");
        }
    }
    if (afterComma) return FileResult::failure("the CSV data ends with a comma");
    // A last number without a comma is finished here; empty text gives zero ids and the count
    // error.
    if (inNumber && !finishNumber()) return wrongCount(cells, cells, true);
    if (gids.size() != cells) return wrongCount(gids.size(), cells);
    return FileResult::success();
}

// Base64 text as bytes; Tiled surrounds it with line breaks and indentation.
bool decodeBase64(QStringView text, QByteArray& bytes) {
    // Whitespace anywhere is dropped, and any non-ASCII character refuses the text before Qt
    // decodes it.
    QByteArray ascii;
    ascii.reserve(text.size());
    for (const QChar c : text) {
        if (c.isSpace()) continue;
        if (c.unicode() > 0x7F) return false;
        ascii.append(char(c.unicode()));
    }
    // AbortOnBase64DecodingErrors makes invalid base64 give a result that tests false instead of
    // partial bytes.
    auto decoded = QByteArray::fromBase64Encoding(ascii, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return false;
    bytes = std::move(*decoded);
    return true;
}

// zlib (windowBits 15) or gzip (15 + 16) into exactly out.size() bytes.
FileResult inflateInto(const QByteArray& in, int windowBits, const char* what, std::vector<unsigned char>& out,
                       size_t cells) {
    z_stream s{};
    if (inflateInit2(&s, windowBits) != Z_OK) return FileResult::failure(std::string("cannot start ") + what);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    s.avail_in = uInt(in.size());
    s.next_out = out.data();
    s.avail_out = uInt(out.size());
    int rc = inflate(&s, Z_FINISH);
    const size_t produced = out.size() - s.avail_out;
    // Z_STREAM_END with a full buffer needs no probe. Otherwise a one-byte probe tells whether the
    // stream holds further output.
    if ((rc == Z_OK || rc == Z_BUF_ERROR) && s.avail_out == 0) {
        // The output is full: the stream must end here, with no byte more.
        unsigned char probe = 0;
        s.next_out = &probe;
        s.avail_out = 1;
        rc = inflate(&s, Z_FINISH);
        // The probe received a byte, so the data holds more tiles than the layer has cells.
        if (s.avail_out == 0) {
            inflateEnd(&s);
            return wrongCount(cells, cells, true);
        }
    }
    inflateEnd(&s);
    // After the probe, rc is Z_STREAM_END only if the stream ended exactly at the buffer's end.
    if (rc != Z_STREAM_END) return FileResult::failure(std::string("the ") + what + " data is damaged or cut short");
    if (produced % 4 != 0) return FileResult::failure(std::string("the ") + what + " data ends inside a tile number");
    // E.g. a 4 x 4 layer needs 64 bytes; 60 bytes report 15 tiles.
    if (produced != out.size()) return wrongCount(produced / 4, cells);
    return FileResult::success();
}

#ifdef MAPEDIT_HAVE_ZSTD
// ZSTD_decompressStream may return before the buffers are exhausted, so it loops. A return of 0
// means a frame ended. The loop also stops once the input is used up with room left, leaving rc
// nonzero for the damaged-or-short failure.
FileResult zstdInto(const QByteArray& in, std::vector<unsigned char>& out, size_t cells) {
    ZSTD_DCtx* ctx = ZSTD_createDCtx();
    if (!ctx) return FileResult::failure("cannot start zstd");
    ZSTD_inBuffer input{in.constData(), size_t(in.size()), 0};
    ZSTD_outBuffer output{out.data(), out.size(), 0};
    size_t rc = 1;
    while (rc != 0 && output.pos < output.size) {
        rc = ZSTD_decompressStream(ctx, &output, &input);
        if (ZSTD_isError(rc)) break;
        if (rc != 0 && input.pos == input.size && output.pos < output.size) break;
    }
    bool more = false;
    // The output is full but the frame has not reported its end: one probe byte decides between
    // extra data and a clean end.
    if (!ZSTD_isError(rc) && rc != 0 && output.pos == output.size) {
        unsigned char probe = 0;
        ZSTD_outBuffer extra{&probe, 1, 0};
        const size_t r2 = ZSTD_decompressStream(ctx, &extra, &input);
        more = !ZSTD_isError(r2) && extra.pos > 0;
        // rc becomes the probe's error, or stays unchanged when a byte came out (reported as
        // "more"), or else takes the probe's result, which is 0 when the frame ended there.
        rc = ZSTD_isError(r2) ? r2 : (extra.pos > 0 ? rc : r2);
    }
    ZSTD_freeDCtx(ctx);
    if (more) return wrongCount(cells, cells, true);
    if (ZSTD_isError(rc) || rc != 0) return FileResult::failure("the zstd data is damaged or cut short");
    if (output.pos % 4 != 0) return FileResult::failure("the zstd data ends inside a tile number");
    if (output.pos != out.size()) return wrongCount(output.pos / 4, cells);
    return FileResult::success();
}
#endif

FileResult decompress(const std::string& compression, const QByteArray& in, std::vector<unsigned char>& out,
                      size_t cells) {
    if (compression == "zlib") return inflateInto(in, 15, "zlib", out, cells);
    if (compression == "gzip") return inflateInto(in, 15 + 16, "gzip", out, cells);
#ifdef MAPEDIT_HAVE_ZSTD
    if (compression == "zstd") return zstdInto(in, out, cells);
#endif
    if (compression == "zstd") return FileResult::failure("zstd compression is not supported by this build");
    return FileResult::failure("the compression \"" + compression + "\" is unknown");
}

FileResult decodeBinary(const std::string& compression, QStringView text, size_t cells, std::vector<uint32_t>& gids) {
    QByteArray bytes;
    if (!decodeBase64(text, bytes)) return FileResult::failure("the base64 text is damaged");
    std::vector<unsigned char> raw;
    // Uncompressed, the byte length alone decides; e.g. 10 cells need exactly 40 bytes.
    if (compression.empty()) {
        if (bytes.size() % 4 != 0) return FileResult::failure("the base64 data ends inside a tile number");
        if (size_t(bytes.size()) / 4 != cells) return wrongCount(size_t(bytes.size()) / 4, cells);
        raw.assign(bytes.begin(), bytes.end());
    } else {
        // Exactly cells * 4 bytes, the cap on what decompression may produce.
        raw.resize(cells * 4);
        if (FileResult r = decompress(compression, bytes, raw, cells); !r) return r;
    }
    gids.resize(cells);
    for (size_t i = 0; i < cells; ++i) {
        const unsigned char* p = raw.data() + i * 4;
        // Little-endian: bytes 05 01 00 00 give 261.
        gids[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    return FileResult::success();
}

} // namespace

bool TmxZstdAvailable() {
#ifdef MAPEDIT_HAVE_ZSTD
    return true;
#else
    return false;
#endif
}

FileResult DecodeTmxLayerData(const std::string& encoding, const std::string& compression, std::string_view utf8,
                              size_t cells, std::vector<uint32_t>& gids) {
    // CSV straight from the bytes (most layers, and the largest text).
    if (encoding == "csv" && compression.empty()) return decodeCsv(utf8, cells, gids);
    // Every other case needs the text as a QString: base64, unknown encodings, and CSV with a
    // compression, which the other overload refuses.
    const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    return DecodeTmxLayerData(encoding, compression, QStringView(text), cells, gids);
}

FileResult DecodeTmxLayerData(const std::string& encoding, const std::string& compression, QStringView text,
                              size_t cells, std::vector<uint32_t>& gids) {
    if (encoding == "csv") {
        if (!compression.empty())
            return FileResult::failure("CSV data cannot be compressed (compression \"" + compression + "\")");
        return decodeCsv(text, cells, gids);
    }
    if (encoding == "base64") return decodeBinary(compression, text, cells, gids);
    return FileResult::failure("the encoding \"" + encoding + "\" is unknown");
}

} // namespace mapedit
