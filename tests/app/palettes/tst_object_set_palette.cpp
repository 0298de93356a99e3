// The "ObjectSet" palette over small generated libraries and a "qor.set":
// the window, previews, row clicks into the tool state, keys, the file
// buttons and drawing only the visible rows.

#include "app_fixture.h"

#include "app/palettes/object_set_palette_window.h"
#include "app/palettes/set_grid.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

using namespace mapedit;
using namespace mapedit::testing;

namespace {

// Row 0: tile 3 at (0, 0) and object 5 at (1, 0); row 1: animated object 2
// at (0, 0) with tick 7; row 2: an empty set.
const char kQorSet[] = "NEW\r\n[0]\r\n0 0 3 -1 0 0 0 f 0 0 0 \r\n1 0 -1 5 0 0 0 f 0 0 0 \r\n"
                       "[1]\r\n0 0 -1 2 0 4 7 f 0 0 0 \r\n[2]\r\n[3]\r\n0 -1 -1 1 0 0 0 f 0 0 0 \r\n";

AppFixture* MakeEditor() {
    auto* f = new AppFixture([](const QString& dir) {
        WriteLibrary(dir + "/Tiles.orb", 10);
        WriteLibrary(dir + "/Objects.orb", 10);
        QFile file(dir + "/qor.set");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kQorSet);
    });
    f->show();
    return f;
}

QRgb PixelAt(SetGrid* grid, int row, QPoint offset) {
    const QImage shot = grid->viewport()->grab().toImage();
    return shot.pixel(grid->cellRect(row).topLeft() + offset) & 0xFFFFFF;
}

bool CaptionDrawn(SetGrid* grid, int row) {
    const QImage shot = grid->viewport()->grab().toImage();
    const QRect band(grid->cellRect(row).topLeft(), QSize(SetGrid::kColWidth, 14));
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            if ((shot.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) return true;
    return false;
}

// Answers the next modal file dialog with `path`.
void AnswerFileDialog(const QString& path) {
    QTimer::singleShot(0, [path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept(); // runs the file dialog's own accept
    });
}

} // namespace

class TestObjectSetPalette : public QObject {
    Q_OBJECT
private slots:
    void init() {
        f_.reset(MakeEditor());
        pal_ = qobject_cast<ObjectSetPaletteWindow*>(f_->app->windows().objectSetPalette);
        QVERIFY(pal_);
        pal_->show();
        QVERIFY(QTest::qWaitForWindowExposed(pal_));
        pal_->grid()->verticalScrollBar()->setValue(0);
    }
    void cleanup() { f_.reset(); }
    void windowShowsFromTheMenuWithItsButtons();
    void previewsDrawTilesObjectsAndTheAnimationCaption();
    void rowClickPicksTheSetForTheMap();
    void insertDeleteCopyAndPasteKeys();
    void enterAndDoubleClickRunTheEditor();
    void saveAndLoadButtonsUseTheFileDialogs();
    void onlyVisibleRowsAreDrawn();

private:
    SetGrid* grid() { return pal_->grid(); }
    ObjectSetPalette& sets() { return f_->session().objectSets(); }
    void click(int row) {
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid()->cellRect(row).center());
    }

    std::unique_ptr<AppFixture> f_;
    ObjectSetPaletteWindow* pal_ = nullptr;
};

void TestObjectSetPalette::windowShowsFromTheMenuWithItsButtons() {
    pal_->hide();
    QCOMPARE(pal_->windowTitle(), QString("ObjectSet"));
    QCOMPARE(pal_->windowType(), Qt::Tool); // kept above the main window, its parent
    QCOMPARE(pal_->parentWidget(), &f_->window());
    f_->window().findAction("Object Set")->trigger();
    QVERIFY(pal_->isVisible());
    QCOMPARE(pal_->width(), 142);
    QCOMPARE(pal_->saveButton()->text(), QString("Save"));
    QCOMPARE(pal_->saveButton()->geometry(), QRect(0, 0, 45, 25));
    QCOMPARE(pal_->loadButton()->text(), QString("Load"));
    QCOMPARE(pal_->loadButton()->geometry(), QRect(96, 0, 45, 25));
    // "qor.set" was read at the first showing: four sets and the empty row.
    QCOMPARE(sets().count(), 4);
    QCOMPARE(grid()->rowCount(), 5);
    QCOMPARE(grid()->cellRect(1), QRect(0, 101, 120, 100));
}

void TestObjectSetPalette::previewsDrawTilesObjectsAndTheAnimationCaption() {
    click(4); // keep the previews off the highlighted row
    // Tile 3 at the origin cell: 12 x 8 pixels from (48, 50).
    QCOMPARE(PixelAt(grid(), 0, {48 + 2, 50 + 2}), ColourOf(3));
    // Object 5 stands on the bottom-left corner of cell (1, 0).
    QCOMPARE(PixelAt(grid(), 0, {60 + 2, 50 + 6}), ColourOf(5));
    QCOMPARE(PixelAt(grid(), 0, {72 + 2, 50 + 2}), 0xFFFFFFu);
    // Cell (0, -1) lies 8 pixels higher.
    QCOMPARE(PixelAt(grid(), 3, {48 + 2, 42 + 2}), ColourOf(1));
    QVERIFY(!CaptionDrawn(grid(), 0));
    QVERIFY(CaptionDrawn(grid(), 1));
    QCOMPARE(AnimationCaptionTick(*sets().getSet(1)), 7);
    // An empty set draws nothing.
    QVERIFY(!CaptionDrawn(grid(), 2));
    QCOMPARE(PixelAt(grid(), 2, {50, 52}), 0xFFFFFFu);
}

void TestObjectSetPalette::rowClickPicksTheSetForTheMap() {
    EditorSession& s = f_->session();
    click(0);
    QCOMPARE(s.tools().drawTarget, DrawTarget::ObjectSet);
    QCOMPARE(sets().currentRow(), 0);
    QCOMPARE(s.tools().selRects[0].left, 1); // only the object cell is outlined
    QVERIFY(s.tools().selRects[1].empty());
    s.mouseDownAtCell(MouseButton::Left, {}, 5, 5);
    QCOMPARE(s.doc().grid.at(4, 4).backTile, uint16_t(4));
    QCOMPARE(s.doc().grid.at(6, 5).frontObject, uint16_t(6));
    // The arrow key moves the row like a click.
    QTest::keyClick(grid(), Qt::Key_Down);
    QCOMPARE(sets().currentRow(), 1);
    QCOMPARE(s.tools().selRects[0].left, 0);
}

void TestObjectSetPalette::insertDeleteCopyAndPasteKeys() {
    click(4);
    QTest::keyClick(grid(), Qt::Key_Insert);
    QCOMPARE(grid()->rowCount(), 6);
    QVERIFY(!sets().sets()[4].has_value());
    QTest::keyClick(grid(), Qt::Key_Delete); // a slot goes without Ctrl
    QCOMPARE(grid()->rowCount(), 5);

    click(1);
    QTest::keyClick(grid(), Qt::Key_Delete);
    QCOMPARE(sets().count(), 4);
    QTest::keyClick(grid(), Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(sets().clipCells(), *sets().getSet(1));
    click(0);
    QTest::keyClick(grid(), Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(grid()->rowCount(), 6);
    QCOMPARE(*sets().getSet(0), *sets().getSet(2));
    QTest::keyClick(grid(), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(sets().count(), 4);
    QCOMPARE(AnimationCaptionTick(*sets().getSet(0)), std::nullopt);

    // Removing the last entry while on the last row keeps the row on the grid.
    click(4);
    sets().deleteSet(3, true);
    pal_->refreshRows();
    QCOMPARE(grid()->currentRow(), 3);
}

void TestObjectSetPalette::enterAndDoubleClickRunTheEditor() {
    click(2);
    pal_->setEditorRunner({}); // the app wires the object editor; take it away
    QTest::keyClick(grid(), Qt::Key_Return); // no editor: nothing changes
    QCOMPARE(sets().count(), 4);

    std::vector<const ObjectSet*> opened;
    ObjSetCell made;
    made.tileImage = -1;
    made.objectNum = 9;
    pal_->setEditorRunner([&](const ObjectSet* set) {
        opened.push_back(set);
        return std::optional<ObjectSet>(ObjectSet{made});
    });
    QTest::keyClick(grid(), Qt::Key_Return);
    QCOMPARE(*sets().getSet(2), ObjectSet{made});
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                       grid()->cellRect(4).center());
    QCOMPARE(opened.size(), size_t(2));
    QCOMPARE(opened[1], nullptr); // the last row: a new set
    QCOMPARE(sets().count(), 5);
    QCOMPARE(grid()->rowCount(), 6);
}

void TestObjectSetPalette::saveAndLoadButtonsUseTheFileDialogs() {
    const QString saved = f_->dir.path() + "/copy";
    AnswerFileDialog(saved);
    pal_->saveButton()->click();
    QFile file(saved + ".set"); // the default extension
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray(kQorSet));

    QFile small(f_->dir.path() + "/one.set");
    QVERIFY(small.open(QIODevice::WriteOnly));
    small.write("NEW\n[0]\n0 0 -1 3\n");
    small.close();
    click(4);
    AnswerFileDialog(small.fileName());
    pal_->loadButton()->click();
    QCOMPARE(sets().count(), 1);
    QCOMPARE(grid()->rowCount(), 2);
    QCOMPARE(grid()->currentRow(), 1);
}

void TestObjectSetPalette::onlyVisibleRowsAreDrawn() {
    for (int i = 0; i < 1000; ++i) sets().insertSet(0, std::nullopt);
    pal_->refreshRows();
    int drawn = 0;
    grid()->setDrawCell([&](QPainter&, int, const QRect&) { ++drawn; });
    grid()->viewport()->repaint();
    const int visible = grid()->viewport()->height() / (SetGrid::kRowHeight + 1) + 2;
    QVERIFY(drawn > 0);
    QVERIFY(drawn <= visible);
}

QTEST_MAIN(TestObjectSetPalette)
#include "tst_object_set_palette.moc"
