// The "Conflicts" dock in the real window: opening a merged map with a
// conflicts file beside it shows the dock with one row per region, the cells
// are outlined on the map, a click on a row brings the view there, each Take
// is one History row that Ctrl+Z takes back, and saving with none left
// removes the conflicts file. "Resolve Conflicts…" tells when there is none.

#include "app_fixture.h"

#include "app/docks/conflicts_dock.h"
#include "app/docks/history_dock.h"
#include "app/host/gui_host.h"
#include "app/map_view/conflict_outlines.h"
#include "app/map_view/map_view.h"
#include "core/map/map_file.h"
#include "core/merge/conflicts_file.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

using namespace mapedit;
using namespace mapedit::testing;

namespace {

// Every map in these tests is a square of this side, so the far region at (50, 40)–(51, 41) and
// the painted cell at column 45 both lie inside it. The cut test narrows theirs to 40 columns,
// which leaves column 45 outside theirs.
constexpr int kSide = 60;

// Base, ours and theirs all start from this same empty map with a zeroed header. Only the cells a
// test sets afterwards differ between them, so those are the only cells the merge sees changed.
FileCells blank() {
    FileCells c;
    c.width = c.height = kSide;
    c.cells.assign(size_t(kSide) * kSide, MapCell{});
    c.header.assign(52, '\0');
    return c;
}

// Conflicts at (1, 1) and at (50, 40)-(51, 41), a near warning at (20, 20).
QString writeMerged(const QString& folder) {
    FileCells base = blank(), ours = blank(), theirs = blank();
    // Both sides change the same cell's light from the base's 0 to different values, which makes a
    // conflict. The merged map keeps ours (1) until a Take, as the out-of-date test reads back.
    ours.at(1, 1).light = 1, theirs.at(1, 1).light = 2;
    // These two door cells are diagonal neighbours and both conflict, so the dock lists them as
    // one region spanning 50,40–51,41 rather than as two rows.
    ours.at(50, 40).door = 3, theirs.at(50, 40).door = 4;
    ours.at(51, 41).door = 5, theirs.at(51, 41).door = 6;
    // Ours and theirs each change a different, neighbouring cell. Neither cell conflicts, but
    // together they give the "near" row spanning 20,20–21,20.
    ours.at(20, 20).backTile = 3, theirs.at(21, 20).backTile = 4;
    const MergeOutcome out = MergeCells(base, ours, theirs);
    const std::string path = (folder + "/merged.map").toStdString();
    const std::string inputs[3] = {"b", "o", "t"};
    // Writes the merged map and, beside it at ConflictsPathFor(path), the conflicts file that
    // opening the map reads. The tests find that file as the map's path plus ".conflicts.json".
    WriteMergeResult(path, ConflictsPathFor(path), out, path, inputs);
    return QString::fromStdString(path);
}

// Joins a row's first three columns with spaces (position, layer, kind), e.g. "1,1 lights
// conflict".
QStringList rowTexts(QTreeWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0) + " " + list->topLevelItem(i)->text(1) + " " + list->topLevelItem(i)->text(2);
    return rows;
}

void clickRow(QTreeWidget* list, int i) {
    QTreeWidgetItem* item = list->topLevelItem(i);
    // A real click at the row's centre, so choosing a region goes through the dock's own selection
    // handling just as a user's click would.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
}

} // namespace

class TestConflictsDock : public QObject {
    Q_OBJECT
private slots:
    void openingAMergedMapShowsItsRegions();
    void takesAreHistoryRowsAndCtrlZTakesThemBack();
    void savingWithNoneLeftRemovesTheFile();
    void resolveConflictsTellsWhenThereAreNone();
    void anOutOfDateListIsShownAndCanBeDiscarded();
    void cutChangesAreKeptOrLetGo();
};

void TestConflictsDock::openingAMergedMapShowsItsRegions() {
    AppFixture f;
    f.show();
    ConflictsDock* dock = f.window().conflictsDock();
    QVERIFY(!dock->isVisible());
    QVERIFY(f.window().openFile(writeMerged(f.dir.path())));
    QVERIFY(dock->isVisible());
    // Conflict rows come before the near warning. A region of more than one cell shows its two
    // corners joined by an en dash.
    QCOMPARE(rowTexts(dock->list()), QStringList({"1,1 lights conflict", "50,40\u201351,41 doors conflict",
                                                  "20,20\u201321,20 background near"}));
    // The count covers conflict regions only: three rows are listed, but the near warning is not
    // counted.
    QCOMPARE(dock->summary()->text(), QString("2 region(s) with conflicts left"));
    QVERIFY(!dock->takeButton(MergeSide::Theirs, false)->isEnabled()); // no region chosen yet

    // The conflicting cell is framed in red over the map (zoom 0.4: a cell
    // is 19.2 x 12.8 pixels), the map itself is not.
    QApplication::processEvents();
    MapView* view = f.window().mapView();
    // The viewport grab includes the outlines drawn over the map, while pictureWithoutCursor is
    // the map picture alone. The same pixel differing between them shows the frame is an overlay.
    // At (24, 12) the pixel lies on the top edge of cell (1, 1), 5 pixels in from its left side.
    const QImage shown = view->viewport()->grab().toImage();
    QCOMPARE(shown.pixel(int(1 * 19.2) + 5, int(1 * 12.8)), ConflictOutlines::kConflictColour);
    QVERIFY(view->pictureWithoutCursor().pixel(int(1 * 19.2) + 5, int(1 * 12.8)) != ConflictOutlines::kConflictColour);

    // A click on the far region brings it into view.
    clickRow(dock->list(), 1);
    // Column 50 starts about 960 pixels in at this zoom, well past the window, so choosing the row
    // must scroll horizontally away from 0.
    QVERIFY(view->horizontalScrollBar()->value() > 0);
    QVERIFY(dock->takeButton(MergeSide::Theirs, false)->isEnabled());
}

void TestConflictsDock::takesAreHistoryRowsAndCtrlZTakesThemBack() {
    AppFixture f;
    f.show();
    QVERIFY(f.window().openFile(writeMerged(f.dir.path())));
    ConflictsDock* dock = f.window().conflictsDock();
    QTreeWidget* history = f.window().historyDock()->list();
    // The count is read before the Take, so the check below looks for exactly one new History row.
    const int rows = history->topLevelItemCount();
    clickRow(dock->list(), 1);
    QTest::mouseClick(dock->takeButton(MergeSide::Theirs, false), Qt::LeftButton);
    // One Take with no "all" flag sets both cells of the chosen region to theirs (4 and 6).
    QCOMPARE(f.session().doc().grid.at(50, 40).door, 4);
    QCOMPARE(f.session().doc().grid.at(51, 41).door, 6);
    QCOMPARE(history->topLevelItemCount(), rows + 1);
    QCOMPARE(history->topLevelItem(rows)->text(1), QString("Take theirs"));
    QCOMPARE(rowTexts(dock->list()).size(), 2);
    f.session().undo();
    // Undo puts the taken region back into the list.
    QCOMPARE(rowTexts(dock->list()).size(), 3);

    // The first row taken: the rows left are each shown once.
    clickRow(dock->list(), 0);
    QTest::mouseClick(dock->takeButton(MergeSide::Theirs, false), Qt::LeftButton);
    // After the first row goes, the remaining rows move up. Each must appear once, not twice.
    QCOMPARE(rowTexts(dock->list()), QStringList({"50,40–51,41 doors conflict", "20,20–21,20 background near"}));
    f.session().undo();
    clickRow(dock->list(), 1);
    QTest::mouseClick(dock->takeButton(MergeSide::Theirs, false), Qt::LeftButton);

    // The Take is undone again, so the door is ours (3) once more and all three rows are back.
    f.session().undo();
    QCOMPARE(f.session().doc().grid.at(50, 40).door, 3);
    QCOMPARE(rowTexts(dock->list()).size(), 3);

    // The true form acts on every conflict region left, and is one History row, "Take ours". Only
    // the near warning survives, since near rows are not taken.
    QTest::mouseClick(dock->takeButton(MergeSide::Ours, true), Qt::LeftButton);
    QCOMPARE(history->topLevelItem(history->topLevelItemCount() - 1)->text(1), QString("Take ours"));
    QCOMPARE(rowTexts(dock->list()), QStringList({"20,20\u201321,20 background near"}));
    // With no conflict left, even the all-regions Take is disabled.
    QVERIFY(!dock->takeButton(MergeSide::Base, true)->isEnabled());
}

void TestConflictsDock::savingWithNoneLeftRemovesTheFile() {
    AppFixture f;
    f.show();
    const QString map = writeMerged(f.dir.path());
    QVERIFY(f.window().openFile(map));
    ConflictsDock* dock = f.window().conflictsDock();
    QTest::mouseClick(dock->takeButton(MergeSide::Base, true), Qt::LeftButton);
    QCOMPARE(dock->summary()->text(), QString("No conflicts left; saving the map removes its conflicts file."));
    // Taking changes the map and marks it modified, but the conflicts file stays on disk until the
    // map is saved.
    QVERIFY(f.session().doc().modified);
    QVERIFY(QFile::exists(map + ".conflicts.json"));
    // Saving here bypasses the window, so the test tells the conflicts state about the save
    // itself. That call is what removes the now empty conflicts file.
    SaveMapFile(map.toStdString(), f.session().doc().grid, f.session().doc().width, f.session().doc().height);
    f.session().conflicts().saved(map.toStdString());
    QVERIFY(!QFile::exists(map + ".conflicts.json"));
    // Nothing stays listed of a file that is gone.
    QCOMPARE(dock->list()->topLevelItemCount(), 0);
    QCOMPARE(dock->summary()->text(), QString("No conflicts file is open."));
}

void TestConflictsDock::resolveConflictsTellsWhenThereAreNone() {
    AppFixture f;
    f.show();
    QAction* item = f.window().findAction("Resolve Conflicts…");
    QVERIFY(item);
    item->trigger();
    QVERIFY(!f.window().conflictsDock()->isVisible());
    QCOMPARE(f.app->host().shownMessages().back(), std::string("There is no conflicts file beside this map."));

    // A conflicts file that appeared after the map was opened is read now.
    const QString map = writeMerged(f.dir.path());
    // The conflicts file is renamed away before opening, so the map opens with no list. After it
    // is renamed back, the menu item reads it on demand.
    QFile::rename(map + ".conflicts.json", map + ".later");
    QVERIFY(f.window().openFile(map));
    QVERIFY(!f.window().conflictsDock()->isVisible());
    QFile::rename(map + ".later", map + ".conflicts.json");
    item->trigger();
    QVERIFY(f.window().conflictsDock()->isVisible());
    QCOMPARE(f.window().conflictsDock()->list()->topLevelItemCount(), 3);
}

void TestConflictsDock::anOutOfDateListIsShownAndCanBeDiscarded() {
    AppFixture f;
    f.show();
    const QString map = writeMerged(f.dir.path());
    QFile file(map);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Changing one byte of the written map means it no longer matches the map the conflicts file
    // was written against.
    file.seek(file.size() - 1);
    file.write("\x01"); // as after a checkout of another version
    file.close();
    QVERIFY(f.window().openFile(map));
    ConflictsDock* dock = f.window().conflictsDock();
    QVERIFY(dock->isVisible());
    QVERIFY(dock->summary()->text().contains("out of date"));
    // A stale list shows no rows, so nothing can be taken from it; only Discard is offered.
    QCOMPARE(dock->list()->topLevelItemCount(), 0);
    QVERIFY(!dock->takeButton(MergeSide::Theirs, true)->isEnabled());
    QVERIFY(dock->discardButton()->isVisible());
    QCOMPARE(int(f.session().doc().grid.at(1, 1).light), 1); // ours, as merged
    QTest::mouseClick(dock->discardButton(), Qt::LeftButton);
    QVERIFY(!QFile::exists(map + ".conflicts.json"));
    QVERIFY(!dock->discardButton()->isVisible());
    QCOMPARE(dock->summary()->text(), QString("No conflicts file is open."));
}

void TestConflictsDock::cutChangesAreKeptOrLetGo() {
    AppFixture f;
    f.show();
    FileCells base = blank(), ours = blank(), theirs = blank();
    // Theirs drops columns 40 to 59 while ours painted at column 45, which gives a single "cut off
    // (ours)" row.
    theirs.resize(40, kSide); // theirs made the map narrower
    ours.at(45, 3).light = 5; // where ours painted
    const MergeOutcome out = MergeCells(base, ours, theirs);
    const std::string path = (f.dir.path() + "/cut.map").toStdString();
    const std::string inputs[3] = {"b", "o", "t"};
    QVERIFY(WriteMergeResult(path, ConflictsPathFor(path), out, path, inputs).ok);
    QVERIFY(f.window().openFile(QString::fromStdString(path)));
    ConflictsDock* dock = f.window().conflictsDock();
    QCOMPARE(rowTexts(dock->list()), QStringList({"45,3 lights cut off (ours)"}));
    // cutButton(true) keeps the cut change and cutButton(false) lets it go. Both wait for a row to
    // be chosen, and a cut row offers no Take.
    QVERIFY(!dock->cutButton(true)->isEnabled());
    clickRow(dock->list(), 0);
    QVERIFY(dock->cutButton(true)->isEnabled());
    QVERIFY(!dock->takeButton(MergeSide::Theirs, false)->isEnabled());
    // Keeping restores the full 60-column width together with ours' light of 5.
    QTest::mouseClick(dock->cutButton(true), Qt::LeftButton);
    QCOMPARE(f.session().doc().width, kSide);
    QCOMPARE(f.session().doc().grid.at(45, 3).light, 5);
    QCOMPARE(dock->list()->topLevelItemCount(), 0);
    f.session().undo();
    QCOMPARE(f.session().doc().width, 40);
    clickRow(dock->list(), 0);
    // Letting go leaves the narrowed width of 40. The light at column 45 then reads 0, and no open
    // conflict remains.
    QTest::mouseClick(dock->cutButton(false), Qt::LeftButton);
    QCOMPARE(f.session().doc().width, 40);
    QCOMPARE(f.session().doc().grid.at(45, 3).light, 0);
    QCOMPARE(f.session().conflicts().set().openCount(), size_t(0));
}

QTEST_MAIN(TestConflictsDock)
#include "tst_conflicts_dock.moc"
