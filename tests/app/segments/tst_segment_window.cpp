// The segment project window: its controls, the name grid and its top-left
// cell, the project dialogs, and editing moved by the main window's buttons.

#include "app_fixture.h"

#include "app/map_view/map_view.h"
#include "app/segments/segment_window.h"
#include "core/segments/segment_files.h"
#include "app/world/world_view.h"
#include "app/world/world_window.h"
#include "core/segments/segment_holder.h"
#include "core/session/segment_editing.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QMenuBar>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTimer>
#include <QDockWidget>
#include <QToolBar>
#include <QToolButton>

using namespace mapedit;
using namespace mapedit::testing;

namespace {

SegmentWindow& Segments(AppFixture& f) { return *f.app->windows().segmentWindow; }

// Reads the name the grid model shows for a segment; the arguments come column first while the
// model index takes row first, so Name(f, 5, 4) reads model row 4, column 5.
QString Name(AppFixture& f, int col, int row) {
    QAbstractItemModel* model = Segments(f).grid()->model();
    return model->data(model->index(row, col)).toString();
}

// Replaces the whole text of a field by selecting it and then typing key by key, so the field gets
// key events as it would from a user rather than a setText.
void Type(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Answers the next modal dialog from inside its own event loop.
template <typename Answer>
void AnswerModal(Answer answer) {
    // The zero timer fires only once the dialog's own exec loop is running, so the modal widget
    // exists by then; call this before the click that opens the dialog, since that click does not
    // return until the dialog closes.
    QTimer::singleShot(0, [answer] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        answer(modal);
    });
}

// Clicks the first tool button of the main window whose text matches exactly; the test fails when
// no button has that text.
void ClickTool(AppFixture& f, const QString& text) {
    for (QToolButton* b : f.window().findChildren<QToolButton*>())
        if (b->text() == text) {
            b->click();
            return;
        }
    QFAIL(qPrintable("no tool button " + text));
}

// A new project of cols x rows, saved as p.mp in the fixture's folder through
// the save dialog, whose default extension completes the typed name.
void NewSavedProject(AppFixture& f, const QString& cols, const QString& rows) {
    SegmentWindow& w = Segments(f);
    Type(w.colEdit(), cols);
    Type(w.rowEdit(), rows);
    // The grid is sized from the column and row fields when this button is clicked, so both must
    // be typed first.
    w.button("新建")->click();
    const QString typed = f.dir.path() + "/p";
    // Armed before the click below, which blocks inside the file dialog; invoking accept goes
    // through the dialog's own accept handling, as its button would.
    AnswerModal([typed](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        dialog->selectFile(typed);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    w.button("保存")->click();
}

// The INI settings the application keeps window places in; they are cleared at the start and end
// of the test program and after the placement test, so one run's remembered position cannot move
// the window in another.
QSettings Settings() { return QSettings(QSettings::IniFormat, QSettings::UserScope, "mapedit", "mapedit"); }

} // namespace

class TestSegmentWindow : public QObject {
    Q_OBJECT
private slots:
    // Remembered window places go to the test folder, and start out empty.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        Settings().clear();
    }
    void cleanupTestCase() { Settings().clear(); }
    void controlsAndGridGeometry();
    void segmentMapShowsTheWindowWithoutModality();
    void placedBelowTheMenusAndWhereTheUserMovedIt();
    void newNamesTheGridAndScrollingChoosesTheTopLeftSegment();
    void saveThenEditLoadsTheWindowAndHidesIt();
    void toolButtonsMoveOnlyWhileEditing();
    void cancelEndsEditing();
    void savingOverAnotherEditorsSegmentsAsksFirst();
    void heldSegmentsAreTintedAndNamed();
};

void TestSegmentWindow::controlsAndGridGeometry() {
    AppFixture f;
    SegmentWindow& w = Segments(f);
    QCOMPARE(w.windowTitle(), QString("Segments"));
    QCOMPARE(w.windowType(), Qt::Tool); // kept above the main window, its parent
    QCOMPARE(w.parentWidget(), &f.window());
    QVERIFY(w.isHidden());
    QStringList labels;
    for (QLabel* l : w.findChildren<QLabel*>()) labels << l->text();
    for (const char* text : {"识别号", "列数目", "行数目"})
        QVERIFY2(labels.contains(QString::fromUtf8(text)), text);
    for (const char* text : {"新建", "打开", "保存", "进行编辑", "保存编辑方案", "取消数据编辑"})
        QVERIFY2(w.button(QString::fromUtf8(text)), text);
    // A fresh window starts with identifier A and a 3 x 3 grid whose cells have no names until a
    // project is created.
    QCOMPARE(w.identEdit()->text(), QString("A"));
    QCOMPARE(w.colEdit()->text(), QString("3"));
    QCOMPARE(w.rowEdit()->text(), QString("3"));
    QCOMPARE(w.grid()->model()->columnCount(), 3);
    QCOMPARE(w.grid()->model()->rowCount(), 3);
    QCOMPARE(Name(f, 0, 0), QString());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Sizes are checked only after the window is exposed: each cell is 120 x 40 pixels, so three
    // columns by three rows fill a 360 x 120 viewport exactly.
    QCOMPARE(w.grid()->columnWidth(0), 120);
    QCOMPARE(w.grid()->rowHeight(0), 40);
    QCOMPARE(w.grid()->viewport()->size(), QSize(360, 120));
}

void TestSegmentWindow::segmentMapShowsTheWindowWithoutModality() {
    AppFixture f;
    f.show();
    QAction* item = f.window().findAction("Segment Map");
    QVERIFY(item);
    item->trigger();
    QVERIFY(Segments(f).isVisible());
    // Not modal, so the main window keeps taking input while the segment window is open.
    QVERIFY(!Segments(f).isModal());
}

void TestSegmentWindow::placedBelowTheMenusAndWhereTheUserMovedIt() {
    QPoint moved;
    {
        // This first fixture lives only inside the block, so the second fixture below is created
        // after this one is gone.
        AppFixture f;
        f.show(700, 600); // on the offscreen platform's 800 x 800 screen
        f.window().move(30, 40);
        // The docks' visibility is remembered between runs; this check is
        // about the map view's own width.
        for (QDockWidget* dock : f.window().findChildren<QDockWidget*>()) dock->hide();
        // Lets hiding the docks settle the layout before the window's place is taken from the map
        // view.
        QApplication::processEvents();
        f.window().findAction("Segment Map")->trigger();
        SegmentWindow& w = Segments(f);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // At the top right of the map view: the menus and tool bar stay free.
        QWidget* view = f.window().mapView()->viewport();
        // The map view's viewport in screen coordinates; the segment window's frame must lie
        // inside it, within 20 pixels of its right and top edges.
        const QRect client(view->mapToGlobal(QPoint(0, 0)), view->size());
        const QRect placed = w.frameGeometry();
        QVERIFY(client.contains(placed));
        QVERIFY(client.right() - placed.right() < 20);
        QVERIFY(placed.top() - client.top() < 20);
        // Neither the menu bar nor the first tool bar may overlap the placed frame, compared in
        // screen coordinates.
        for (QWidget* bar : {static_cast<QWidget*>(f.window().menuBar()),
                             static_cast<QWidget*>(f.window().findChild<QToolBar*>())}) {
            const QRect barRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
            QVERIFY(!barRect.intersects(placed));
        }
        moved = QPoint(100, 150);
        w.move(moved);
        // Lets the move be handled before the fixture goes away, so the new position is
        // remembered.
        QApplication::processEvents();
    }
    // The next run opens it where the user left it.
    AppFixture f;
    f.show();
    Segments(f).show();
    QVERIFY(QTest::qWaitForWindowExposed(&Segments(f)));
    QCOMPARE(Segments(f).pos(), moved);
    // Cleared here so the remembered place cannot move the window in the tests that follow.
    Settings().clear();
}

void TestSegmentWindow::newNamesTheGridAndScrollingChoosesTheTopLeftSegment() {
    AppFixture f;
    SegmentWindow& w = Segments(f);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The spaces around the identifier are dropped: the names below start with a plain B.
    Type(w.identEdit(), " B ");
    Type(w.colEdit(), "6");
    Type(w.rowEdit(), "5");
    w.button("新建")->click();
    QCOMPARE(w.grid()->model()->columnCount(), 6);
    QCOMPARE(w.grid()->model()->rowCount(), 5);
    // A name is the identifier, then 100 plus the row, then 100 plus the column: column 5, row 4
    // gives B, 104, 105.
    QCOMPARE(Name(f, 0, 0), QString("B100100"));
    QCOMPARE(Name(f, 5, 4), QString("B104105"));
    // The grid scrolls one segment per step and stops with three visible.
    w.grid()->horizontalScrollBar()->setValue(2);
    // With six columns, five rows and three shown each way, the largest left column is 3 and the
    // largest top row 2; the vertical value 9 ends up at row 2 while the horizontal 2 is kept.
    w.grid()->verticalScrollBar()->setValue(9);
    QCOMPARE(f.session().segments().leftCol(), 2);
    QCOMPARE(f.session().segments().topRow(), 2);
    // The cell at the viewport's corner is model row 2, column 2, the same segment as the
    // session's top-left one.
    QCOMPARE(w.grid()->indexAt(QPoint(1, 1)), w.grid()->model()->index(2, 2));
    // A smaller project pulls the top-left cell back into it.
    Type(w.colEdit(), "2");
    w.button("新建")->click();
    // Two columns cannot keep a left column of 2, so both the session's left column and the scroll
    // bar go back to 0.
    QCOMPARE(f.session().segments().leftCol(), 0);
    QCOMPARE(w.grid()->horizontalScrollBar()->value(), 0);
}

void TestSegmentWindow::saveThenEditLoadsTheWindowAndHidesIt() {
    AppFixture f;
    f.show();
    SegmentWindow& w = Segments(f);
    w.show();
    NewSavedProject(f, "3", "3");
    const QString project = f.dir.path() + "/p.mp";
    // The saved 3 x 3 project file has the size this test expects, and the project folder is the
    // file's folder with a trailing slash.
    QCOMPARE(QFileInfo(project).size(), qint64(24));
    QCOMPARE(f.session().segments().projectDir, f.dir.path().toStdString() + "/");

    MapGrid source;
    source.at(1, 2).light = 4;
    // Writes segment A101101, row 1 and column 1, from the grid's origin, so its cell (1, 2) holds
    // light 4.
    QVERIFY(SaveSegment(source, 0, 0, (f.dir.path() + "/A101101.sem").toStdString()));
    // Editing hides the window and loads the 3 x 3 window of segments into one map 120 cells wide,
    // 40 cells per segment, so row 1, column 1 starts at (40, 40) and its cell (1, 2) lands at
    // (41, 42).
    w.button("进行编辑")->click();
    QVERIFY(w.isHidden());
    QVERIFY(f.session().doc().segmentEditing);
    QCOMPARE(f.session().doc().width, 120);
    QCOMPARE(int(f.session().doc().grid.at(41, 42).light), 4);
    f.session().timer1Timer(); // what Timer1 runs every second
    // The map name panel then shows the top-left segment's name.
    QCOMPARE(f.window().statusLabel(StatusPanel::MapName)->text(), QString("A100100"));

    // Opening the project again restores the fields the file holds.
    w.show();
    // The identifier is changed first so the check below proves that opening reads it back from
    // the file.
    Type(w.identEdit(), "Z");
    AnswerModal([project](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        dialog->selectFile(project);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    w.button("打开")->click();
    QCOMPARE(w.identEdit()->text(), QString("A"));
    // The reopened grid is named from the file too: column 2, row 2 gives A102102.
    QCOMPARE(Name(f, 2, 2), QString("A102102"));
}

void TestSegmentWindow::toolButtonsMoveOnlyWhileEditing() {
    AppFixture f;
    f.show();
    SegmentWindow& w = Segments(f);
    w.show();
    NewSavedProject(f, "5", "3");
    // Before editing starts a move button does nothing: the left column stays 0 and the window
    // stays open.
    ClickTool(f, "Rt");
    QCOMPARE(f.session().segments().leftCol(), 0);
    QVERIFY(!f.session().doc().segmentEditing);
    QVERIFY(w.isVisible());

    w.button("进行编辑")->click();
    // A modified map makes the next move ask whether to save; the answer No is armed first because
    // the click blocks in the box.
    f.session().doc().modified = true;
    AnswerModal([](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        QCOMPARE(box->text(), QString("작업중인 맵을 저장하시겠습니까?"));
        box->button(QMessageBox::No)->click();
    });
    ClickTool(f, "Rt");
    QCOMPARE(f.session().segments().leftCol(), 1);
    // After the move answered with No, the newly loaded window of segments is unmodified.
    QVERIFY(!f.session().doc().modified);
    ClickTool(f, "Rt");
    // Five columns shown three at a time allow left columns 0 to 2, so the third move right stays
    // at 2; with three rows, moving down stays at row 0.
    ClickTool(f, "Rt");
    QCOMPARE(f.session().segments().leftCol(), 2);
    ClickTool(f, "Dn");
    QCOMPARE(f.session().segments().topRow(), 0);
    ClickTool(f, "Lt");
    QCOMPARE(f.session().segments().leftCol(), 1);
    // Left column 1 puts the session's x origin at 1 times 40 cells.
    QCOMPARE(f.session().segmentOriginX, 40);
    // The grid shows the window's top-left segment when it is shown again.
    f.window().findAction("Segment Map")->trigger();
    // Showing the window again from the menu scrolls the grid to the session's left column.
    QCOMPARE(w.grid()->horizontalScrollBar()->value(), 1);
    QCOMPARE(f.session().segments().leftCol(), 1);
}

void TestSegmentWindow::cancelEndsEditing() {
    AppFixture f;
    f.show();
    SegmentWindow& w = Segments(f);
    w.show();
    NewSavedProject(f, "3", "3");
    // Starting to edit hides the window, and the cancel button is inside it, so it is shown again
    // first.
    w.button("进行编辑")->click();
    w.show();
    w.button("取消数据编辑")->click();
    QVERIFY(w.isHidden());
    QVERIFY(!f.session().doc().segmentEditing);
    // Cancelling leaves the map at the 120-cell width that editing gave it.
    QCOMPARE(f.session().doc().width, 120);
}

// Another editor saved a segment file while this window was open: saving
// names it in a warning whose default keeps the file.
void TestSegmentWindow::savingOverAnotherEditorsSegmentsAsksFirst() {
    AppFixture f;
    f.show();
    SegmentWindow& w = Segments(f);
    w.show();
    NewSavedProject(f, "3", "3");
    w.button("进行编辑")->click();
    QVERIFY(f.session().doc().segmentEditing);
    MapGrid other;
    other.at(3, 3).light = 8;
    // A101100 is row 1, column 0, one of the nine segments this editor loaded; writing it now with
    // cell (3, 3) at 8 makes the file differ from what was loaded.
    const std::string changed = (f.dir.path() + "/A101100.sem").toStdString();
    QVERIFY(SaveSegment(other, 0, 0, changed));
    // This change falls in segment A100100, so this editor's copy of A101100 still has cell (3, 3)
    // at 0.
    f.session().doc().grid.at(1, 1).light = 2;
    f.session().doc().modified = true;

    // Cancel must come before Save: Cancel leaves the other file with 8 and the map still
    // modified, then Save writes this editor's copy over it, back to 0, and clears the modified
    // flag.
    for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::Save}) {
        AnswerModal([answer](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            QCOMPARE(box->text(), QString::fromStdString(std::string(kSegmentsChangedText) + "A101100" +
                                                         kSaveOverThemText));
            QCOMPARE(box->icon(), QMessageBox::Warning);
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::Cancel));
            box->button(answer)->click();
        });
        // The save button is in the segment window, so the window is shown before each click.
        w.show();
        w.button("保存编辑方案")->click();
        MapGrid back;
        QVERIFY(LoadSegment(back, 0, 0, changed));
        QCOMPARE(int(back.at(3, 3).light), answer == QMessageBox::Cancel ? 8 : 0);
        QCOMPARE(f.session().doc().modified, answer == QMessageBox::Cancel);
    }
}

// Another editor (of this process, so it is certainly running) holds one
// segment: the grid tints it and this editor's own window in two colours,
// with who holds them and since when, and a move onto it is refused.
void TestSegmentWindow::heldSegmentsAreTintedAndNamed() {
    AppFixture f;
    f.show();
    NewSavedProject(f, "5", "3");
    SegmentWindow& w = Segments(f);
    SegmentHolder other;
    // A second holder takes A100103, row 0 and column 3, before editing starts; the test goes on
    // only when take returns an empty result.
    QVERIFY(other.take((f.dir.path() + "/").toStdString(), {"A100103"}).empty());
    w.button("进行编辑")->click();
    QVERIFY(f.session().doc().segmentEditing);
    w.show();
    // Called directly so the grid reads the current holds now.
    w.showHolds();
    QAbstractItemModel* model = w.grid()->model();
    // Both lambdas take column then row, as Name does.
    auto background = [&](int col, int row) { return model->data(model->index(row, col), Qt::BackgroundRole); };
    auto tip = [&](int col, int row) { return model->data(model->index(row, col), Qt::ToolTipRole).toString(); };
    const QString user = QString::fromStdString(SystemHoldEnvironment().userName());
    const QString host = QString::fromStdString(SystemHoldEnvironment().hostName());
    // Column 3, row 0 is the other holder's segment, with one colour and the user and host in its
    // tip; column 0, row 0 lies in this editor's own window, with another colour; column 4 has
    // neither.
    QCOMPARE(background(3, 0).value<QColor>(), QColor(250, 200, 150));
    QVERIFY2(tip(3, 0).startsWith(QString("Held by %1 on %2 since ").arg(user, host)), qPrintable(tip(3, 0)));
    QCOMPARE(background(0, 0).value<QColor>(), QColor(205, 225, 250));
    QVERIFY2(tip(0, 0).startsWith("Held by this editor since "), qPrintable(tip(0, 0)));
    QVERIFY(!background(4, 0).isValid());
    QVERIFY(tip(4, 0).isEmpty());
    // The World window shows the other editor's hold, not this editor's own.
    WorldWindow* world = w.worldWindow();
    world->refreshHolds();
    QVERIFY2(world->view().describe(3, 0).contains(QString("Held by %1 on %2 since ").arg(user, host)),
             qPrintable(world->view().describe(3, 0)));
    QVERIFY(!world->view().describe(0, 0).contains("Held"));

    const size_t shown = f.app->host().shownMessages().size();
    // Moving right would bring column 3 into the window, which the other hold forbids: exactly one
    // message is added, starting with kSegmentsHeldText and the held name, and the window stays at
    // column 0 with A100100 top left.
    ClickTool(f, "Rt");
    QCOMPARE(f.app->host().shownMessages().size(), shown + 1);
    const std::string refusal = f.app->host().shownMessages().back();
    QVERIFY2(refusal.rfind(std::string(kSegmentsHeldText) + "A100103 (", 0) == 0, refusal.c_str());
    QCOMPARE(f.session().segments().leftCol(), 0);
    QCOMPARE(QString::fromStdString(f.session().segments().windowNames[0][0]), QString("A100100"));

    // Released: the tint goes.
    other.releaseAll();
    // The tint goes only once showHolds reads the holds again.
    w.showHolds();
    QVERIFY(!background(3, 0).isValid());
    world->refreshHolds();
    QVERIFY(!world->view().describe(3, 0).contains("Held"));
}

QTEST_MAIN(TestSegmentWindow)
#include "tst_segment_window.moc"
