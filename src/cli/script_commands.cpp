/*
 * Holds the script's command table in one constant array and gives three views of it: the whole
 * span, a lookup by name and a help listing grouped by section. The listing prints a section
 * header each time the section changes from the row before, so rows of one section must stand
 * together or their header appears twice. The order of the rows is the order of the help text.
 */
#include "script_commands.h"

#include <string>

namespace mapedit::cli {
namespace {

// Section titles are shared by their rows; PrintScriptCommands compares them as text through
// string_view, not as pointers.
constexpr char kDocument[] = "Document (File menu)";
constexpr char kView[] = "View (zoom, layers, map scroll)";
constexpr char kPalettes[] = "Palettes and tool state";
constexpr char kMouse[] = "Mouse on the map and the dialogs it opens";
constexpr char kCellMove[] = "Cell move";
constexpr char kSegments[] = "Segments";
constexpr char kRegions[] = "Regions";
constexpr char kOutput[] = "Looking at the result";
constexpr char kSteps[] = "History steps, pick and painting a selection";

// FindScriptCommand returns the first row with a given name, so a repeated name would make the
// later row unreachable.
constexpr ScriptCommand kCommands[] = {
    {kDocument, "new", "new W H"},
    {kDocument, "open", "open PATH"},
    {kDocument, "open-old", "open-old PATH"},
    {kDocument, "save", "save PATH"},
    {kDocument, "saveas", "saveas PATH"},
    {kDocument, "resize", "resize W H"},
    {kDocument, "clear", "clear"},
    {kDocument, "batch-convert", "batch-convert PATH..."},
    {kDocument, "export-bmp", "export-bmp [PATH]"},
    {kView, "zoom-in", "zoom-in"},
    {kView, "zoom-out", "zoom-out"},
    {kView, "layer", "layer background|middle|objects|marks|transparency"},
    {kView, "scroll", "scroll DX DY"},
    {kView, "undo", "undo"},
    {kPalettes, "mode", "mode area|block|fill|limit|attrib|erase"},
    {kPalettes, "target", "target bigtile|smalltile|object|objectset|light|door"},
    {kPalettes, "tileset", "tileset ROW"},
    {kPalettes, "tiledetail", "tiledetail N"},
    {kPalettes, "smallset", "smallset ROW"},
    {kPalettes, "objlib", "objlib ITEM"},
    {kPalettes, "object", "object COL"},
    {kPalettes, "setfile", "setfile PATH"},
    {kPalettes, "setsave", "setsave PATH"},
    {kPalettes, "setrow", "setrow ROW"},
    {kMouse, "press", "press COL ROW [left|right|middle] [MODS]"},
    {kMouse, "drag", "drag COL ROW [left] [right] [MODS]"},
    {kMouse, "answer-light", "answer-light TEXT"},
    {kMouse, "answer-door", "answer-door INDEX OFFSET core|nocore / answer-door cancel"},
    {kCellMove, "cellmove-insert", "cellmove-insert PICTURE OFFSET"},
    {kCellMove, "cellmove-delete", "cellmove-delete PICTURE"},
    {kSegments, "seg-new", "seg-new IDENT COLS ROWS"},
    {kSegments, "seg-save", "seg-save PATH"},
    {kSegments, "seg-open", "seg-open PATH"},
    {kSegments, "seg-view", "seg-view COL ROW"},
    {kSegments, "seg-edit", "seg-edit [yes|no|cancel]"},
    {kSegments, "seg-move", "seg-move left|right|up|down [yes|no|cancel]"},
    {kSegments, "seg-save-all", "seg-save-all"},
    {kSegments, "seg-cancel", "seg-cancel"},
    {kRegions, "select-layers", "select-layers all|NAME[,NAME...]"},
    {kRegions, "select", "select X Y W H [add|remove]"},
    {kRegions, "select-all", "select-all"},
    {kRegions, "select-none", "select-none"},
    {kRegions, "select-same", "select-same X Y [add]"},
    {kRegions, "copy", "copy"},
    {kRegions, "cut", "cut"},
    {kRegions, "delete", "delete"},
    {kRegions, "paste", "paste X Y [skip-empty]"},
    {kRegions, "replace", "replace LAYER FROM TO [selection]"},
    {kOutput, "dump", "dump X Y"},
    {kOutput, "status", "status"},
    {kOutput, "render", "render PATH W H [SX SY]"},
    {kSteps, "step-back", "step-back"},
    {kSteps, "step-forward", "step-forward"},
    {kSteps, "pick", "pick X Y"},
    {kSteps, "paint-selection", "paint-selection"},
};

} // namespace

// A span over the static array, valid for the whole run of the program.
std::span<const ScriptCommand> ScriptCommands() { return kCommands; }

const ScriptCommand* FindScriptCommand(std::string_view name) {
    // A plain scan in table order; the first row whose name matches is returned.
    for (const ScriptCommand& c : kCommands)
        if (name == c.name) return &c;
    // An unknown name, the empty one included, gives nullptr.
    return nullptr;
}

void PrintScriptCommands(std::ostream& out) {
    out << "script commands (one per line; # starts a comment):\n";
    // Starts empty, so the first row, whose section title is not empty, always prints its header.
    std::string_view section;
    for (const ScriptCommand& c : kCommands) {
        if (c.section != section) {
            section = c.section;
            out << "  " << section << ":\n";
        }
        // Each synopsis is indented one step deeper than its section header.
        out << "    " << c.synopsis << "\n";
    }
}

} // namespace mapedit::cli
