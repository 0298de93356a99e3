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
namespace {

// Each use of a mode is a table row, and the mode's tooltip lists them all.
struct Use {
    const char* keys;
    const char* does;
};
struct ModeUses {
    const char* name;
    const char* targets; // the draw targets it acts on
    std::vector<Use> uses;
};

const ModeUses kModes[] = {
    {"Area", "Big Tile and Small Tile",
     {{"left click", "paints a 4 x 4 patch of the Tile palette's set (Small Tile target: a patch of the small "
                     "set) with fitted edges"},
      {"Ctrl-drag", "paints along the path"}}},
    {"Block", "Big Tile",
     {{"left click", "puts the Tile Detail picture on the 2 x 2 slot"},
      {"Alt-click", "clears the slot"},
      {"Ctrl- or Alt-drag", "repeats along the path"}}},
    {"Fill", "Big Tile",
     {{"left click", "fills the joined centre pieces (or empty slots) with the Tile palette's set"}}},
    {"Limit", "Big Tile",
     {{"left click", "floods the background mark over the unmarked cells, up to marked ones"},
      {"right click", "the same with the front mark"}}},
    {"Attrib", "every draw target",
     {{"left click or drag", "sets the background mark"},
      {"right click or drag", "sets the front mark"},
      {"Ctrl", "clears the mark instead"},
      {"Shift", "a 5 x 5 brush"}}},
    {"Erase", "every draw target",
     {{"any click, left-drag", "removes the object, its animation and door"},
      {"Ctrl", "3 x 3 cells, background marks too"},
      {"Shift", "21 x 21 cells"},
      {"Alt", "the middle tile instead of the object"}}},
};

const std::pair<const char*, const char*> kButtonHints[] = {
    {"z", "Smaller view (zoom steps down to 100:5); Ctrl+wheel towards you does it about the mouse"},
    {"Z", "Larger view (zoom steps up to 100:100); Ctrl+wheel away from you does it about the mouse"},
    {"Lt", "Segment editing: move the segment window one segment left"},
    {"Rt", "Segment editing: move the segment window one segment right"},
    {"Up", "Segment editing: move the segment window one segment up"},
    {"Dn", "Segment editing: move the segment window one segment down"},
    {"Help", "About the editor; F1 shows the keys and the mouse"},
    {"Exit", "Leave the editor (Ctrl+Q); unsaved changes are asked about first"},
    {"Select", "Select mode: drag a rectangle to select cells (Shift adds, Ctrl removes), double-click selects "
               "the same picture, Esc clears; Edit menu: Ctrl+C, Ctrl+X, Delete, Ctrl+V"},
};

QString ModeText(EditMode mode) {
    const ModeUses& mode_ = kModes[size_t(mode)];
    QStringList uses;
    for (const Use& use : mode_.uses) uses << QString("%1 %2").arg(QLatin1String(use.keys), QLatin1String(use.does));
    return QString("%1: %2").arg(QLatin1String(mode_.name), uses.join("; "));
}

void AddTargetRows(std::vector<KeyHelpRow>& rows) {
    const QString placing = "Draw targets (modes Area, Block, Fill, Limit)";
    rows.push_back({placing, "Tools > Big Tile, or a click in Tile / Tile Detail",
                    "Area, Block and Fill paint big tiles, Limit floods marks (see the modes)"});
    rows.push_back({placing, "Tools > Small Tile, or a click in Small Tile",
                    "only Area paints small tiles; Erase with Alt removes them"});
    rows.push_back({placing, "Object: left click", "puts the picture chosen in the Objects palette on the cell"});
    rows.push_back({placing, "Object: Alt + left click", "removes the cell's object (its front mark stays)"});
    rows.push_back({placing, "Object: Ctrl + left click", "puts the picture and flips the cell's front mark"});
    rows.push_back({placing, "Object Tile Set: left click",
                    "stamps the Object Set palette's set with its origin on the cell; a beep, and nothing "
                    "changed, when one of its objects would land on an object"});
    rows.push_back({placing, "Light Effect: left click", "asks for the cell's light value (0 to 4)"});
    rows.push_back({placing, "Light Effect: Alt + left click", "the same, only on a cell that has a light (a "
                                                              "beep otherwise)"});
    rows.push_back({placing, "Update Door: left click", "asks for the door's number, core flag and offset"});
    rows.push_back({placing, "right or middle button", "nothing (only Erase, Attrib and Limit use them)"});
}

void AddMapKeys(std::vector<KeyHelpRow>& rows) {
    const QString map = "Map view";
    rows.push_back({map, "Ctrl+Z, Ctrl+F11", "undo: the map as it was before the last edit that took a "
                                            "snapshot (one step; Erase and Attrib take none)"});
    rows.push_back({map, "F5", "repaint the whole map"});
    rows.push_back({map, "wheel, Shift+wheel", "scroll up and down, sideways"});
    rows.push_back({map, "Ctrl+wheel", "zoom about the mouse, as \"z\" and \"Z\" do"});
    rows.push_back({map, "arrow keys, Page Up/Down", "scroll the view"});
    rows.push_back({map, "mouse move", "the cell under the mouse in the status bar and the Cell Inspector"});
}

QString T(const char* text) { return QCoreApplication::translate("mapedit::ToolHints", text); }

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

void AddMenuKeys(std::vector<KeyHelpRow>& rows) {
    for (const MenuShortcut& s : MenuShortcuts()) {
        const QString menu = QString::fromLatin1(s.menu).remove('&');
        const QString item = QString::fromUtf8(s.item).remove('&');
        rows.push_back({"Menus", QKeySequence(QString::fromLatin1(s.keys)).toString(QKeySequence::NativeText),
                        QString("%1 > %2").arg(menu, item)});
    }
}

void AddToolWindowKeys(std::vector<KeyHelpRow>& rows) {
    rows.push_back({"Tile palette", "click", "the set that Area and Fill paint; the draw target becomes Big Tile"});
    rows.push_back({"Tile palette", "F1", "flags or unflags the set (\"#\", kept in Tile.atr)"});
    rows.push_back({"Tile palette", "F5", "repaint the map"});
    rows.push_back({"Tile Detail palette", "click", "the picture Block puts; switches to Block on big tiles"});
    rows.push_back({"Small Tile palette", "click", "the set Area paints on the Small Tile target"});
    rows.push_back({"Objects palette", "click", "the picture the Object target puts"});
    const QString sets = "Object Set palette";
    rows.push_back({sets, "click", "the set the Object Tile Set target stamps"});
    rows.push_back({sets, "double click, Enter", "edit the set in the Editor"});
    rows.push_back({sets, "Ctrl+Insert, Shift+Insert", "copy the set, paste it into the row"});
    rows.push_back({sets, "Insert", "a new empty row"});
    rows.push_back({sets, "Delete, Ctrl+Delete", "remove an empty row; Ctrl also removes a set"});
    rows.push_back({sets, "F5", "repaint the map"});
    const QString editor = "Editor (object sets)";
    rows.push_back({editor, "F1, F2", "the \"Tile\" and \"Obj\" modes"});
    rows.push_back({editor, "F3 or F7, F4 or F8", "switch \"MFR\", \"MBK\""});
    rows.push_back({editor, "F5", "repaint the composition"});
    rows.push_back({editor, "Ctrl + click", "removes everything the set holds at the cell"});
    rows.push_back({"Help", "F1 (not in the Tile palette or the Editor)", "this window"});
}

} // namespace

QString ModeHint(EditMode mode) { return ModeText(mode); }

QString ButtonHint(const QString& buttonText) {
    for (const auto& [text, hint] : kButtonHints)
        if (buttonText == QLatin1String(text)) return QString("%1: %2").arg(buttonText, QLatin1String(hint));
    return {};
}

void SetPaletteHints(const AppWindows& w) {
    const std::pair<QWidget*, const char*> hints[] = {
        {w.tilePalette, "Tile: click a set to paint big tiles with Area and Fill; F1 flags the set with #"},
        {w.tileDetail, "Tile Detail: click a picture to put it with Block (Alt clears, Ctrl-drag repeats)"},
        {w.smallTile, "Small Tile: click a set to paint small tiles with Area; Ctrl-drag paints along the path"},
        {w.objectBrowser, "Objects: click a picture, then left-click the map to put it; Alt-click removes, "
                          "Ctrl flips the front mark"},
        {w.objectSetPalette, "Object Set: click a set, then left-click the map to stamp it; Enter edits, "
                             "Ctrl+Insert copies, Shift+Insert pastes"},
    };
    for (const auto& [window, hint] : hints)
        if (window) window->setToolTip(QString::fromLatin1(hint));
}

std::vector<KeyHelpRow> KeysHelpRows() {
    std::vector<KeyHelpRow> rows;
    for (int m = 0; m < 6; ++m) {
        const ModeUses& mode = kModes[m];
        const QString where = QString("%1 mode (%2)").arg(QLatin1String(mode.name), QLatin1String(mode.targets));
        for (const Use& use : mode.uses) rows.push_back({where, QLatin1String(use.keys), QLatin1String(use.does)});
    }
    AddTargetRows(rows);
    AddRegionRows(rows);
    for (const auto& [text, hint] : kButtonHints)
        rows.push_back({"Tool bar", QString("\"%1\"").arg(QLatin1String(text)), QLatin1String(hint)});
    AddMapKeys(rows);
    AddMenuKeys(rows);
    AddToolWindowKeys(rows);
    return rows;
}

} // namespace mapedit
