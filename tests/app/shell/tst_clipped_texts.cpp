// Every window and dialog shows its texts whole: no label, button or check
// box cuts its text, nothing reaches past its window's edge and no control
// lies over another. Each window is checked at the platform's default font
// and at one a quarter larger; ctest runs the program once more at
// QT_SCALE_FACTOR=1.25, both on a 1600 x 1000 screen, and once in English
// (MAPEDIT_TEST_LANGUAGE=en).

#include "app_fixture.h"
#include "clipped_texts.h"

#include "app/dialogs/about_dialog.h"
#include "app/dialogs/cell_move_window.h"
#include "app/dialogs/door_dialog.h"
#include "app/dialogs/light_dialog.h"
#include "app/dialogs/map_size_dialog.h"
#include "app/dialogs/scroll_map_dialog.h"
#include "app/object_editor/object_editor_window.h"
#include "app/palettes/object_browser_window.h"
#include "app/palettes/small_tile_palette.h"
#include "app/palettes/tile_detail_palette.h"
#include "app/palettes/tile_palette.h"
#include "app/shell/language.h"

#include <QTimer>

#include <functional>

using namespace mapedit;
using namespace mapedit::testing;

namespace {

using WindowOf = std::function<QWidget*(const AppWindows&)>;

struct WindowRow {
    const char* name;
    WindowOf window; // null: the main window
};

const WindowRow kWindows[] = {
    {"main window", nullptr},
    {"Tile", [](const AppWindows& w) -> QWidget* { return w.tilePalette; }},
    {"Objects", [](const AppWindows& w) -> QWidget* { return w.objectBrowser; }},
    {"Editor", [](const AppWindows& w) { return w.objectEditor; }},
    {"ObjectSet", [](const AppWindows& w) { return w.objectSetPalette; }},
    {"Tile Detail", [](const AppWindows& w) -> QWidget* { return w.tileDetail; }},
    {"Size", [](const AppWindows& w) -> QWidget* { return w.mapSize; }},
    {"Segments", [](const AppWindows& w) -> QWidget* { return w.segmentWindow; }},
    {"Small Tile", [](const AppWindows& w) -> QWidget* { return w.smallTile; }},
    {"light", [](const AppWindows& w) -> QWidget* { return w.light; }},
    {"door", [](const AppWindows& w) -> QWidget* { return w.door; }},
    {"ScrollMap", [](const AppWindows& w) -> QWidget* { return w.scrollMap; }},
    {"Move", [](const AppWindows& w) -> QWidget* { return w.cellMove; }},
    {"About", [](const AppWindows& w) -> QWidget* { return w.about; }},
};

} // namespace

class TestClippedTexts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        defaultFont_ = QApplication::font();
        const QString language = qEnvironmentVariable("MAPEDIT_TEST_LANGUAGE");
        if (!language.isEmpty()) QVERIFY2(InstallLanguage(language), qPrintable(language));
    }
    void cleanup() { QApplication::setFont(defaultFont_); }
    void everyTextFits_data();
    void everyTextFits();

private:
    QFont defaultFont_;
};

void TestClippedTexts::everyTextFits_data() {
    QTest::addColumn<int>("window");
    QTest::addColumn<double>("fontScale");
    for (int i = 0; i < int(std::size(kWindows)); ++i) {
        QTest::addRow("%s", kWindows[i].name) << i << 1.0;
        QTest::addRow("%s, larger font", kWindows[i].name) << i << 1.25;
    }
}

void TestClippedTexts::everyTextFits() {
    QFETCH(int, window);
    QFETCH(double, fontScale);
    QFont font = defaultFont_;
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * fontScale);
    else
        font.setPixelSize(qRound(font.pixelSize() * fontScale));
    QApplication::setFont(font);

    AppFixture f([](const QString& dir) {
        // Objects in a library numbered above the fixed eight give the
        // editor's library list a longer item.
        WriteLibrary(dir + "/objects9.orb", 2);
    });
    f.show();
    const WindowRow& row = kWindows[window];
    QWidget* w = row.window ? row.window(f.app->windows()) : &f.window();
    QVERIFY(w);
    QStringList faults;
    auto check = [w, &faults] {
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QApplication::processEvents();
        faults = ClippedTexts(w);
    };
    if (auto* editor = qobject_cast<ObjectEditorWindow*>(w)) {
        // Modal and maximised: checked from inside its own loop.
        QTimer::singleShot(0, editor, [&] {
            check();
            editor->reject();
        });
        editor->runEditor();
    } else if (w != &f.window()) {
        w->show();
        check();
        w->hide();
    } else {
        check();
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
}

QTEST_MAIN(TestClippedTexts)
#include "tst_clipped_texts.moc"
