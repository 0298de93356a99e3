// What the TMX reader keeps of a map: the content of our layers only (the
// first of each name), never the cells of a layer the import skips; a
// tileset file named many times read once; and a refusal naming the file
// before it holds more than a map of its size can use. The hostile maps are
// small files that once took gigabytes.

#include "render/tmx_import.h"
#include "render/tmx_reader.h"

#include <QTest>

#include <string>

using namespace mapedit;

namespace {

// A 999 x 999 map whose layers are written by `layers`.
std::string bigMap(const std::string& layers) {
    return "<?xml version=\"1.0\"?>\n<map version=\"1.8\" orientation=\"orthogonal\" width=\"999\" height=\"999\" "
           "tilewidth=\"48\" tileheight=\"32\" infinite=\"0\">\n" +
           layers + "</map>\n";
}

// `count` tile layers of the map's size without data (empty, as Tiled
// reads them), named by `name`.
template <class Name>
std::string emptyLayers(int count, Name name) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += "<layer id=\"" + std::to_string(i + 1) + "\" name=\"" + name(i) + "\" width=\"999\" height=\"999\"/>\n";
    return out;
}

const TmxFileLoader kNoFiles = [](const std::string& path, std::string&) {
    return FileResult::failure("No such file: " + path);
};

size_t keptCells(const TmxDocument& doc) {
    size_t cells = 0;
    for (const TmxLayer& layer : doc.layers) cells += layer.gids.size();
    return cells;
}

} // namespace

class TmxReaderTest : public QObject {
    Q_OBJECT

private slots:
    void layersOfOthersKeepNoCells();
    void aSecondLayerOfOurNamesKeepsNoCells();
    void aTilesetFileNamedOftenIsReadOnce();
    void tooMuchToHoldIsRefused_data();
    void tooMuchToHoldIsRefused();
};

// 2,000 empty 999 x 999 layers of other names, in groups too, in a file of
// some 150 KB: the reader keeps only our three layers' cells.
void TmxReaderTest::layersOfOthersKeepNoCells() {
    std::string layers = emptyLayers(3, [](int i) { return std::string(kTmxTileLayerNames[i]); });
    layers += emptyLayers(1990, [](int i) { return "other " + std::to_string(i); });
    layers += "<group name=\"g\">" + emptyLayers(7, [](int) { return std::string("background"); }) + "</group>\n";
    TmxDocument doc;
    const FileResult read = ReadTmxBytes(bigMap(layers), "hostile.tmx", kNoFiles, doc);
    QVERIFY2(read.ok, read.reason.c_str());
    QCOMPARE(doc.layers.size(), size_t(2001));
    QCOMPARE(keptCells(doc), size_t(3) * 999 * 999);
    for (const TmxLayer& layer : doc.layers) QCOMPARE(layer.kept, !layer.gids.empty());
    // The import still names every layer it skips.
    auto grid = std::make_unique<MapGrid>();
    int w = 0, h = 0;
    std::vector<std::string> warnings;
    const FileResult built = BuildMapFromTmx(doc, {"hostile.tmx", nullptr, false}, *grid, w, h, warnings);
    QVERIFY2(built.ok, built.reason.c_str());
    QCOMPARE(warnings.size(), size_t(1992)); // the 1,990 others, the group, its layers (one name)
    QVERIFY(warnings.back().find("layer \"g/background\" (layer) is none of ours") != std::string::npos);
}

// Layers named "background" again and again: only the first keeps its
// cells, and the import refuses the map as unclear.
void TmxReaderTest::aSecondLayerOfOurNamesKeepsNoCells() {
    TmxDocument doc;
    const FileResult read =
        ReadTmxBytes(bigMap(emptyLayers(2000, [](int) { return std::string("background"); })), "twice.tmx", kNoFiles, doc);
    QVERIFY2(read.ok, read.reason.c_str());
    QCOMPARE(keptCells(doc), size_t(999) * 999);
    auto grid = std::make_unique<MapGrid>();
    int w = 0, h = 0;
    std::vector<std::string> warnings;
    const FileResult built = BuildMapFromTmx(doc, {"twice.tmx", nullptr, false}, *grid, w, h, warnings);
    QCOMPARE(built.reason, std::string("twice.tmx: there are two layers named \"background\"; which one to import is unclear"));
}

void TmxReaderTest::aTilesetFileNamedOftenIsReadOnce() {
    std::string tsx = "<tileset name=\"t\" tilewidth=\"48\" tileheight=\"32\" tilecount=\"500\" columns=\"0\">";
    for (int id = 0; id < 500; ++id)
        tsx += "<tile id=\"" + std::to_string(id) + "\"><image source=\"t/" + std::to_string(id) + ".png\"/></tile>";
    tsx += "</tileset>";
    std::string layers;
    for (int i = 0; i < 1000; ++i)
        layers += "<tileset firstgid=\"" + std::to_string(1 + i * 500) + "\" source=\"t.tsx\"/>\n";
    int loads = 0;
    const TmxFileLoader load = [&](const std::string&, std::string& bytes) {
        ++loads;
        bytes = tsx;
        return FileResult::success();
    };
    TmxDocument doc;
    const FileResult read = ReadTmxBytes(bigMap(layers), "dir/many.tmx", load, doc);
    QVERIFY2(read.ok, read.reason.c_str());
    QCOMPARE(loads, 1);
    QCOMPARE(doc.tilesets.size(), size_t(1000));
    QCOMPARE(doc.tilesets.back().firstGid, 1 + 999 * 500);
    QCOMPARE(doc.tilesets.back().tiles->size(), size_t(500));
    QCOMPARE(doc.tilesets.back().tiles.get(), doc.tilesets.front().tiles.get());
    QCOMPARE(doc.tilesets.back().file, std::string("dir/t.tsx"));
}

// A small map with more objects, properties or tiles than a map of its size
// can use: refused, naming the file, before it is held.
void TmxReaderTest::tooMuchToHoldIsRefused_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("count");
    QTest::newRow("cell objects") << "<object x=\"0\" y=\"0\"/>" << 60000;
    QTest::newRow("properties") << "<property name=\"light\" value=\"1\"/>" << 60000;
    QTest::newRow("tiles") << "<tile id=\"%1\"><image source=\"x/%1.png\"/></tile>" << 60000;
}

void TmxReaderTest::tooMuchToHoldIsRefused() {
    QFETCH(QString, what);
    QFETCH(int, count);
    const auto mapWith = [&](int n) {
        std::string items;
        for (int i = 0; i < n; ++i) items += (what.contains("%1") ? what.arg(i) : what).toStdString();
        std::string body;
        if (what.startsWith("<object"))
            body = "<objectgroup name=\"cells\">" + items + "</objectgroup>";
        else if (what.startsWith("<property"))
            body = "<objectgroup name=\"cells\"><object x=\"0\" y=\"0\"><properties>" + items +
                   "</properties></object></objectgroup>";
        else
            body = "<tileset firstgid=\"1\" name=\"x\" columns=\"0\">" + items + "</tileset>";
        return "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"48\" tileheight=\"32\">" +
               body + "</map>";
    };
    TmxDocument doc;
    FileResult read = ReadTmxBytes(mapWith(count), "small.tmx", kNoFiles, doc);
    QVERIFY(!read.ok);
    QVERIFY2(read.reason.rfind("small.tmx: the map holds more than a map of 2 x 1 cells can use", 0) == 0,
             read.reason.c_str());
    // Far fewer, though more than such a map needs, are still read.
    read = ReadTmxBytes(mapWith(count / 20), "small.tmx", kNoFiles, doc);
    QVERIFY2(read.ok, read.reason.c_str());
}

QTEST_MAIN(TmxReaderTest)
#include "tst_tmx_reader.moc"
