// The cells of a TMX tile layer from its <data> text: every encoding and
// compression Tiled writes gives the same ids, and data that is damaged,
// cut short or holds another number of tiles than the layer has cells is
// refused with a reason, never read past its end.

#include "render/tmx_layer_data.h"

#include <QTest>

using namespace mapedit;

// Registers the vector type so it can serve as a QTest data column.
Q_DECLARE_METATYPE(std::vector<uint32_t>)

class TmxLayerDataTest : public QObject {
    Q_OBJECT

private slots:
    void decodes_data();
    void decodes();
};

void TmxLayerDataTest::decodes_data() {
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("compression");
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::vector<uint32_t>>("gids"); // expected when no failure
    QTest::addColumn<QString>("failure");            // a part of the reason, "" for success

    // 2147483652 in the CSV rows is 0x80000004 written in decimal.
    const std::vector<uint32_t> four{1, 2, 3, 0x80000004u}; // the last one flipped
    const std::vector<uint32_t> none;
    // A comma at a line end before a newline is accepted, while a comma ending the whole text is
    // refused (row "csv trailing comma").
    QTest::newRow("csv as Tiled breaks it") << "csv" << "" << "\n1,2,\n3,2147483652\n" << four << "";
    QTest::newRow("csv with spaces") << "csv" << "" << " 1 , 2,3 ,\t2147483652 " << four << "";
    // 4294967295 is the largest uint32_t; the next row, one more, is refused.
    QTest::newRow("csv largest id") << "csv" << "" << "4294967295,0,0,0" << std::vector<uint32_t>{0xFFFFFFFFu, 0, 0, 0}
                                    << "";
    QTest::newRow("csv beyond 32 bits") << "csv" << "" << "4294967296,0,0,0" << none << "beyond 4294967295";
    QTest::newRow("csv numbers without comma") << "csv" << "" << "1 2,3,4" << none << "without a comma";
    QTest::newRow("csv empty field") << "csv" << "" << "1,,3,4" << none << "empty field";
    QTest::newRow("csv trailing comma") << "csv" << "" << "1,2,3,4," << none << "ends with a comma";
    // Every row decodes into a layer of 4 cells (the 4 passed in decodes), so 3 tiles are too few
    // and 5 too many.
    QTest::newRow("csv too few") << "csv" << "" << "1,2,3" << none << "holds 3 tiles; the layer has 4 cells";
    QTest::newRow("csv too many") << "csv" << "" << "1,2,3,4,5" << none << "holds more than 4 tiles";
    QTest::newRow("csv letter") << "csv" << "" << "1,2,x,4" << none << "no digit, comma or space";
    // A character outside ASCII is refused the same way a letter is.
    QTest::newRow("csv beyond ASCII") << "csv" << "" << QString::fromUtf8("1,2,\xC2\xB3,4") << none
                                      << "no digit, comma or space";
    // Only base64 text takes a compression; CSV with one is refused before its numbers are read.
    QTest::newRow("csv compressed") << "csv" << "zlib" << "1,2,3,4" << none << "CSV data cannot be compressed";
    // Whitespace and newlines around the base64 text are skipped. Its 24 characters with two
    // padding signs give 16 bytes, four tiles of 4 bytes each.
    QTest::newRow("base64") << "base64" << "" << "\n   AQAAAAIAAAADAAAABAAAgA==\n  " << four << "";
    QTest::newRow("base64 damaged") << "base64" << "" << "AQAA*AIAAAADAAAABAAAgA==" << none << "base64 text is damaged";
    // 8 characters give 6 bytes, one and a half tile numbers.
    QTest::newRow("base64 half a tile") << "base64" << "" << "AQAAAAIA" << none << "ends inside a tile number";
    // 12 characters with one padding sign give 8 bytes, so 2 tiles.
    QTest::newRow("base64 too few") << "base64" << "" << "AQAAAAIAAAA=" << none << "holds 2 tiles";
    QTest::newRow("zlib") << "base64" << "zlib" << "eJxjZGBgYAJiZiBmYWBoAAAA4ACL" << four << "";
    QTest::newRow("gzip") << "base64" << "gzip" << "H4sIAAAAAAACA2NkYGBgAmJmIGZhYGgAAM9XvUIQAAAA" << four << "";
    QTest::newRow("zlib too many") << "base64" << "zlib" << "eJxjZGBgYAJiZiBmAWJWIGYDYgAA+AAW" << none
                                   << "holds more than 4 tiles";
    QTest::newRow("zlib cut short") << "base64" << "zlib" << "eJxjZGBgYAJiZiBmYWBo" << none << "damaged or cut short";
    QTest::newRow("zlib half a tile") << "base64" << "zlib" << "eJxjZGBgYAJiZiBmYWAAAABVAAs=" << none
                                      << "ends inside a tile number";
    // This is the same text as the "zlib" row. Declared as gzip, it is refused, so the stream must
    // match the compression named.
    QTest::newRow("gzip that is zlib") << "base64" << "gzip" << "eJxjZGBgYAJiZiBmYWBoAAAA4ACL" << none << "gzip data";
    QTest::newRow("unknown compression") << "base64" << "lzma" << "AAAA" << none << "compression \"lzma\" is unknown";
    QTest::newRow("unknown encoding") << "hex" << "" << "00" << none << "encoding \"hex\" is unknown";
    // Rows depend on the build. Without zstd, the same valid text used in the "zstd" row must be
    // refused as unsupported, not as damaged.
    if (TmxZstdAvailable()) {
        QTest::newRow("zstd") << "base64" << "zstd" << "KLUv/QRYgQAAAQAAAAIAAAADAAAABAAAgNkhgbk=" << four << "";
        QTest::newRow("zstd too many") << "base64" << "zstd" << "KLUv/QRYwQAAAQAAAAIAAAADAAAABAAAAAUAAAAGAAAA4+g1nw=="
                                       << none << "holds more than 4 tiles";
        QTest::newRow("zstd cut short") << "base64" << "zstd" << "KLUv/QRYgQAAAQAAAAIAAAAD" << none << "zstd data";
    } else {
        QTest::newRow("zstd unsupported") << "base64" << "zstd" << "KLUv/QRYgQAAAQAAAAIAAAADAAAABAAAgNkhgbk=" << none
                                          << "not supported by this build";
    }
}

// On failure, only the reason is checked, as containing the row's fragment; `out` is not compared.
void TmxLayerDataTest::decodes() {
    QFETCH(QString, encoding);
    QFETCH(QString, compression);
    QFETCH(QString, text);
    QFETCH(std::vector<uint32_t>, gids);
    QFETCH(QString, failure);
    std::vector<uint32_t> out;
    const FileResult r = DecodeTmxLayerData(encoding.toStdString(), compression.toStdString(), text, 4, out);
    if (failure.isEmpty()) {
        QVERIFY2(r.ok, r.reason.c_str());
        QCOMPARE(out, gids);
    } else {
        QVERIFY(!r.ok);
        QVERIFY2(QString::fromStdString(r.reason).contains(failure), r.reason.c_str());
    }
    // The same text as UTF-8 bytes, as the map reader hands it, decodes alike.
    const QByteArray utf8 = text.toUtf8();
    std::vector<uint32_t> fromBytes;
    const FileResult b = DecodeTmxLayerData(encoding.toStdString(), compression.toStdString(),
                                            std::string_view(utf8.constData(), size_t(utf8.size())), 4, fromBytes);
    QCOMPARE(b.ok, r.ok);
    QCOMPARE(b.reason, r.reason);
    if (r.ok) QCOMPARE(fromBytes, out);
}

QTEST_GUILESS_MAIN(TmxLayerDataTest)
#include "tst_tmx_layer_data.moc"
