/*
 * Builds the Edit menu's actions and wires each one to a session call, beeping through the session
 * host when a call reports that nothing was done. Check items follow the session only through
 * sync(), which sets their marks with signals blocked so that no handler runs. The Layers submenu
 * is a StayOpenMenu whose checkable items each toggle one bit of the session's layer set, while
 * All Layers resets the whole set. The system clipboard is filled after a successful Copy or Cut
 * and read before a Paste, and the Replace dialog is created on first use.
 */
#include "app/shell/edit_menu.h"

#include "app/dialogs/replace_dialog.h"
#include "app/shell/system_clipboard.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace mapedit {
namespace {

struct LayerItem {
    // The untranslated source text; tr() translates it where it is shown, which works because the
    // QT_TRANSLATE_NOOP context matches the class's context.
    const char* text;
    RegionLayer layer;
};

// This order sets both the submenu's item order and the order of names in chosenLayersText.
constexpr LayerItem kLayerItems[] = {
    {QT_TRANSLATE_NOOP("mapedit::EditMenu", "Background"), RegionLayer::Background},
    {QT_TRANSLATE_NOOP("mapedit::EditMenu", "Middle"), RegionLayer::Middle},
    {QT_TRANSLATE_NOOP("mapedit::EditMenu", "Objects"), RegionLayer::Objects},
    {QT_TRANSLATE_NOOP("mapedit::EditMenu", "Marks"), RegionLayer::Marks},
    {QT_TRANSLATE_NOOP("mapedit::EditMenu", "Lights"), RegionLayer::Lights},
    {QT_TRANSLATE_NOOP("mapedit::EditMenu", "Doors"), RegionLayer::Doors},
};

// A menu whose check items toggle without closing it, so several layers are
// chosen in one visit.
class StayOpenMenu : public QMenu {
public:
    using QMenu::QMenu;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QAction* action = actionAt(event->position().toPoint());
        // A checkable, enabled item toggles and the menu stays open; any other item goes to QMenu,
        // which closes the menu as usual.
        if (action && action->isCheckable() && action->isEnabled()) {
            action->trigger();
            return;
        }
        QMenu::mouseReleaseEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        QAction* action = activeAction();
        // Space does the same from the keyboard for the highlighted item.
        if (event->key() == Qt::Key_Space && action && action->isCheckable() && action->isEnabled()) {
            action->trigger();
            return;
        }
        QMenu::keyPressEvent(event);
    }
};

} // namespace

EditMenu::EditMenu(EditorSession& session, QMenu* menu, QWidget* parent)
    : QObject(parent), session_(session), menu_(menu), parent_(parent), clipboard_(new SystemClipboard(session, this)) {
    // A handler that takes a bool receives the checked state carried by triggered.
    auto add = [this](const QString& text, auto handler) {
        QAction* action = menu_->addAction(text);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    add(tr("Copy"), [this] { copy(); });
    add(tr("Cut"), [this] { cut(); });
    add(tr("Delete"), [this] { deleteCells(); });
    add(tr("Paste"), [this] { paste(); });
    // The check state left by the click is passed on as the new skip-empty setting.
    skipEmpty_ = add(tr("Skip Empty"), [this](bool on) { session_.regionTool().setSkipEmpty(on); });
    skipEmpty_->setCheckable(true);
    menu_->addSeparator();
    // Unchecking leaves select mode by stopping the region tool.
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
    // After the region items: the History one row at a time, and the tools
    // that take a cell's picture and paint the selection with it.
    menu_->addSeparator();
    stepBack_ = add(tr("Step Back"), [this] {
        // Beeps when the step reports that it did not happen.
        if (!session_.historySteps().stepBack()) session_.host().beep();
    });
    stepForward_ = add(tr("Step Forward"), [this] {
        if (!session_.historySteps().stepForward()) session_.host().beep();
    });
    menu_->addSeparator();
    pick_ = add(tr("Pick"), [this](bool on) { session_.setPickMode(on); });
    pick_->setCheckable(true);
    add(tr("Paint Selection"), [this] {
        if (!session_.paintSelection()) session_.host().beep();
    });
    // Sets the initial check marks from the session.
    sync();
}

void EditMenu::buildLayerMenu() {
    // Parented to the Edit menu, which owns it.
    QMenu* layers = new StayOpenMenu(tr("Layers"), menu_);
    menu_->addMenu(layers);
    allLayers_ = layers->addAction(tr("All Layers"));
    allLayers_->setCheckable(true); // checked while no layer is left out
    // Sets every layer, whatever check state the click leaves on this item.
    connect(allLayers_, &QAction::triggered, this, [this] {
        session_.regions().setLayers(LayerSet::all());
        session_.host().toolStateChanged();
    });
    layers->addSeparator();
    for (const LayerItem& item : kLayerItems) {
        QAction* action = layers->addAction(tr(item.text));
        action->setCheckable(true);
        // Indexed by the layer's enum value, the same index layerAction() uses.
        layers_[size_t(item.layer)] = action;
        // Unlike triggered, toggled also fires on setChecked, which is why sync() blocks these
        // actions' signals.
        connect(action, &QAction::toggled, this, [this, layer = item.layer](bool on) { layerToggled(layer, on); });
    }
}

void EditMenu::layerToggled(RegionLayer layer, bool on) {
    uint8_t bits = session_.regions().layers().bits();
    // One bit per layer, at the enum value. With bits 0b000101, turning layer 1 on gives 0b000111
    // and turning layer 0 off gives 0b000100.
    bits = on ? uint8_t(bits | (1u << int(layer))) : uint8_t(bits & ~(1u << int(layer)));
    session_.regions().setLayers(LayerSet::fromBits(bits)); // the last layer cannot go
    session_.host().toolStateChanged(); // the status field shows the choice
}

void EditMenu::sync() {
    const RegionTool& tool = session_.regionTool();
    // Each blocker lasts to the end of its scope, so setChecked here changes only the marks and
    // never calls back into the session.
    QSignalBlocker blockPick(pick_);
    pick_->setChecked(session_.pickMode());
    QSignalBlocker blockMode(selectMode_);
    selectMode_->setChecked(tool.active());
    QSignalBlocker blockSkip(skipEmpty_);
    skipEmpty_->setChecked(tool.skipEmpty());
    const LayerSet chosen = session_.regions().layers();
    {
        QSignalBlocker blockAll(allLayers_);
        // All Layers is checked only when the set equals the full set.
        allLayers_->setChecked(chosen == LayerSet::all());
    }
    for (const LayerItem& item : kLayerItems) {
        QAction* action = layers_[size_t(item.layer)];
        QSignalBlocker block(action);
        action->setChecked(chosen.has(item.layer));
    }
}

QString EditMenu::chosenLayersText() const {
    const LayerSet chosen = session_.regions().layers();
    if (chosen == LayerSet::all()) return {};
    QStringList names;
    for (const LayerItem& item : kLayerItems)
        if (chosen.has(item.layer)) names << tr(item.text);
    // Example: with Objects and Lights chosen, the two translated names are joined as
    // Objects+Lights.
    return names.join('+');
}

void EditMenu::copy() {
    // The clipboard is written only after the region copy succeeds; otherwise there is only a
    // beep.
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
    // The system clipboard is read first, even if the paste then fails to start, so the paste
    // works with what the clipboard holds.
    clipboard_->take();
    if (session_.regionTool().startPaste() != RegionResult::Done) session_.host().beep();
}

ReplaceDialog* EditMenu::replaceDialog() {
    // Created once on first use and kept, with parent_ as its Qt parent.
    if (!replaceDialog_) replaceDialog_ = new ReplaceDialog(session_, parent_);
    return replaceDialog_;
}

void EditMenu::replace(const std::optional<LayerValueAt>& start) { replaceDialog()->run(start); }

} // namespace mapedit
