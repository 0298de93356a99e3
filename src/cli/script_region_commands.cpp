// Script commands of regions: the layer choice, the selection, copy, cut,
// delete, paste and replace.

#include "script_lexer.h"
#include "script_runner.h"

#include "core/regions/cell_replace.h"
#include "core/regions/layer_values.h"

#include <ostream>

namespace mapedit::cli {
namespace {

// The optional last word of a command: present (true), absent (false), or
// anything else, which is a script error.
bool OptionalWord(const Args& a, size_t index, const char* word) {
    // An index past the end means the word is absent. For example, "paste 3 4" has size 3, so
    // index 3 gives false.
    if (a.size() <= index) return false;
    if (a[index] == word) return true;
    throw ScriptError(a[0] + ": expected " + word + ", got " + a[index]);
}

// The mode word sits at a[5]. "select 0 0 4 4" has size 5 and gives Set; "select 0 0 4 4 add"
// gives Add.
SelectOp SelectWord(const Args& a) {
    if (a.size() <= 5) return SelectOp::Set;
    if (a[5] == "add") return SelectOp::Add;
    if (a[5] == "remove") return SelectOp::Remove;
    throw ScriptError("select: expected add or remove, got " + a[5]);
}

// The name must be a known layer that holds a value (HasValue); anything else is a script error
// and stops the run.
RegionLayer ReplaceLayer(const std::string& name) {
    const std::optional<RegionLayer> layer = LayerFromName(name);
    if (!layer || !HasValue(*layer))
        throw ScriptError("replace: expected background, middle, objects, lights or doors, got " + name);
    return *layer;
}

// A text the layer cannot parse is a script error. For the objects layer the message adds the
// expected L:V shape.
LayerValue ReplaceValue(RegionLayer layer, const std::string& text) {
    const std::optional<LayerValue> v = ParseLayerValue(layer, text);
    if (!v)
        throw ScriptError(std::string("replace: not a value of ") + LayerName(layer) + ": \"" + text + "\"" +
                          (layer == RegionLayer::Objects ? " (expected L:V)" : ""));
    return *v;
}

} // namespace

// The references to the session's regions and to the host are captured by the lambdas below, so
// they are used for as long as the runner keeps its handlers.
void AddRegionCommands(ScriptRunner& runner) {
    RegionEditing& regions = runner.session().regions();
    ScriptHost& host = runner.host();
    // A command that did nothing says why.
    auto report = [&host](RegionResult result) {
        if (result == RegionResult::Done) return true;
        host.messages.push_back(RegionResultText(result));
        return false;
    };

    runner.add("select-layers", [&regions](const Args& a) {
        ExpectArgs(a, 1, 1);
        const std::optional<LayerSet> layers = ParseLayerList(a[1]);
        // A list that does not parse raises a script error (status 2). A region result that is not
        // Done only fails the command (status 1).
        if (!layers) throw ScriptError("select-layers: expected all or layer names separated by commas, got " + a[1]);
        regions.setLayers(*layers);
        return true;
    });
    runner.add("select", [&regions, report](const Args& a) {
        ExpectArgs(a, 4, 5);
        const int x = ParseScriptInt(a[1]), y = ParseScriptInt(a[2]);
        const int w = ParseScriptInt(a[3]), h = ParseScriptInt(a[4]);
        // The optional fifth argument chooses Set, Add or Remove; it is passed with the rectangle.
        return report(regions.select(x, y, w, h, SelectWord(a)));
    });
    runner.add("select-all", [&regions](const Args& a) {
        ExpectArgs(a, 0, 0);
        regions.selectAll();
        return true;
    });
    runner.add("select-none", [&regions](const Args& a) {
        ExpectArgs(a, 0, 0);
        regions.selectNone();
        return true;
    });
    runner.add("select-same", [&regions, report](const Args& a) {
        ExpectArgs(a, 2, 3);
        const int x = ParseScriptInt(a[1]), y = ParseScriptInt(a[2]);
        // The optional word "add" turns the pick into an addition to the current selection.
        return report(regions.selectSame(x, y, OptionalWord(a, 3, "add")));
    });
    runner.add("copy", [&regions, report](const Args& a) {
        ExpectArgs(a, 0, 0);
        return report(regions.copy());
    });
    runner.add("cut", [&regions, report](const Args& a) {
        ExpectArgs(a, 0, 0);
        return report(regions.cut());
    });
    runner.add("delete", [&regions, report](const Args& a) {
        ExpectArgs(a, 0, 0);
        return report(regions.deleteCells());
    });
    runner.add("paste", [&regions, report](const Args& a) {
        ExpectArgs(a, 2, 3);
        const int x = ParseScriptInt(a[1]), y = ParseScriptInt(a[2]);
        // The optional "skip-empty" is passed as true; any other third word is a script error.
        return report(regions.paste(x, y, OptionalWord(a, 3, "skip-empty")));
    });
    runner.add("replace", [&regions, &runner, &host](const Args& a) {
        ExpectArgs(a, 3, 4);
        const RegionLayer layer = ReplaceLayer(a[1]);
        // Both values are parsed before the misfit test, so a value of the wrong form stops the
        // whole run. Only a parsed value the layer cannot hold fails just this command.
        const ReplaceRule rule{layer, ReplaceValue(layer, a[2]), ReplaceValue(layer, a[3])};
        const bool inSelection = OptionalWord(a, 4, "selection");
        // A value the layer cannot hold fails the command; nothing changes.
        if (const std::optional<std::string> misfit = ReplaceMisfit(rule)) {
            host.messages.push_back("replace: " + *misfit);
            return false;
        }
        // Prints the count that replace returns, for example "replaced 12", in the whole map or
        // only in the selection.
        runner.out() << "replaced " << regions.replace(rule, inSelection) << '\n';
        return true;
    });
}

} // namespace mapedit::cli
