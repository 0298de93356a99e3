// The "Objects" window over small generated libraries: its list and size, the
// pictures drawn at half and full size and spilling over their cells, clicks
// and keys into the tool state, and a library of 65535 columns.

#include "app_fixture.h"

#include "app/palettes/object_browser_window.h"
#include "app/palettes/object_grid.h"

#include <QWheelEvent>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QScrollBar>

using namespace mapedit;
using namespace mapedit::testing;

namespace {

constexpr QRgb kRed = 0xC01010, kGreen = 0x10C010, kBlue = 0x1010C0;

OrbPicture Solid(int w, int h, QRgb colour) {
    return OrbPicture{w, h, 0, 0, std::vector<uint32_t>(size_t(w * h), colour)};
}

void WritePictures(const QString& path, const std::vector<OrbPicture>& pictures) {
    QVERIFY(WriteOrbLibrary(path.toStdString(), pictures, OrbFormat::Palette8));
}

// One picture stored, `claimed` in the data file's header.
void WriteClaiming(const QString& path, int32_t claimed) {
    WritePictures(path, {Solid(8, 8, kBlue)});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(44));
    const char bytes[4] = {char(claimed), char(claimed >> 8), char(claimed >> 16),
                           char(claimed >> 24)};
    QCOMPARE(file.write(bytes, 4), qint64(4));
}

// Objects.orb: a 16 x 16 red picture and a 96 x 64 green one; Objects2.orb
// claims 70000 pictures; Objects3.orb holds 20.
AppFixture* MakeEditor() {
    auto* f = new AppFixture([](const QString& dir) {
        WritePictures(dir + "/Objects.orb", {Solid(16, 16, kRed), Solid(96, 64, kGreen)});
        WriteClaiming(dir + "/Objects2.orb", 70000);
        WriteLibrary(dir + "/Objects3.orb", 20);
    });
    f->show();
    return f;
}

QRgb PixelAt(ObjectGrid* grid, QPoint at) { return grid->grab().toImage().pixel(at) & 0xFFFFFF; }

void ClickColumn(ObjectGrid* grid, int col) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->cellRect(col).center());
}

} // namespace

class TestObjectBrowser : public QObject {
    Q_OBJECT
private slots:
    void init() { f_.reset(MakeEditor()); }
    void cleanup() { f_.reset(); }
    void windowListAndMenuItem();
    void picturesSpillFromTheirCellsTopLeft();
    void normalSizeScalesNowAndWidensAtTheNextShowing();
    void clicksAndKeysSelectAndSwitchToObjects();
    void listItemChoosesTheLibrary();
    void sixtyFiveThousandColumnsScrollAndPick();

private:
    ObjectBrowserWindow* browser() { return f_->app->windows().objectBrowser; }
    ObjectGrid* grid() { return browser()->grid(); }
    std::unique_ptr<AppFixture> f_;
};

void TestObjectBrowser::windowListAndMenuItem() {
    ObjectBrowserWindow* w = browser();
    QCOMPARE(w->windowTitle(), QString("Objects"));
    // A tool window of the main window: kept above it by the window manager.
    QCOMPARE(w->windowType(), Qt::Tool);
    QCOMPARE(w->parentWidget(), &f_->window());
    QCOMPARE(w->size(), QSize(620, 163));
    QVERIFY(!w->isVisible());
    QStringList items;
    for (int i = 0; i < w->libraryList()->count(); ++i) items << w->libraryList()->itemText(i);
    QCOMPARE(items, QStringList({"0~9999", "10000~19999", "20000~29999", "30000~39999",
                                 "40000~49999", "50000~59999", "60000~69999"}));
    QCOMPARE(w->libraryList()->currentIndex(), 0);
    QAction* item = f_->window().findAction("Object");
    QVERIFY(item && !item->isCheckable()); // the palette item, not the draw target
    item->trigger();
    QVERIFY(w->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(f_->session().objectBrowser().columnCount(), 2);
    QCOMPARE(grid()->rowHeight(), grid()->viewport()->height() - 4);
    QCOMPARE(grid()->cellRect(1), QRect(25, 0, 24, grid()->viewport()->height() - 4));
}

void TestObjectBrowser::picturesSpillFromTheirCellsTopLeft() {
    browser()->show();
    QVERIFY(QTest::qWaitForWindowExposed(browser()));
    // Half size: the 16 x 16 picture covers 8 x 8 of its cell.
    QCOMPARE(PixelAt(grid(), QPoint(7, 7)), kRed);
    QVERIFY(PixelAt(grid(), QPoint(9, 9)) != kRed);
    // The 96-pixel picture is drawn 48 wide from its 24-pixel column's left
    // edge, past the last cell.
    const QPoint left = grid()->cellRect(1).topLeft();
    QCOMPARE(PixelAt(grid(), left + QPoint(0, 0)), kGreen);
    QCOMPARE(PixelAt(grid(), left + QPoint(47, 31)), kGreen);
    QVERIFY(PixelAt(grid(), left + QPoint(49, 5)) != kGreen);
    QVERIFY(PixelAt(grid(), left + QPoint(5, 33)) != kGreen);
}

void TestObjectBrowser::normalSizeScalesNowAndWidensAtTheNextShowing() {
    browser()->show();
    QVERIFY(QTest::qWaitForWindowExposed(browser()));
    QAction* normal = f_->window().findAction("View Normal Size");
    normal->trigger();
    QVERIFY(normal->isChecked());
    QVERIFY(f_->session().objectBrowser().normalSize());
    // Full size at the next repaint, the column still 24 pixels wide.
    QCOMPARE(grid()->cellRect(1).left(), 25);
    QCOMPARE(PixelAt(grid(), QPoint(15, 15)), kRed);
    QCOMPARE(PixelAt(grid(), grid()->cellRect(1).topLeft() + QPoint(95, 40)), kGreen);
    browser()->hide();
    browser()->show();
    QCOMPARE(grid()->cellRect(1).left(), 49);
    normal->trigger();
    QVERIFY(!f_->session().objectBrowser().normalSize());
    QCOMPARE(grid()->cellRect(1).left(), 49);
    QVERIFY(PixelAt(grid(), QPoint(9, 9)) != kRed);
}

void TestObjectBrowser::clicksAndKeysSelectAndSwitchToObjects() {
    browser()->show();
    QVERIFY(QTest::qWaitForWindowExposed(browser()));
    f_->session().tileDetailClick(0, 0);
    ClickColumn(grid(), 1);
    const ObjectBrowser& b = f_->session().objectBrowser();
    QCOMPARE(b.currentColumn(), 1);
    QCOMPARE(b.selectedObjectNumber(), 1);
    QCOMPARE(f_->session().tools().drawTarget, DrawTarget::Object);
    // The Tools menu's check marks stay as they were.
    QVERIFY(!f_->window().drawTargetAction(DrawTarget::Object)->isChecked());
    f_->session().tileDetailClick(0, 0);
    QTest::keyClick(grid(), Qt::Key_Left);
    QCOMPARE(b.currentColumn(), 0);
    QCOMPARE(f_->session().tools().drawTarget, DrawTarget::Object);
    // Beside the cells no column is hit.
    f_->session().tileDetailClick(0, 0);
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 5));
    QCOMPARE(b.currentColumn(), 0);
    QCOMPARE(f_->session().tools().drawTarget, DrawTarget::BigTile);
    // The current cell is highlighted.
    QCOMPARE(PixelAt(grid(), grid()->cellRect(0).bottomRight()),
             grid()->palette().highlight().color().rgb() & 0xFFFFFF);
}

void TestObjectBrowser::listItemChoosesTheLibrary() {
    browser()->show();
    QVERIFY(QTest::qWaitForWindowExposed(browser()));
    browser()->libraryList()->setCurrentIndex(2); // "20000~29999": Objects3.orb
    const ObjectBrowser& b = f_->session().objectBrowser();
    QCOMPARE(b.libraryIndex(), 2);
    QCOMPARE(b.columnCount(), 20);
    QCOMPARE(PixelAt(grid(), grid()->cellRect(12).topLeft() + QPoint(3, 3)), ColourOf(12));
    ClickColumn(grid(), 12);
    QCOMPARE(b.selectedObjectNumber(), 2 * 65535 + 12);
    f_->session().mouseDownAtCell(MouseButton::Left, ShiftState{}, 6, 9);
    QCOMPARE(f_->session().doc().grid.getObjectNumber(6, 9), 2 * 65535 + 12);
    browser()->libraryList()->setCurrentIndex(3); // missing: one empty column
    QCOMPARE(b.columnCount(), 1);
    QCOMPARE(b.selectedObjectNumber(), -1);
}

void TestObjectBrowser::sixtyFiveThousandColumnsScrollAndPick() {
    browser()->show();
    QVERIFY(QTest::qWaitForWindowExposed(browser()));
    browser()->libraryList()->setCurrentIndex(1);
    const ObjectBrowser& b = f_->session().objectBrowser();
    QCOMPARE(b.columnCount(), 65535);
    QScrollBar* bar = browser()->scrollBar();
    const int visible = grid()->viewport()->width() / 25;
    QCOMPARE(bar->maximum(), 65535 - visible);
    bar->setValue(bar->maximum());
    QCOMPARE(grid()->columnAt(grid()->cellRect(65534).center().x()), 65534);
    ClickColumn(grid(), 65534);
    QCOMPARE(b.selectedObjectNumber(), 65535 + 65534);
    QTest::keyClick(grid(), Qt::Key_Right); // no column beyond the last
    QCOMPARE(b.currentColumn(), 65534);
    QTest::keyClick(grid(), Qt::Key_Home);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(b.currentColumn(), 0);
    QCOMPARE(PixelAt(grid(), QPoint(2, 2)), kBlue);
    QTest::keyClick(grid(), Qt::Key_End);
    QCOMPARE(bar->value(), bar->maximum());
    // A wheel notch, turned either way, moves the strip by three columns.
    for (const QPoint turn : {QPoint(0, 120), QPoint(120, 0)}) {
        const int before = bar->value();
        const QPointF at = grid()->cellRect(65534).center();
        QWheelEvent wheel(at, grid()->viewport()->mapToGlobal(at), QPoint(), turn, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid()->viewport(), &wheel);
        QCOMPARE(bar->value(), before - 3);
    }
}

QTEST_MAIN(TestObjectBrowser)
#include "tst_object_browser.moc"
