/*
 * Builds the user-facing explanations of modes, draw targets, tool-bar buttons and keys from
 * static tables and fixed row lists, all translated in the mapedit::ToolHints context. kModes and
 * kButtonHints keep source strings that are only marked with QT_TRANSLATE_NOOP so they can be
 * gathered for translation; tr is applied when a tooltip or row is built. ModeHint and ButtonHint
 * read single table entries for tooltips, and SetPaletteHints gives the palettes their tooltips.
 * KeysHelpRows walks the same tables plus the fixed row lists to fill the Keys and Mouse window,
 * so a tooltip and its table row share their source text.
 */
#include "app/shell/tool_hints.h"

#include "app/palettes/object_browser_window.h"
#include "app/palettes/small_tile_palette.h"
#include "app/palettes/tile_detail_palette.h"
#include "app/palettes/tile_palette.h"
#include "app/shell/editor_app.h"
#include "app/shell/menu_shortcuts.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QStringList>

#include <utility>

namespace mapedit {

// The context of the texts below in the translation.
struct ToolHints {
    // Gives the struct a static tr whose context is "mapedit::ToolHints". This is the same context
    // that the QT_TRANSLATE_NOOP marks and T below use, so one translation entry serves each
    // string wherever it is shown.
    Q_DECLARE_TR_FUNCTIONS(mapedit::ToolHints)
};

namespace {

// Each use of a mode is a table row, and the mode's tooltip lists them all.
struct Use {
    // The key or mouse gesture and what it does, both as source strings that pass through
    // ToolHints::tr when shown.
    const char* keys;
    const char* does;
};
struct ModeUses {
    const char* name;
    const char* targets; // the draw targets it acts on
    // Kept in order: each Use becomes one table row, and the tooltip joins them with "; ".
    std::vector<Use> uses;
};

// Read by EditMode cast to size_t in ModeText, so the entries' order follows the enum's values.
// KeysHelpRows reads these six entries in the same order. The pointers stored here stay the
// untranslated source text.
const ModeUses kModes[] = {
    {QT_TRANSLATE_NOOP("mapedit::ToolHints", "Area"),
     QT_TRANSLATE_NOOP("mapedit::ToolHints", "Big Tile and Small Tile"),
     {{QT_TRANSLATE_NOOP("mapedit::ToolHints", "left click"),
       QT_TRANSLATE_NOOP("mapedit::ToolHints", "paints a 4 x 4 patch of the Tile palette's set "
                                               "(Small Tile target: a patch of the small "
                                               "set) with fitted edges")},
      {QT_TRANSLATE_NOOP("mapedit::ToolHints", "Ctrl-drag"),
       QT_TRANSLATE_NOOP("mapedit::ToolHints", "paints along the path")}}},
    {QT_TRANSLATE_NOOP("mapedit::ToolHints", "Block"),
     QT_TRANSLATE_NOOP("mapedit::ToolHints", "Big Tile"),
     {{QT_TRANSLATE_NOOP("mapedit::ToolHints", "left click"),
       QT_TRANSLATE_NOOP("mapedit::ToolHints", "puts the Tile Detail picture on the 2 x 2 slot")},
      {QT_TRANSLATE_NOOP("mapedit::ToolHints", "Alt-click"),
       QT_TRANSLATE_NOOP("mapedit::ToolHints", "clears the slot")},
      {QT_TRANSLATE_NOOP("mapedit::ToolHints", "Ctrl- or Alt-drag"),
       QT_TRANSLATE_NOOP("mapedit::ToolHints", "repeats along the path")}}},
    {QT_TRANSLATE_NOOP("mapedit::ToolHints", "Fill"),
     QT_TRANSLATE_NOOP("mapedit::ToolHints", "Big Tile"),
     {{QT_TRANSLATE_NOOP("mapedit::ToolHints", "left click"),
       QT_TRANSLATE_NOOP(
           "mapedit::ToolHints",
           "fills the joined centre pieces (or empty slots) with the Tile palette's set")}}},
    {QT_TRANSLATE_NOOP("mapedit::ToolHints", "Limit"),
     QT_TRANSLATE_NOOP("mapedit::ToolHints", "Big Tile"),
     {{QT_TRANSLATE_NOOP("mapedit::ToolHints", "left click"),
       QT_TRANSLATE_NOOP("mapedit::ToolHints",
                         "floods the background mark over the unmarked cells, up to marked ones")},
      {QT_TRANSLATE_NOOP("mapedit::ToolHints", "right click"),
       QT_TRANSLATE_NOOP("mapedit::ToolHints", "the same with the front mark")}}},
    {QT_TRANSLATE_NOOP("mapedit::ToolHints", "Attrib"),
     QT_TRANSLATE_NOOP("mapedit::ToolHints", "every draw target"),
     {{QT_TRANSLATE_NOOP("mapedit::ToolHints", "left click or drag"),
       QT_TRANSLATE_NOOP("mapedit::ToolHints", "sets the background mark")},
      {QT_TRANSLATE_NOOP("mapedit::ToolHints", "right click or drag"),
       QT_TRANSLATE_NOOP("mapedit::ToolHints", "sets the front mark")},
      {QT_TRANSLATE_NOOP("mapedit::ToolHints", "Ctrl"),
       QT_TRANSLATE_NOOP("mapedit::ToolHints", "clears the mark instead")},
      {QT_TRANSLATE_NOOP("mapedit::ToolHints", "Shift"),
       QT_TRANSLATE_NOOP("mapedit::ToolHints", "a 5 x 5 brush")}}},
    {QT_TRANSLATE_NOOP("mapedit::ToolHints", "Erase"),
     QT_TRANSLATE_NOOP("mapedit::ToolHints", "every draw target"),
     {{QT_TRANSLATE_NOOP("mapedit::ToolHints", "any click, left-drag"),
       QT_TRANSLATE_NOOP("mapedit::ToolHints", "removes the object, its animation and door")},
      {QT_TRANSLATE_NOOP("mapedit::ToolHints", "Ctrl"),
       QT_TRANSLATE_NOOP("mapedit::ToolHints", "3 x 3 cells, background marks too")},
      {QT_TRANSLATE_NOOP("mapedit::ToolHints", "Shift"),
       QT_TRANSLATE_NOOP("mapedit::ToolHints", "21 x 21 cells")},
      {QT_TRANSLATE_NOOP("mapedit::ToolHints", "Alt"),
       QT_TRANSLATE_NOOP("mapedit::ToolHints", "the middle tile instead of the object")}}},
};

// Pairs of a tool-bar button's text and its hint. The first element is compared with the button's
// text as written and is shown in quotes in the tool-bar rows; only the hint goes through tr.
const std::pair<const char*, const char*> kButtonHints[] = {
    {QT_TRANSLATE_NOOP("mapedit::ToolHints", "z"),
     QT_TRANSLATE_NOOP("mapedit::ToolHints", "Smaller view (zoom steps down to 100:5); Ctrl+wheel "
                                             "towards you does it about the mouse")},
    {QT_TRANSLATE_NOOP("mapedit::ToolHints", "Z"),
     QT_TRANSLATE_NOOP("mapedit::ToolHints", "Larger view (zoom steps up to 100:100); Ctrl+wheel "
                                             "away from you does it about the mouse")},
    {QT_TRANSLATE_NOOP("mapedit::ToolHints", "Lt"),
     QT_TRANSLATE_NOOP("mapedit::ToolHints",
                       "Segment editing: move the segment window one segment left")},
    {QT_TRANSLATE_NOOP("mapedit::ToolHints", "Rt"),
     QT_TRANSLATE_NOOP("mapedit::ToolHints",
                       "Segment editing: move the segment window one segment right")},
    {QT_TRANSLATE_NOOP("mapedit::ToolHints", "Up"),
     QT_TRANSLATE_NOOP("mapedit::ToolHints",
                       "Segment editing: move the segment window one segment up")},
    {QT_TRANSLATE_NOOP("mapedit::ToolHints", "Dn"),
     QT_TRANSLATE_NOOP("mapedit::ToolHints",
                       "Segment editing: move the segment window one segment down")},
    {QT_TRANSLATE_NOOP("mapedit::ToolHints", "Help"),
     QT_TRANSLATE_NOOP("mapedit::ToolHints", "About the editor; F1 shows the keys and the mouse")},
    {QT_TRANSLATE_NOOP("mapedit::ToolHints", "Exit"),
     QT_TRANSLATE_NOOP("mapedit::ToolHints",
                       "Leave the editor (Ctrl+Q); unsaved changes are asked about first")},
    {QT_TRANSLATE_NOOP("mapedit::ToolHints", "Select"),
     QT_TRANSLATE_NOOP("mapedit::ToolHints",
                       "Select mode: drag a rectangle to select cells (Shift adds, Ctrl removes), "
                       "double-click selects the same picture, Esc clears; Edit menu: Ctrl+C, Ctrl+X, "
                       "Delete, Ctrl+V")},
    {QT_TRANSLATE_NOOP("mapedit::ToolHints", "Pick"),
     QT_TRANSLATE_NOOP("mapedit::ToolHints",
                       "Pick: the next click on the map takes that cell's big tile, small tile or object "
                       "into the palettes and the draw target, so the click after paints the same")},
};

// Builds a mode's tooltip as "name: keys does; keys does". For Limit it gives, before translation,
// "Limit: left click floods the background mark over the unmarked cells, up to marked ones; right
// click the same with the front mark".
QString ModeText(EditMode mode) {
    const ModeUses& mode_ = kModes[size_t(mode)];
    QStringList uses;
    for (const Use& use : mode_.uses)
        uses << QString("%1 %2").arg(ToolHints::tr(use.keys), ToolHints::tr(use.does));
    return QString("%1: %2").arg(ToolHints::tr(mode_.name), uses.join("; "));
}

// Appends ten rows under one shared heading: the placing actions of each draw target, and the
// buttons the draw targets leave unused. KeysHelpRows adds them right after the mode rows.
void AddTargetRows(std::vector<KeyHelpRow>& rows) {
    const QString placing = ToolHints::tr("Draw targets (modes Area, Block, Fill, Limit)");
    rows.push_back(
        {placing, ToolHints::tr("Tools > Big Tile, or a click in Tile / Tile Detail"),
         ToolHints::tr(
             "Area, Block and Fill paint big tiles, Limit floods marks (see the modes)")});
    rows.push_back({placing, ToolHints::tr("Tools > Small Tile, or a click in Small Tile"),
                    ToolHints::tr("only Area paints small tiles; Erase with Alt removes them")});
    rows.push_back({placing, ToolHints::tr("Object: left click"),
                    ToolHints::tr("puts the picture chosen in the Objects palette on the cell")});
    rows.push_back({placing, ToolHints::tr("Object: Alt + left click"),
                    ToolHints::tr("removes the cell's object (its front mark stays)")});
    rows.push_back({placing, ToolHints::tr("Object: Ctrl + left click"),
                    ToolHints::tr("puts the picture and flips the cell's front mark")});
    rows.push_back(
        {placing, ToolHints::tr("Object Tile Set: left click"),
         ToolHints::tr(
             "stamps the Object Set palette's set with its origin on the cell; a beep, and nothing "
             "changed, when one of its objects would land on an object")});
    rows.push_back({placing, ToolHints::tr("Light Effect: left click"),
                    ToolHints::tr("asks for the cell's light value (0 to 4)")});
    rows.push_back({placing, ToolHints::tr("Light Effect: Alt + left click"),
                    ToolHints::tr("the same, only on a cell that has a light (a "
                                  "beep otherwise)")});
    rows.push_back({placing, ToolHints::tr("Update Door: left click"),
                    ToolHints::tr("asks for the door's number, core flag and offset")});
    rows.push_back({placing, ToolHints::tr("right or middle button"),
                    ToolHints::tr("nothing (only Erase, Attrib and Limit use them)")});
}

// Appends the map view's scrolling, zooming, panning and undo keys under the "Map view" heading.
// KeysHelpRows adds them after the tool-bar rows.
void AddMapKeys(std::vector<KeyHelpRow>& rows) {
    const QString map = ToolHints::tr("Map view");
    rows.push_back({map, ToolHints::tr("Ctrl+Z, Ctrl+F11"),
                    ToolHints::tr("undo: the map as it was before the last edit that took a "
                                  "snapshot (one step; Erase and Attrib take none)")});
    rows.push_back({map, ToolHints::tr("F5"), ToolHints::tr("repaint the whole map")});
    rows.push_back(
        {map, ToolHints::tr("wheel, Shift+wheel"), ToolHints::tr("scroll up and down, sideways")});
    rows.push_back({map, ToolHints::tr("Ctrl+wheel"),
                    ToolHints::tr("zoom about the mouse, as \"z\" and \"Z\" do")});
    rows.push_back(
        {map, ToolHints::tr("arrow keys, Page Up/Down"), ToolHints::tr("scroll the view")});
    rows.push_back({map, ToolHints::tr("middle-drag"),
                    ToolHints::tr("pan the view (not in Erase, Attrib and Limit, which use the middle button)")});
    rows.push_back({map, ToolHints::tr("Space + left-drag"), ToolHints::tr("pan the view")});
    rows.push_back(
        {map, ToolHints::tr("mouse move"),
         ToolHints::tr("the cell under the mouse in the status bar and the Cell Inspector")});
}

// Short form of ToolHints::tr with the same context, so strings passed here and to ToolHints::tr
// share their translations.
QString T(const char* text) { return QCoreApplication::translate("mapedit::ToolHints", text); }

// Appends the Select mode rows, then the Paste rows, each block under its own heading string.
void AddRegionRows(std::vector<KeyHelpRow>& rows) {
    const QString select = T("Select mode (\"Select\" button, Edit > Select)");
    rows.push_back({select, T("left-drag"), T("selects the rectangle (whole big tiles while Background is among "
                                             "Edit > Layers)")});
    rows.push_back({select, T("Shift-drag, Ctrl-drag"), T("adds the rectangle, removes it")});
    rows.push_back({select, T("Shift-click, Ctrl-click"), T("adds the cell, removes it")});
    rows.push_back({select, T("click outside the selection"), T("empties the selection")});
    rows.push_back({select, T("double click, Shift + double click"),
                    T("selects (adds) every cell holding the same picture in the first chosen layer filled there")});
    rows.push_back({select, T("Esc"), T("empties the selection")});
    const QString paste = T("Paste (Ctrl+V)");
    rows.push_back({paste, T("mouse move"), T("the copied cells follow the mouse, half transparent")});
    rows.push_back({paste, T("left click"), T("puts them there; every further click puts another copy")});
    rows.push_back({paste, T("Esc, or another mode"), T("stops pasting")});
    rows.push_back({paste, T("Edit > Skip Empty"), T("a copied layer that is empty leaves the map's layer alone")});
}

// Appends one row per entry of MenuShortcuts, in that table's order, all under the "Menus"
// heading.
void AddMenuKeys(std::vector<KeyHelpRow>& rows) {
    for (const MenuShortcut& s : MenuShortcuts()) {
        // As the menus show them, in the language in use.
        const QString menu = QCoreApplication::translate("mapedit::MainWindow", s.menu).remove('&');
        const QString item = QCoreApplication::translate("mapedit::MainWindow", s.item).remove('&');
        // The keys are stored in QKeySequence's portable text and shown in the platform's native
        // form. An entry with menu "&File", item "&Open" and keys "Ctrl+O" gives the row Menus,
        // Ctrl+O, "File > Open".
        rows.push_back(
            {ToolHints::tr("Menus"),
             QKeySequence(QString::fromLatin1(s.keys)).toString(QKeySequence::NativeText),
             QString("%1 > %2").arg(menu, item)});
    }
}

// Appends the rows of the palettes, of the object-set Editor and of Help. Groups with several rows
// build their heading string once and reuse it.
void AddToolWindowKeys(std::vector<KeyHelpRow>& rows) {
    rows.push_back(
        {ToolHints::tr("Tile palette"), ToolHints::tr("click"),
         ToolHints::tr("the set that Area and Fill paint; the draw target becomes Big Tile")});
    rows.push_back({ToolHints::tr("Tile palette"), ToolHints::tr("F1"),
                    ToolHints::tr("flags or unflags the set (\"#\", kept in Tile.atr)")});
    rows.push_back(
        {ToolHints::tr("Tile palette"), ToolHints::tr("F5"), ToolHints::tr("repaint the map")});
    rows.push_back({ToolHints::tr("Tile Detail palette"), ToolHints::tr("click"),
                    ToolHints::tr("the picture Block puts; switches to Block on big tiles")});
    rows.push_back({ToolHints::tr("Small Tile palette"), ToolHints::tr("click"),
                    ToolHints::tr("the set Area paints on the Small Tile target")});
    rows.push_back({ToolHints::tr("Objects palette"), ToolHints::tr("click"),
                    ToolHints::tr("the picture the Object target puts")});
    const QString sets = ToolHints::tr("Object Set palette");
    rows.push_back(
        {sets, ToolHints::tr("click"), ToolHints::tr("the set the Object Tile Set target stamps")});
    rows.push_back(
        {sets, ToolHints::tr("double click, Enter"), ToolHints::tr("edit the set in the Editor")});
    rows.push_back({sets, ToolHints::tr("Ctrl+Insert, Shift+Insert"),
                    ToolHints::tr("copy the set, paste it into the row")});
    rows.push_back({sets, ToolHints::tr("Insert"), ToolHints::tr("a new empty row")});
    rows.push_back({sets, ToolHints::tr("Delete, Ctrl+Delete"),
                    ToolHints::tr("remove an empty row; Ctrl also removes a set")});
    rows.push_back({sets, ToolHints::tr("F5"), ToolHints::tr("repaint the map")});
    const QString editor = ToolHints::tr("Editor (object sets)");
    rows.push_back(
        {editor, ToolHints::tr("F1, F2"), ToolHints::tr("the \"Tile\" and \"Obj\" modes")});
    rows.push_back(
        {editor, ToolHints::tr("F3 or F7, F4 or F8"), ToolHints::tr("switch \"MFR\", \"MBK\"")});
    rows.push_back({editor, ToolHints::tr("F5"), ToolHints::tr("repaint the composition")});
    rows.push_back({editor, ToolHints::tr("Ctrl + click"),
                    ToolHints::tr("removes everything the set holds at the cell")});
    rows.push_back({ToolHints::tr("Help"),
                    ToolHints::tr("F1 (not in the Tile palette or the Editor)"),
                    ToolHints::tr("this window")});
}

} // namespace

// Gives the same text as that mode's rows in KeysHelpRows, joined into one line.
QString ModeHint(EditMode mode) {
    return ModeText(mode);
}

// Searches kButtonHints in order and returns on the first entry whose text equals buttonText
// exactly; case counts, so "z" and "Z" give different hints. "Lt" gives "Lt: Segment editing: move
// the segment window one segment left", and an unknown text gives an empty QString.
QString ButtonHint(const QString& buttonText) {
    for (const auto& [text, hint] : kButtonHints)
        if (buttonText == QLatin1String(text))
            return QString("%1: %2").arg(buttonText, ToolHints::tr(hint));
    return {};
}

// Null window pointers in AppWindows are skipped, so only the palettes that exist get a tooltip.
// Calling this again overwrites the earlier tooltips.
void SetPaletteHints(const AppWindows& w) {
    const std::pair<QWidget*, QString> hints[] = {
        {w.tilePalette,
         ToolHints::tr(
             "Tile: click a set to paint big tiles with Area and Fill; F1 flags the set with #")},
        {w.tileDetail,
         ToolHints::tr(
             "Tile Detail: click a picture to put it with Block (Alt clears, Ctrl-drag repeats)")},
        {w.smallTile, ToolHints::tr("Small Tile: click a set to paint small tiles with Area; "
                                    "Ctrl-drag paints along the path")},
        {w.objectBrowser,
         ToolHints::tr(
             "Objects: click a picture, then left-click the map to put it; Alt-click removes, "
             "Ctrl flips the front mark")},
        {w.objectSetPalette,
         ToolHints::tr("Object Set: click a set, then left-click the map to stamp it; Enter edits, "
                       "Ctrl+Insert copies, Shift+Insert pastes")},
    };
    for (const auto& [window, hint] : hints)
        if (window) window->setToolTip(hint);
}

// Builds the rows in a fixed order: modes, draw targets, Select and Paste, tool bar, map view,
// menus, tool windows.
std::vector<KeyHelpRow> KeysHelpRows() {
    std::vector<KeyHelpRow> rows;
    // Six is the number of entries in kModes. Each mode's heading reads "%1 mode (%2)", for
    // example "Block mode (Big Tile)", and each of its uses becomes one row under that heading.
    for (int m = 0; m < 6; ++m) {
        const ModeUses& mode = kModes[m];
        const QString where = ToolHints::tr("%1 mode (%2)")
                                  .arg(ToolHints::tr(mode.name), ToolHints::tr(mode.targets));
        for (const Use& use : mode.uses)
            rows.push_back({where, ToolHints::tr(use.keys), ToolHints::tr(use.does)});
    }
    AddTargetRows(rows);
    AddRegionRows(rows);
    // The button text is put in quotes without translation, so the Lt entry shows as "Lt" in
    // quotes.
    for (const auto& [text, hint] : kButtonHints)
        rows.push_back({ToolHints::tr("Tool bar"), QString("\"%1\"").arg(QLatin1String(text)),
                        ToolHints::tr(hint)});
    AddMapKeys(rows);
    AddMenuKeys(rows);
    AddToolWindowKeys(rows);
    return rows;
}

} // namespace mapedit
