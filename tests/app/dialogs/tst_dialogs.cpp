// The dialogs the session asks through the host: light, door, size, map
// scroll, and the cell move window. Modal dialogs are answered from a timer
// that runs inside their own event loop.

#include "app_fixture.h"

#include "app/dialogs/cell_move_window.h"
#include "app/dialogs/door_dialog.h"
#include "app/dialogs/light_dialog.h"
#include "app/dialogs/map_size_dialog.h"
#include "app/dialogs/scroll_map_dialog.h"
#include "app/host/gui_host.h"
#include "app/map_view/map_view.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

using namespace mapedit;
using namespace mapedit::testing;

namespace {

// Runs `answer` on the dialog once it is up (inside exec).
template <typename Dialog, typename Answer>
void AnswerWhenShown(Dialog* dialog, Answer answer) {
    // The dialog is the timer's context, so the call is dropped if the dialog is destroyed first.
    // Queued before exec, it fires only once the dialog's own event loop starts processing events,
    // which is when the dialog is up.
    QTimer::singleShot(0, dialog, [dialog, answer] {
        QVERIFY(dialog->isVisible());
        answer(dialog);
        // A failed check above returns early: close anyway so the test goes on.
        if (dialog->isVisible()) dialog->done(-1);
    });
}

// Sends a press and then a release straight to the viewport at the centre of the cell. For
// example, cell (10, 12) gives (int(192 + 9), int(153.6 + 6)) = (201, 159). The same modifiers go
// with both events.
void ClickCell(AppFixture& f, int col, int row, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // Cell centres at zoom 0.4: 19.2 x 12.8 pixels per cell.
    const QPoint pos(int(col * 19.2 + 9), int(row * 12.8 + 6));
    QWidget* viewport = f.window().mapView()->viewport();
    // The press reports the left button as held. The release below reports no buttons held,
    // because the left button is the one being released.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(pos), viewport->mapToGlobal(QPointF(pos)),
                      Qt::LeftButton, Qt::LeftButton, mods);
    // sendEvent delivers synchronously. A dialog that the click opens therefore runs its exec, and
    // the queued answer, inside this call, and the cell has its new value when ClickCell returns.
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pos),
                        viewport->mapToGlobal(QPointF(pos)), Qt::LeftButton, Qt::NoButton, mods);
    QApplication::sendEvent(viewport, &release);
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    void lightDialogSelectsItsTextOnShowing();
    void lightDialogReturnsTheTextHoweverItCloses();
    void lightRoundTripThroughTheMap();
    void doorDialogOnlyOkConfirms();
    void doorRoundTripThroughTheMap();
    void sizeDialogStartsAt20EveryTime();
    void scrollDialogEmptiesItsFields();
    void cellMoveWindowRunsTheSessionOperations();
    void messageBoxesShowTheirIconOnlyWhenNotPlain_data();
    void messageBoxesShowTheirIconOnlyWhenNotPlain();
    void lightDialogMakesRoomForAWideLabel();
};

// The text given to prepare is selected when the dialog shows, so the first key typed replaces it:
// "3" becomes "2".
void TestDialogs::lightDialogSelectsItsTextOnShowing() {
    LightDialog dialog;
    QCOMPARE(dialog.windowTitle(), QString("광원 값 설정하기 (0 = 삭제)"));
    dialog.prepare("3");
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.edit()->selectedText(), QString("3"));
    QTest::keyClick(dialog.edit(), Qt::Key_2);
    QCOMPARE(dialog.text(), std::string("2"));
}

// ask returns the field's text whether the dialog was accepted or rejected. Each ask puts its
// argument in the field, so the second showing starts at "1", not at the "4" left from before.
void TestDialogs::lightDialogReturnsTheTextHoweverItCloses() {
    LightDialog dialog;
    AnswerWhenShown(&dialog, [](LightDialog* d) {
        d->edit()->setText("4");
        d->accept();
    });
    QCOMPARE(dialog.ask("0"), std::string("4"));
    AnswerWhenShown(&dialog, [](LightDialog* d) {
        QCOMPARE(d->edit()->text(), QString("1"));
        d->edit()->setText("abc");
        d->reject(); // the title bar's close box
    });
    QCOMPARE(dialog.ask("1"), std::string("abc"));
}

// With the Light draw target, a click on a cell asks for its value through the session's light
// dialog. The dialog starts from the cell's current light, selected.
void TestDialogs::lightRoundTripThroughTheMap() {
    AppFixture f;
    f.show();
    f.window().drawTargetAction(DrawTarget::Light)->trigger();
    LightDialog* dialog = f.app->windows().light;
    AnswerWhenShown(dialog, [](LightDialog* d) {
        QCOMPARE(d->edit()->selectedText(), QString("0"));
        d->edit()->setText("3");
        d->accept();
    });
    ClickCell(f, 10, 12);
    QCOMPARE(int(f.session().doc().grid.at(10, 12).light), 3);
    QVERIFY(f.session().doc().modified);
    // Closing by the title bar stores the text too: 260 keeps its low 8 bits.
    AnswerWhenShown(dialog, [](LightDialog* d) {
        QCOMPARE(d->edit()->text(), QString("3"));
        d->edit()->setText("260");
        d->reject();
    });
    ClickCell(f, 10, 12);
    // 260 is 256 + 4, so the stored light is 4.
    QCOMPARE(int(f.session().doc().grid.at(10, 12).light), 4);
}

// ask shows the DoorAnswer's three fields, core, index and offset. Rejecting returns false and
// leaves the answer as it was, even though the fields were edited. Accepting returns true and
// writes all three fields back.
void TestDialogs::doorDialogOnlyOkConfirms() {
    DoorDialog dialog;
    DoorAnswer answer{true, "5", "2"};
    AnswerWhenShown(&dialog, [](DoorDialog* d) {
        QVERIFY(d->coreBox()->isChecked());
        QCOMPARE(d->indexEdit()->text(), QString("5"));
        QCOMPARE(d->offsetEdit()->text(), QString("2"));
        d->coreBox()->setChecked(false);
        d->indexEdit()->setText("7");
        d->reject();
    });
    QVERIFY(!dialog.ask(answer));
    QCOMPARE(answer.index, std::string("5"));
    QVERIFY(answer.core);
    AnswerWhenShown(&dialog, [](DoorDialog* d) {
        QCOMPARE(d->indexEdit()->text(), QString("5")); // shown afresh
        d->coreBox()->setChecked(false);
        d->offsetEdit()->setText("9");
        d->accept();
    });
    QVERIFY(dialog.ask(answer));
    QVERIFY(!answer.core);
    QCOMPARE(answer.index, std::string("5"));
    QCOMPARE(answer.offset, std::string("9"));
}

// The test expects door 133 to show as core checked with index "5". Unchecking core and accepting
// then stores 5, while doorOffset stays 2. Rejecting leaves the cell unchanged.
void TestDialogs::doorRoundTripThroughTheMap() {
    AppFixture f;
    f.show();
    MapCell& cell = f.session().doc().grid.at(6, 8);
    cell.door = 133;
    cell.doorOffset = 2;
    f.window().drawTargetAction(DrawTarget::Door)->trigger();
    DoorDialog* dialog = f.app->windows().door;
    AnswerWhenShown(dialog, [](DoorDialog* d) { d->reject(); });
    ClickCell(f, 6, 8);
    QCOMPARE(int(f.session().doc().grid.at(6, 8).door), 133);
    AnswerWhenShown(dialog, [](DoorDialog* d) {
        QVERIFY(d->coreBox()->isChecked());
        QCOMPARE(d->indexEdit()->text(), QString("5"));
        d->coreBox()->setChecked(false);
        d->accept();
    });
    ClickCell(f, 6, 8);
    QCOMPARE(int(f.session().doc().grid.at(6, 8).door), 5);
    QCOMPARE(int(f.session().doc().grid.at(6, 8).doorOffset), 2);
}

// The width field has the focus. Typing "1x2" keeps "12", because the x is refused. Accepting
// writes both fields back into w and h, and rejecting makes execute return false.
void TestDialogs::sizeDialogStartsAt20EveryTime() {
    MapSizeDialog dialog;
    QCOMPARE(dialog.windowTitle(), QString("Size"));
    std::string w = "20", h = "20";
    AnswerWhenShown(&dialog, [](MapSizeDialog* d) {
        QCOMPARE(d->widthEdit()->text(), QString("20"));
        QCOMPARE(d->heightEdit()->text(), QString("20"));
        QCOMPARE(d->focusWidget(), d->widthEdit());
        d->widthEdit()->clear();
        QTest::keyClicks(d->widthEdit(), "1x2");  // letters are refused
        d->heightEdit()->setText("300");
        d->accept();
    });
    QVERIFY(dialog.execute(w, h));
    QCOMPARE(w, std::string("12"));
    QCOMPARE(h, std::string("300"));
    // The test resets both values so the next showing is checked starting from "20" again.
    w = h = "20";
    AnswerWhenShown(&dialog, [](MapSizeDialog* d) {
        QCOMPARE(d->widthEdit()->text(), QString("20"));
        d->reject();
    });
    QVERIFY(!dialog.execute(w, h));
}

// Both fields are emptied on every showing, even though dx and dy hold "x" and "y". Closing by
// reject still writes the fields back, so the second ask, accepted with empty fields, leaves dx
// empty.
void TestDialogs::scrollDialogEmptiesItsFields() {
    ScrollMapDialog dialog;
    std::string dx = "x", dy = "y";
    AnswerWhenShown(&dialog, [](ScrollMapDialog* d) {
        QVERIFY(d->xEdit()->text().isEmpty());
        d->xEdit()->setText("3");
        d->yEdit()->setText("-1");
        d->reject(); // closing also answers
    });
    dialog.ask(dx, dy);
    QCOMPARE(dx, std::string("3"));
    QCOMPARE(dy, std::string("-1"));
    AnswerWhenShown(&dialog, [](ScrollMapDialog* d) {
        QVERIFY(d->xEdit()->text().isEmpty());
        QVERIFY(d->yEdit()->text().isEmpty());
        d->accept();
    });
    dialog.ask(dx, dy);
    QCOMPARE(dx, std::string());
}

// showMoveDialog clears its fields, so the "stale" text is gone. Insert with picture 12 and offset
// 3 moves the object at (4, 7) to (4, 10), since 7 + 3 = 10. Delete then clears picture 12 from
// both moved cells.
void TestDialogs::cellMoveWindowRunsTheSessionOperations() {
    AppFixture f;
    CellMoveWindow* move = f.app->windows().cellMove;
    QCOMPARE(move->windowType(), Qt::Tool); // kept above the main window, its parent
    QCOMPARE(move->parentWidget(), &f.window());
    MapGrid& grid = f.session().doc().grid;
    grid.at(4, 7).frontObject = 13; // picture 12
    grid.at(5, 9).frontObject = 13;
    move->pictureEdit()->setText("stale");
    move->showMoveDialog();
    QVERIFY(move->isVisible());
    QVERIFY(move->pictureEdit()->text().isEmpty());
    move->pictureEdit()->setText("12");
    move->offsetEdit()->setText("3");
    move->insertClicked();
    QCOMPARE(int(grid.at(4, 10).frontObject), 13);
    QCOMPARE(int(grid.at(4, 7).frontObject), 0);
    move->deleteEdit()->setText("12");
    move->deleteClicked();
    QCOMPARE(int(grid.at(4, 10).frontObject), 0);
    QCOMPARE(int(grid.at(5, 12).frontObject), 0);
    move->showMoveDialog();
    QVERIFY(move->deleteEdit()->text().isEmpty());
}

namespace {

// Picks which of GuiHost's three message calls Show makes.
enum class BoxCall { Message, Warning, Error };

void Show(GuiHost& host, BoxCall call, const std::string& text) {
    switch (call) {
    case BoxCall::Message: host.showMessage(text); break;
    case BoxCall::Warning: host.showWarning(text); break;
    case BoxCall::Error: host.showError(text); break;
    }
}

} // namespace

// The call and the icon are stored as ints and turned back into BoxCall and QMessageBox::Icon
// after QFETCH.
void TestDialogs::messageBoxesShowTheirIconOnlyWhenNotPlain_data() {
    QTest::addColumn<int>("call");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");
    QTest::addRow("plain") << int(BoxCall::Message) << QString("Use Segment Tool")
                           << int(QMessageBox::NoIcon);
    QTest::addRow("plain Korean") << int(BoxCall::Message)
                                  << QString::fromUtf8("먼저 Segment Project를 저장하십시오")
                                  << int(QMessageBox::NoIcon);
    QTest::addRow("warning") << int(BoxCall::Warning) << QString("missing")
                             << int(QMessageBox::Warning);
    QTest::addRow("error") << int(BoxCall::Error) << QString("cannot write")
                           << int(QMessageBox::Critical);
}

void TestDialogs::messageBoxesShowTheirIconOnlyWhenNotPlain() {
    QFETCH(int, call);
    QFETCH(QString, text);
    QFETCH(int, icon);
    GuiHost host(true);
    bool seen = false;
    // There is no context object here, so the call runs inside the message box's own modal loop
    // and finds the box as the active modal widget. The captured references stay valid because
    // Show returns only after the box is closed. seen stays false if no box came up.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen = true;
        QCOMPARE(box->text(), text);
        QCOMPARE(int(box->icon()), icon);
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        box->button(QMessageBox::Ok)->click();
    });
    Show(host, BoxCall(call), text.toStdString());
    QVERIFY(seen);
}

// At a font where "Light Value (0..4)" is wider than the 88 pixels before
// the field, the field and the button move right instead of covering it.
void TestDialogs::lightDialogMakesRoomForAWideLabel() {
    // The wide font is in force only while the dialog is constructed, so its layout is measured at
    // pixel size 20. The application font is restored right after, for the rest of the run.
    const QFont normal = QApplication::font();
    QFont wide = normal;
    wide.setPixelSize(20);
    QApplication::setFont(wide);
    LightDialog dialog;
    QApplication::setFont(normal);
    auto* label = dialog.findChild<QLabel*>();
    QVERIFY(label);
    QCOMPARE(label->pos(), QPoint(16, 16));
    QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
    // shift is how far the field sits right of its usual x of 104. The button and the dialog's
    // width must move by the same amount: a field at 130 gives a shift of 26, a button at (166,
    // 44) and a size of 259 x 83.
    const int shift = dialog.edit()->x() - 104;
    QVERIFY(shift > 0);
    QVERIFY(dialog.edit()->x() > label->geometry().right());
    QCOMPARE(dialog.edit()->y(), 12);
    QCOMPARE(dialog.findChild<QPushButton*>()->pos(), QPoint(140 + shift, 44));
    QCOMPARE(dialog.size(), QSize(233 + shift, 83));
}

// Creates the application, runs every private slot as a test case in declaration order, and
// returns the failure count.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
