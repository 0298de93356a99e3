// The "History" dock in the real window: mouse clicks on the map fill it
// below a first row for the state it began with, a click on an entry brings
// that state back, Ctrl+Z takes the jump back, and opening another map starts
// it again.

#include "app_fixture.h"

#include "app/docks/history_dock.h"
#include "app/map_view/map_view.h"
#include "core/map/map_file.h"

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include <cstring>
#include <vector>

using namespace mapedit;
using namespace mapedit::testing;

namespace {

std::vector<MapCell> gridOf(AppFixture& f) {
    const MapCell* cells = f.session().doc().grid.cells();
    return {cells, cells + kGridCells};
}

bool gridIs(AppFixture& f, const std::vector<MapCell>& state) {
    return std::memcmp(f.session().doc().grid.cells(), state.data(), kGridBytes) == 0;
}

// A left click on the map at a cell (zoom 0.4: 19.2 x 12.8 pixels a cell).
void ClickCell(AppFixture& f, int col, int row) {
    QWidget* viewport = f.window().mapView()->viewport();
    const QPoint pos(int(col * 19.2) + 3, int(row * 12.8) + 3);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, pos);
}

QStringList Row(QTreeWidget* list, int i) {
    QStringList texts;
    for (int c = 1; c < 3; ++c) texts << list->topLevelItem(i)->text(c);
    return texts;
}

void ClickEntry(QTreeWidget* list, int i) {
    QTreeWidgetItem* item = list->topLevelItem(i);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(item).center());
}

} // namespace

class TestHistoryDock : public QObject {
    Q_OBJECT
private slots:
    void shownFromTheEndOfTheShowMenu();
    void mapClicksListNewestAtTheBottom();
    void clickingAnEntryJumpsAndCtrlZReturns();
    void highlightFollowsTheCurrentRow();
    void openingAnotherMapStartsTheListAgain();
    void rowsFollowTheBudget();
    void budgetIsRememberedAndTheReachShown();
};

void TestHistoryDock::shownFromTheEndOfTheShowMenu() {
    AppFixture f;
    f.show();
    HistoryDock* dock = f.window().historyDock();
    QVERIFY(!dock->isVisible());
    QMenu* show = f.window().menuBar()->actions()[5]->menu();
    QAction* item = show->actions().back();
    QCOMPARE(item->text(), QString("History"));
    item->trigger();
    QVERIFY(dock->isVisible());
    QCOMPARE(dock->windowTitle(), QString("History"));
}

void TestHistoryDock::mapClicksListNewestAtTheBottom() {
    AppFixture f;
    f.show();
    f.window().historyDock()->show();
    QTreeWidget* list = f.window().historyDock()->list();
    QTest::mouseClick(f.window().modeButton(EditMode::Area), Qt::LeftButton);
    ClickCell(f, 5, 6);
    ClickCell(f, 9, 1);
    QTest::mouseClick(f.window().modeButton(EditMode::Attrib), Qt::LeftButton);
    ClickCell(f, 2, 2);
    QCOMPARE(list->topLevelItemCount(), 4);
    QCOMPARE(Row(list, 0), QStringList({"Start", ""}));
    QCOMPARE(list->topLevelItem(0)->text(0), QString()); // the start has no number
    QCOMPARE(Row(list, 1), QStringList({"Area", "(4, 4)"}));
    QCOMPARE(Row(list, 2), QStringList({"Area", "(8, 0)"}));
    QCOMPARE(Row(list, 3), QStringList({"Attrib", "(2, 2)"}));
    QCOMPARE(list->topLevelItem(3)->text(0), QString("3"));
    QVERIFY(!list->topLevelItem(3)->text(3).isEmpty()); // the time
}

void TestHistoryDock::clickingAnEntryJumpsAndCtrlZReturns() {
    AppFixture f;
    f.show();
    f.window().historyDock()->show();
    QTreeWidget* list = f.window().historyDock()->list();
    QTest::mouseClick(f.window().modeButton(EditMode::Area), Qt::LeftButton);
    ClickCell(f, 0, 0);
    const auto afterFirst = gridOf(f);
    ClickCell(f, 8, 0);
    ClickCell(f, 0, 8);
    const auto afterThird = gridOf(f);
    f.session().doc().modified = false;

    ClickEntry(list, 1);
    QVERIFY(gridIs(f, afterFirst));
    QVERIFY(f.session().doc().modified);
    QCOMPARE(list->topLevelItemCount(), 5);
    QCOMPARE(Row(list, 4), QStringList({"Back to #1", "(0, 0)"}));
    f.session().doc().modified = false;
    ClickEntry(list, 1); // already there: nothing happens
    QCOMPARE(list->topLevelItemCount(), 5);
    QVERIFY(!f.session().doc().modified);

    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(gridIs(f, afterThird));
    QCOMPARE(Row(list, 5).first(), QString("Undo"));
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(gridIs(f, afterThird)); // still one step of undo

    ClickEntry(list, 4); // the state the jump made is an entry like any other
    QVERIFY(gridIs(f, afterFirst));
    ClickEntry(list, 0); // and so is the state before the first edit
    QVERIFY(gridIs(f, std::vector<MapCell>(kGridCells)));
}

// The highlighted row is the state the map is in: after a jump, and after
// an edit made after it, and after a click on a row the map is already in.
void TestHistoryDock::highlightFollowsTheCurrentRow() {
    AppFixture f;
    f.show();
    f.window().historyDock()->show();
    QTreeWidget* list = f.window().historyDock()->list();
    auto highlighted = [list] {
        const QList<QTreeWidgetItem*> selected = list->selectedItems();
        return selected.size() == 1 && selected.front() == list->currentItem() ? list->indexOfTopLevelItem(selected.front())
                                                                              : -1;
    };
    QTest::mouseClick(f.window().modeButton(EditMode::Area), Qt::LeftButton);
    ClickCell(f, 0, 0);
    ClickCell(f, 8, 0);
    QCOMPARE(highlighted(), 2);
    ClickEntry(list, 1); // jump: a new row, the current one
    QCOMPARE(list->topLevelItemCount(), 4);
    QCOMPARE(highlighted(), 3);
    ClickCell(f, 0, 8); // an edit after the jump
    QCOMPARE(list->topLevelItemCount(), 5);
    QCOMPARE(highlighted(), 4);
    ClickEntry(list, 4); // already there: nothing happens, the row stays highlighted
    QCOMPARE(highlighted(), 4);
    ClickEntry(list, 2); // the state of the row before the jump
    QCOMPARE(highlighted(), 5);
}

void TestHistoryDock::openingAnotherMapStartsTheListAgain() {
    AppFixture f;
    f.show();
    const QString path = f.dir.filePath("other.map");
    QVERIFY(SaveMapFile(path.toStdString(), f.session().doc().grid, 30, 30));
    QTreeWidget* list = f.window().historyDock()->list();
    QTest::mouseClick(f.window().modeButton(EditMode::Area), Qt::LeftButton);
    ClickCell(f, 0, 0);
    QCOMPARE(list->topLevelItemCount(), 2);
    f.session().doc().modified = false;
    QVERIFY(f.window().openFile(path));
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(Row(list, 0).first(), QString("Open"));
    ClickCell(f, 0, 0);
    QCOMPARE(list->topLevelItemCount(), 2);
}

// Whatever the budget drops, the list is the first row and the kept entries.
void TestHistoryDock::rowsFollowTheBudget() {
    AppFixture f;
    f.show();
    HistoryDock* dock = f.window().historyDock();
    EditHistory& history = dock->history();
    QTreeWidget* list = dock->list();
    history.setBudget(600); // a few small entries
    QTest::mouseClick(f.window().modeButton(EditMode::Attrib), Qt::LeftButton);
    for (int i = 0; i < 8; ++i) {
        ClickCell(f, i % 5, i % 3);
        QStringList expected{QString::number(history.baseSerial())};
        for (const auto& entry : history.entries()) expected << QString::number(entry.serial);
        QStringList shown;
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            shown << list->topLevelItem(r)->data(0, Qt::UserRole).toString();
        QCOMPARE(shown, expected);
    }
    QVERIFY(history.baseSerial() > EditHistory::kStartSerial);
    QCOMPARE(list->topLevelItem(0)->text(1), QString("Attrib")); // the newest dropped entry
}

void TestHistoryDock::budgetIsRememberedAndTheReachShown() {
    QTemporaryDir folder;
    QSettings settings(folder.filePath("s.ini"), QSettings::IniFormat);
    {
        AppFixture f;
        f.show();
        HistoryDock* dock = f.window().historyDock();
        dock->setSettings(&settings);
        QCOMPARE(dock->budgetBox()->value(), 256); // the default
        QVERIFY(dock->reachLabel()->text().startsWith("Back to "));
        QVERIFY(dock->reachLabel()->text().endsWith(" MB"));
        dock->budgetBox()->setValue(3);
        QCOMPARE(dock->history().budget(), size_t(3) << 20);
    }
    AppFixture f;
    f.show();
    HistoryDock* dock = f.window().historyDock();
    dock->setSettings(&settings);
    QCOMPARE(dock->budgetBox()->value(), 3);
    QCOMPARE(dock->history().budget(), size_t(3) << 20);
}

QTEST_MAIN(TestHistoryDock)
#include "tst_history_dock.moc"
