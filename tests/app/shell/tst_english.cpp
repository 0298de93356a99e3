// The English interface: with the English translation loaded, no window,
// dialog, menu, dock, tooltip or status text the editor shows holds a
// Chinese or Korean character; the texts the core hands over are
// translated, also those with a file name in them; and the menus' keys
// still find their items under their English names.

#include "app_fixture.h"

#include "app/dialogs/about_dialog.h"
#include "app/dialogs/cell_move_window.h"
#include "app/dialogs/door_dialog.h"
#include "app/dialogs/keys_help_window.h"
#include "app/dialogs/light_dialog.h"
#include "app/dialogs/map_size_dialog.h"
#include "app/dialogs/scroll_map_dialog.h"
#include "app/host/core_texts.h"
#include "app/object_editor/object_editor_window.h"
#include "app/palettes/object_browser_window.h"
#include "app/palettes/small_tile_palette.h"
#include "app/palettes/tile_detail_palette.h"
#include "app/palettes/tile_palette.h"
#include "app/shell/language.h"
#include "app/shell/menu_shortcuts.h"
#include "core/session/segment_editing.h"
#include "core/session/segment_project.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

using namespace mapedit;
using namespace mapedit::testing;

namespace {

// Tests one UTF-16 unit against the Unicode blocks for Hangul Jamo, CJK radicals through unified
// ideographs (kana and CJK punctuation included), Hangul syllables, compatibility ideographs, and
// halfwidth and fullwidth forms; U+AC00 and U+4E00 both count.
bool IsCjk(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x1100 && u <= 0x11FF) || (u >= 0x2E80 && u <= 0x9FFF) ||
           (u >= 0xAC00 && u <= 0xD7AF) || (u >= 0xF900 && u <= 0xFAFF) ||
           (u >= 0xFF00 && u <= 0xFFEF);
}

bool HasCjk(const QString& text) {
    return std::any_of(text.begin(), text.end(), IsCjk);
}

// Walks a menu's actions and their submenus, recording each CJK action text or tooltip under the
// path of menu titles that leads to it, joined by " > ".
void CheckMenu(const QString& where, QMenu* menu, QStringList& found) {
    for (QAction* a : menu->actions()) {
        if (HasCjk(a->text())) found << where + " > " + a->text();
        if (HasCjk(a->toolTip())) found << where + " > " + a->text() + " (tooltip)";
        if (a->menu()) CheckMenu(where + " > " + a->text(), a->menu(), found);
    }
}

// Every text a window and the widgets in it show.
QStringList CjkTexts(QWidget* window) {
    QStringList found;
    // Each hit records the window's title, the widget's class, which text it was and the text
    // itself.
    auto add = [&](const QWidget* w, const QString& what, const QString& text) {
        if (HasCjk(text))
            found << QString("%1 %2 %3: %4")
                         .arg(window->windowTitle(), w->metaObject()->className(), what, text);
    };
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // The window is put first so its own title and tooltip are checked along with every widget
    // inside it.
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        add(w, "title", w->windowTitle());
        add(w, "tooltip", w->toolTip());
        if (auto* l = qobject_cast<QLabel*>(w)) add(w, "text", l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) add(w, "text", b->text());
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                add(w, "item", c->itemText(i));
        // Headers are read only from table and tree widgets; a table column without a header item
        // is skipped.
        if (auto* t = qobject_cast<QTableWidget*>(w))
            for (int i = 0; i < t->columnCount(); ++i)
                if (t->horizontalHeaderItem(i))
                    add(w, "header", t->horizontalHeaderItem(i)->text());
        if (auto* t = qobject_cast<QTreeWidget*>(w))
            for (int i = 0; i < t->columnCount(); ++i)
                add(w, "header", t->headerItem()->text(i));
        if (auto* m = qobject_cast<QMenu*>(w))
            CheckMenu(window->windowTitle() + " " + m->title(), m, found);
    }
    return found;
}

} // namespace

class TestEnglish : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QVERIFY(InstallLanguage("en")); }
    void noChineseOrKoreanInAnyWindow();
    void coreTextsAreTranslated_data();
    void coreTextsAreTranslated();
    void menuKeysFindTheirItems();
};

void TestEnglish::noChineseOrKoreanInAnyWindow() {
    // A library above the fixed eight is written so the object editor's list has a longer item to
    // check.
    AppFixture f([](const QString& dir) { WriteLibrary(dir + "/objects9.orb", 2); });
    f.show();
    MainWindow& main = f.window();
    f.session().timer1Timer(); // the map name panel as a second after start shows it
    // Docks are shown and the keys help opened so their texts are up before the main window is
    // scanned.
    for (QDockWidget* dock : main.findChildren<QDockWidget*>())
        dock->show();
    main.showKeysHelp();
    QStringList found = CjkTexts(&main);
    // The menu bar's menus are walked from their own titles, so each finding names the full menu
    // path.
    for (QAction* menu : main.menuBar()->actions())
        if (menu->menu()) CheckMenu(menu->text(), menu->menu(), found);
    // The keys help is scanned as a separate window.
    found << CjkTexts(main.keysHelp());

    const AppWindows& w = f.app->windows();
    QWidget* const windows[] = {w.tilePalette, w.objectBrowser, w.objectSetPalette, w.tileDetail,
                                w.mapSize,     w.segmentWindow, w.smallTile,        w.light,
                                w.door,        w.scrollMap,     w.cellMove,         w.about};
    // Each tool window is shown and exposed before its scan and hidden after it, so only one is up
    // at a time.
    for (QWidget* window : windows) {
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        found << CjkTexts(window);
        window->hide();
    }
    auto* editor = static_cast<ObjectEditorWindow*>(w.objectEditor);
    // Modal: looked at from inside its own loop.
    QTimer::singleShot(0, editor, [&] {
        found << CjkTexts(editor);
        editor->reject();
    });
    editor->runEditor();
    QVERIFY2(found.isEmpty(), qPrintable(found.join("\n")));
}

void TestEnglish::coreTextsAreTranslated_data() {
    QTest::addColumn<QString>("core");
    QTest::addColumn<QString>("shown");
    // Each row pairs a text as the core hands it over with what the English interface must show
    // for it.
    auto row = [](const char* name, const std::string& core, const char* shown) {
        QTest::newRow(name) << QString::fromStdString(core) << QString::fromUtf8(shown);
    };
    row("save question", kAskSaveText, "The map has changed. Save it?");
    row("conversion done", kConvertDoneText, "Conversion done.");
    row("untitled", kUntitledText, "Untitled");
    row("unsaved", kUnsavedText, "Unsaved");
    row("unsaved with a name", std::string(kUnsavedText) + "village.map", "Unsaved village.map");
    row("size limit", kSizeLimitText, "Map size: 999 x 999 at most");
    row("segment save question", kSegmentSaveQuestion, "Save the map being edited?");
    row("cancelled", kSegmentCancelledText, "Cancelled.");
    row("project first", kSaveProjectFirstText, "Save the segment project first.");
    // The library path in front of the core's message is kept as it is while the message after it
    // is translated.
    row("missing library", "/maps/Tiles.orb 文件不存在.", "/maps/Tiles.orb: file not found.");
    // A file name that holds the words is still a file name.
    row("name like a text", std::string(kUnsavedText) + "未保存.map", "Unsaved 未保存.map");
    // A text the translation does not know is shown unchanged.
    row("other text", "Not converted: a.map", "Not converted: a.map");
}

void TestEnglish::coreTextsAreTranslated() {
    QFETCH(QString, core);
    QFETCH(QString, shown);
    // The core text goes in as a std::string, the form the core hands it over in.
    QCOMPARE(CoreText(core.toStdString()), shown);
}

void TestEnglish::menuKeysFindTheirItems() {
    AppFixture f;
    // ApplyMenuShortcuts returns the shortcuts whose item it could not find under the bar; the
    // first one's item is shown when any are missing.
    const std::vector<MenuShortcut> missing = ApplyMenuShortcuts(f.window().menuBar());
    QVERIFY2(missing.empty(), missing.empty() ? "" : missing.front().item);
    // The bar's first menu must read &File.
    QCOMPARE(f.window().findChild<QMenuBar*>()->actions().first()->text(), QString("&File"));
    // Every menu of the bar reads as an English menu does ("&Edit"), none
    // keeps the default interface's "Edit(&E)" form.
    for (QAction* menu : f.window().menuBar()->actions())
        QVERIFY2(!menu->text().contains("(&"), qPrintable(menu->text()));
}

QTEST_MAIN(TestEnglish)
#include "tst_english.moc"
