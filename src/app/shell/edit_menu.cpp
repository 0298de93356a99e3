#include "app/shell/edit_menu.h"

#include "app/dialogs/replace_dialog.h"
#include "app/shell/system_clipboard.h"

#include <QAction>
#include <QMenu>
#include <QSignalBlocker>

namespace mapedit {
namespace {

struct LayerItem {
    const char* text;
    RegionLayer layer;
};

constexpr LayerItem kLayerItems[] = {
    {QT_TRANSLATE_NOOP("mapedit::EditMenu", "Background"), RegionLayer::Background},
    {QT_TRANSLATE_NOOP("mapedit::EditMenu", "Middle"), RegionLayer::Middle},
    {QT_TRANSLATE_NOOP("mapedit::EditMenu", "Objects"), RegionLayer::Objects},
    {QT_TRANSLATE_NOOP("mapedit::EditMenu", "Marks"), RegionLayer::Marks},
    {QT_TRANSLATE_NOOP("mapedit::EditMenu", "Lights"), RegionLayer::Lights},
    {QT_TRANSLATE_NOOP("mapedit::EditMenu", "Doors"), RegionLayer::Doors},
};

} // namespace

EditMenu::EditMenu(EditorSession& session, QMenu* menu, QWidget* parent)
    : QObject(parent), session_(session), menu_(menu), parent_(parent), clipboard_(new SystemClipboard(session, this)) {
    auto add = [this](const QString& text, auto handler) {
        QAction* action = menu_->addAction(text);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    add(tr("Copy"), [this] { copy(); });
    add(tr("Cut"), [this] { cut(); });
    add(tr("Delete"), [this] { deleteCells(); });
    add(tr("Paste"), [this] { paste(); });
    skipEmpty_ = add(tr("Skip Empty"), [this](bool on) { session_.regionTool().setSkipEmpty(on); });
    skipEmpty_->setCheckable(true);
    menu_->addSeparator();
    selectMode_ = add(tr("Select"), [this](bool on) {
        if (on)
            session_.regionTool().startSelect();
        else
            session_.regionTool().stop();
    });
    selectMode_->setCheckable(true);
    add(tr("Select All"), [this] { session_.regions().selectAll(); });
    add(tr("Select None"), [this] { session_.regions().selectNone(); });
    menu_->addSeparator();
    add(tr("Replace…"), [this] { replace(); });
    menu_->addSeparator();
    buildLayerMenu();
    sync();
}

void EditMenu::buildLayerMenu() {
    QMenu* layers = menu_->addMenu(tr("Layers"));
    allLayers_ = layers->addAction(tr("All Layers"));
    connect(allLayers_, &QAction::triggered, this, [this] {
        session_.regions().setLayers(LayerSet::all());
        sync();
    });
    layers->addSeparator();
    for (const LayerItem& item : kLayerItems) {
        QAction* action = layers->addAction(tr(item.text));
        action->setCheckable(true);
        layers_[size_t(item.layer)] = action;
        connect(action, &QAction::toggled, this, [this, layer = item.layer](bool on) { layerToggled(layer, on); });
    }
}

void EditMenu::layerToggled(RegionLayer layer, bool on) {
    uint8_t bits = session_.regions().layers().bits();
    bits = on ? uint8_t(bits | (1u << int(layer))) : uint8_t(bits & ~(1u << int(layer)));
    session_.regions().setLayers(LayerSet::fromBits(bits)); // the last layer cannot go
    sync();
}

void EditMenu::sync() {
    const RegionTool& tool = session_.regionTool();
    QSignalBlocker blockMode(selectMode_);
    selectMode_->setChecked(tool.active());
    QSignalBlocker blockSkip(skipEmpty_);
    skipEmpty_->setChecked(tool.skipEmpty());
    const LayerSet chosen = session_.regions().layers();
    for (const LayerItem& item : kLayerItems) {
        QAction* action = layers_[size_t(item.layer)];
        QSignalBlocker block(action);
        action->setChecked(chosen.has(item.layer));
    }
}

void EditMenu::copy() {
    if (session_.regions().copy() != RegionResult::Done) return session_.host().beep();
    clipboard_->put();
}

void EditMenu::cut() {
    if (session_.regions().cut() != RegionResult::Done) return session_.host().beep();
    clipboard_->put();
}

void EditMenu::deleteCells() {
    if (session_.regions().deleteCells() != RegionResult::Done) session_.host().beep();
}

void EditMenu::paste() {
    clipboard_->take();
    if (session_.regionTool().startPaste() != RegionResult::Done) session_.host().beep();
}

ReplaceDialog* EditMenu::replaceDialog() {
    if (!replaceDialog_) replaceDialog_ = new ReplaceDialog(session_, parent_);
    return replaceDialog_;
}

void EditMenu::replace(const std::optional<LayerValueAt>& start) { replaceDialog()->run(start); }

} // namespace mapedit
