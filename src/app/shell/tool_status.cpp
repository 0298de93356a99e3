/*
 * Turns the session's tool state into status-bar texts. ToolStatusText joins up to three parts
 * with " · ": the edit mode, the draw target, and what PickText finds picked for that target.
 * Select mode replaces the whole text. HiddenLayersText lists the layers and view extras that are
 * switched off, by their menu words.
 */
#include "app/shell/tool_status.h"

#include "core/map/map_grid.h"
#include "core/session/editor_session.h"

#include <QCoreApplication>
#include <QStringList>

namespace mapedit {
namespace {

// Tr looks words up as the main window's strings, so mode, target and layer names match the menus.
// TrStatus is for words used only in this status text.
QString Tr(const char* text) { return QCoreApplication::translate("mapedit::MainWindow", text); }
QString TrStatus(const char* text) { return QCoreApplication::translate("mapedit::ToolStatus", text); }

// Returns source texts that are not yet translated; an unlisted value gives an empty string.
const char* ModeText(EditMode mode) {
    switch (mode) {
    case EditMode::Area: return "Area";
    case EditMode::Block: return "Block";
    case EditMode::Fill: return "Fill";
    case EditMode::Limit: return "Limit";
    case EditMode::Attrib: return "Attrib";
    case EditMode::Erase: return "Erase";
    }
    return "";
}

const char* TargetText(DrawTarget target) {
    switch (target) {
    case DrawTarget::BigTile: return "Big Tile";
    case DrawTarget::SmallTile: return "Small Tile";
    case DrawTarget::Object: return "Object";
    case DrawTarget::ObjectSet: return "Object Tile Set";
    case DrawTarget::Light: return "Light Effect";
    case DrawTarget::Door: return "Update Door";
    // Unnamed2 and any unlisted value give nullptr, which ToolStatusText shows as "no target".
    case DrawTarget::Unnamed2: break;
    }
    return nullptr;
}

QString PickText(const EditorSession& s) {
    const ToolState& tools = s.tools();
    switch (tools.drawTarget) {
    case DrawTarget::BigTile:
        if (tools.editMode == EditMode::Block) {
            // A negative number means no picture is chosen.
            const int picture = s.selectedTile();
            return picture < 0 ? TrStatus("no picture") : TrStatus("picture %1").arg(picture);
        }
        return TrStatus("set %1").arg(tools.curTileSet);
    case DrawTarget::SmallTile:
        return TrStatus("set %1").arg(tools.curSmallSet);
    case DrawTarget::Object: {
        const int object = s.objectBrowser().selectedObjectNumber();
        if (object < 0) return TrStatus("no object");
        // Splits the number into library and picture: an object number of 2 × kObjectMultiplier +
        // 15 shows as "2:15".
        return QStringLiteral("%1:%2").arg(object / kObjectMultiplier).arg(object % kObjectMultiplier);
    }
    case DrawTarget::ObjectSet: {
        const int row = s.objectSets().currentRow();
        // Rows are shown counting from 1, so current row 0 reads "set #1".
        return s.objectSets().currentSet() ? TrStatus("set #%1").arg(row + 1) : TrStatus("no set");
    }
    // Light, Door and any other target pick nothing, so the status then has only the mode and the
    // target.
    default:
        return {};
    }
}

} // namespace

QString ToolStatusText(const EditorSession& s) {
    // An active region tool shows only "Select", with no mode or target.
    if (s.regionTool().active()) return Tr("Select");
    const char* target = TargetText(s.tools().drawTarget);
    QStringList parts{Tr(ModeText(s.tools().editMode)), target ? Tr(target) : TrStatus("no target")};
    const QString pick = PickText(s);
    if (!pick.isEmpty()) parts << pick;
    return parts.join(QStringLiteral(" · "));
}

QString HiddenLayersText(const EditorSession& s) {
    const std::pair<bool, const char*> layers[] = {
        {s.layerChecked(Layer::Background), "Backround Tile"},
        {s.layerChecked(Layer::Middle), "Middle Tile"},
        {s.layerChecked(Layer::Objects), "Objects"},
        {s.viewExtraShown(ViewExtra::Lights), "Lights"},
        {s.viewExtraShown(ViewExtra::Doors), "Door Labels"},
        {s.viewExtraShown(ViewExtra::RegionOverlay), "Region Overlay"},
    };
    QStringList hidden;
    // Only the entries switched off are listed, in the table's order. With Objects and Lights off
    // the result is "Objects, Lights".
    for (const auto& [shown, text] : layers)
        if (!shown) hidden << Tr(text);
    return hidden.join(QStringLiteral(", "));
}

} // namespace mapedit
