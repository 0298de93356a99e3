// Modal dialogs are never hidden by the palettes, which stay above the main
// window: the save prompt, the Open dialog and the recovery offer each come
// up above a palette laid right over their buttons, and a real click there
// (after a click on the palette that lifts it) reaches the dialog's button.
//
// Offscreen, the test checks what the window manager is told: the palettes
// and tool windows are tool windows of the main window, the dialogs belong to
// the main window, and no tool window asks to stay above every window. Under
// X with a window manager (tests/app/under_window_manager.sh runs it in Xvfb
// with openbox) it clicks with xdotool as a user would, so the window
// manager's own stacking decides.

#include "app_fixture.h"

#include "app/dialogs/cell_move_window.h"
#include "app/palettes/object_browser_window.h"
#include "app/palettes/palette_grid.h"
#include "app/palettes/small_tile_palette.h"
#include "app/palettes/tile_detail_palette.h"
#include "app/palettes/tile_palette.h"
#include "app/recovery/crash_recovery.h"
#include "app/recovery/recovery_dialog.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <functional>

using namespace mapedit;
using namespace mapedit::testing;

namespace {

bool UnderWindowManager() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// A real click at a screen point, through the X server.
bool ClickOnScreen(QPoint global) {
    return QProcess::execute("xdotool", {"mousemove", "--sync", QString::number(global.x()),
                                         QString::number(global.y()), "click", "1"}) == 0;
}

// The button of the modal dialog that ends it without changing anything.
QAbstractButton* CancelButtonOf(QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) return box->button(QMessageBox::Cancel);
    if (auto* dialog = qobject_cast<RecoveryDialog*>(modal)) {
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == "Later") return b;
    }
    if (auto* buttons = modal->findChild<QDialogButtonBox*>()) return buttons->button(QDialogButtonBox::Cancel);
    return nullptr;
}

struct Outcome {
    bool shown = false;       // a modal dialog came up
    bool ofMainWindow = false; // a dialog of the main window, as the palettes are its tool windows
    bool closedByClick = false;
    QString problem;
};

// Once the modal dialog opened by `open` is up: the palette goes right over
// its cancel button, is clicked (which lifts it), then the button is clicked.
// The steps run from the dialog's own event loop, one after the other, so
// that every window keeps being drawn and answering in between.
Outcome ClickThroughPalette(QWidget* palette, const std::function<void()>& open) {
    Outcome out;
    QPointer<QWidget> modal;
    QPoint target;
    bool clicked = false;
    QObject steps; // the steps still to come end with this function
    auto giveUp = [&] {
        if (!modal || !modal->isVisible()) return;
        out.problem = "the click did not reach the dialog";
        modal->close();
    };
    auto clickButton = [&] {
        clicked = ClickOnScreen(target);
        if (!clicked) out.problem = "xdotool failed";
        QTimer::singleShot(3000, &steps, giveUp);
    };
    auto clickPalette = [&] {
        if (!modal) return;
        // Beside the dialog, as a user reaching for the palette would.
        const QRect frame = palette->frameGeometry(), dialogFrame = modal->frameGeometry();
        for (const QPoint p : {QPoint(frame.center().x(), frame.top() + 12), QPoint(frame.left() + 8, frame.bottom() - 8)})
            if (!dialogFrame.contains(p)) {
                ClickOnScreen(p);
                break;
            }
        QTimer::singleShot(600, &steps, clickButton);
    };
    auto coverButton = [&] {
        modal = QApplication::activeModalWidget();
        out.shown = modal != nullptr;
        if (!modal) return;
        out.ofMainWindow = modal->parentWidget() && modal->parentWidget()->window() == palette->parentWidget();
        QAbstractButton* button = CancelButtonOf(modal);
        if (!button) {
            out.problem = "no cancel button";
            modal->close();
            return;
        }
        if (!UnderWindowManager()) {
            clicked = true;
            button->click();
            return;
        }
        target = button->mapToGlobal(button->rect().center());
        palette->move(target - QPoint(palette->width() / 2, palette->height() / 2));
        palette->raise();
        QTimer::singleShot(600, &steps, clickPalette);
    };
    // Placed and mapped by the window manager first.
    QTimer::singleShot(UnderWindowManager() ? 600 : 0, &steps, coverButton);
    open(); // returns once the dialog is closed
    out.closedByClick = clicked && out.problem.isEmpty();
    return out;
}

} // namespace

class TestDialogsAbovePalettes : public QObject {
    Q_OBJECT
private slots:
    void palettesAreToolWindowsOfTheMainWindow();
    void modalDialogsCanBeClickedOverAPalette_data();
    void modalDialogsCanBeClickedOverAPalette();
};

// Every window manager keeps a tool window above its main window, and the
// main window's modal dialogs above both; a window that asks to stay above
// every window would be put above the dialogs too.
void TestDialogsAbovePalettes::palettesAreToolWindowsOfTheMainWindow() {
    AppFixture f([](const QString& dir) { WriteLibrary(dir + "/Tiles.orb", 400); });
    f.show(1000, 700);
    const AppWindows& w = f.app->windows();
    for (QWidget* tool : std::initializer_list<QWidget*>{w.tilePalette, w.tileDetail, w.smallTile, w.objectBrowser,
                                                          w.objectSetPalette, w.segmentWindow, w.cellMove}) {
        QCOMPARE(tool->windowType(), Qt::Tool);
        QCOMPARE(tool->parentWidget(), &f.window());
        QVERIFY(!tool->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
    if (!UnderWindowManager()) return;
    // A click on the main window leaves the palette above it: a click where
    // the two overlap reaches the palette.
    TilePalette* palette = w.tilePalette;
    palette->show();
    QVERIFY(QTest::qWaitForWindowExposed(palette));
    palette->move(f.window().frameGeometry().center());
    QTest::qWait(300);
    QVERIFY(ClickOnScreen(f.window().mapToGlobal(QPoint(60, 200))));
    QTest::qWait(300);
    const QRect row = palette->grid()->cellRect(1, 3);
    QVERIFY(ClickOnScreen(palette->grid()->viewport()->mapToGlobal(row.center())));
    QTRY_COMPARE(f.session().tools().curTileSet, 3);
}

void TestDialogsAbovePalettes::modalDialogsCanBeClickedOverAPalette_data() {
    QTest::addColumn<QString>("dialog");
    QTest::newRow("save prompt") << "save prompt";
    QTest::newRow("Open dialog") << "Open";
    QTest::newRow("recovery offer") << "recovery";
}

void TestDialogsAbovePalettes::modalDialogsCanBeClickedOverAPalette() {
    QFETCH(QString, dialog);
    AppFixture f([](const QString& dir) { WriteLibrary(dir + "/Tiles.orb", 400); });
    f.show(1000, 700);
    TilePalette* palette = f.app->windows().tilePalette;
    palette->show();
    QVERIFY(QTest::qWaitForWindowExposed(palette));
    QTemporaryDir recoveryFolder;
    std::unique_ptr<CrashRecovery> recovery;
    std::function<void()> open;
    bool result = true;
    if (dialog == "save prompt") {
        f.session().doc().modified = true;
        open = [&] { result = f.session().newMap(); };
    } else if (dialog == "Open") {
        open = [&] { result = f.session().openMap(); };
    } else {
        MapGrid grid;
        RecoveryInfo info;
        info.width = info.height = 20;
        RecoverySnapshot snapshot;
        snapshot.take(grid, info);
        QVERIFY(WriteRecoveryCopy((recoveryFolder.path() + "/left" + kRecoveryExtension).toStdString(), snapshot));
        recovery = std::make_unique<CrashRecovery>(f.session(), recoveryFolder.path());
        open = [&] { result = recovery->offerRestore(&f.window()); };
    }
    const Outcome out = ClickThroughPalette(palette, open);
    QVERIFY(out.shown);
    QVERIFY(out.ofMainWindow);
    QVERIFY2(out.closedByClick, qPrintable(out.problem));
    QVERIFY(!result); // cancelled: nothing done
}

QTEST_MAIN(TestDialogsAbovePalettes)
#include "tst_dialogs_above_palettes.moc"
