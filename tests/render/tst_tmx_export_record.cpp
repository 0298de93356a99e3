// The export's clean-up of its tileset folder: only regular files it
// recorded go, never through a symbolic link (a tileset folder or a file
// replaced by a link since); and the one table of cell fields that the
// export writes and the import reads covers every bit of a cell once.

#include "render/tmx_cell_fields.h"
#include "render/tmx_export_record.h"

#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

using namespace mapedit;
namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

} // namespace

class TmxExportRecordTest : public QObject {
    Q_OBJECT

private slots:
    void removesOnlyRegularFilesNotThroughLinks();
    void cellFieldsCoverEveryBitOnce();
};

void TmxExportRecordTest::removesOnlyRegularFilesNotThroughLinks() {
    QTemporaryDir tmp;
    const fs::path root = tmp.path().toStdString();
    const fs::path folder = root / "map-tilesets";
    writeFile(folder / "Old.tsx");
    writeFile(folder / "Old/1.png");
    writeFile(folder / "Kept/3.png");
    // Someone else's: a folder elsewhere linked in as a tileset folder, and a
    // file linked in as a tileset.
    writeFile(root / "elsewhere/2.png");
    writeFile(root / "victim.tsx");
    fs::create_directory_symlink(root / "elsewhere", folder / "Linked");
    fs::create_symlink(root / "victim.tsx", folder / "Link.tsx");
    const std::set<std::string> recorded{"Old.tsx", "Old/1.png", "Kept/3.png", "Linked/2.png", "Link.tsx"};
    RemoveFormerExportFiles(folder.string(), recorded, {"Kept/3.png"});
    QVERIFY(!fs::exists(folder / "Old.tsx"));
    QVERIFY(!fs::exists(folder / "Old")); // emptied, so removed
    QVERIFY(fs::exists(folder / "Kept/3.png"));
    QVERIFY(fs::exists(root / "elsewhere/2.png"));
    QVERIFY(fs::is_symlink(folder / "Linked"));
    QVERIFY(fs::exists(root / "victim.tsx"));
    QVERIFY(fs::is_symlink(folder / "Link.tsx"));
}

void TmxExportRecordTest::cellFieldsCoverEveryBitOnce() {
    MapCell all{};
    std::set<std::string_view> names;
    for (const TmxCellField& field : TmxCellFields()) {
        QVERIFY(names.insert(field.name).second);
        QCOMPARE(FindTmxCellField(field.name), &field);
        const int top = field.flag ? 1 : field.max;
        // Alone in an empty cell: the field reads back, every other is 0.
        MapCell c{};
        field.set(c, top);
        QCOMPARE(field.get(c), top);
        for (const TmxCellField& other : TmxCellFields())
            if (&other != &field) QCOMPARE(other.get(c), 0);
        // In a full cell, 0 clears only this field's bits (flags are only set).
        MapCell full;
        std::memset(static_cast<void*>(&full), 0xFF, sizeof full);
        if (!field.flag) {
            field.set(full, 0);
            QCOMPARE(field.get(full), 0);
        }
        for (const TmxCellField& other : TmxCellFields())
            if (&other != &field) QCOMPARE(other.get(full), other.flag ? 1 : other.max);
        auto* a = reinterpret_cast<unsigned char*>(&all);
        const auto* b = reinterpret_cast<const unsigned char*>(&c);
        for (size_t i = 0; i < sizeof all; ++i) {
            QVERIFY2((a[i] & b[i]) == 0, field.name.data()); // no bit of two fields
            a[i] |= b[i];
        }
    }
    QVERIFY(!FindTmxCellField("noField"));
    MapCell full;
    std::memset(static_cast<void*>(&full), 0xFF, sizeof full);
    QVERIFY(std::memcmp(&all, &full, sizeof all) == 0); // every bit has a field
}

QTEST_MAIN(TmxExportRecordTest)
#include "tst_tmx_export_record.moc"
