/*
 * Builds a layer box, FROM and TO fields and a scope choice. Every change to them calls recount,
 * which reads a rule from the fields, enables Replace only when the rule reads and fits, and shows
 * either the number of matching cells or what is missing. Replace runs the replace through the
 * session and stores its count before accepting. run() returns that stored count, which prepare()
 * clears first, so a run closed any other way gives nothing.
 */
#include "app/dialogs/replace_dialog.h"

#include "app/dialogs/layer_value_validator.h"
#include "core/regions/layer_values.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace mapedit {
namespace {

// The layers that have a value (marks have none), in the table's order.
constexpr RegionLayer kValueLayers[] = {RegionLayer::Background, RegionLayer::Middle, RegionLayer::Objects,
                                        RegionLayer::Lights, RegionLayer::Doors};

QString Q(const std::string& text) { return QString::fromStdString(text); }

} // namespace

ReplaceDialog::ReplaceDialog(EditorSession& session, QWidget* parent)
    : QDialog(parent), session_(session), layer_(new QComboBox(this)), from_(new QLineEdit(this)),
      to_(new QLineEdit(this)), inSelection_(new QRadioButton(tr("In the selection"), this)),
      wholeMap_(new QRadioButton(tr("In the whole map"), this)), count_(new QLabel(this)) {
    setWindowTitle(tr("Replace"));
    // Each item carries its layer as data. rule(), recount() and the validators read it back
    // through currentData, and prepare() finds an item by it with findData.
    for (RegionLayer layer : kValueLayers) layer_->addItem(QLatin1String(LayerName(layer)), int(layer));
    // Both fields take only what the chosen layer can hold.
    const auto chosen = [this] { return RegionLayer(layer_->currentData().toInt()); };
    from_->setValidator(new LayerValueValidator(chosen, from_));
    to_->setValidator(new LayerValueValidator(chosen, to_));
    // The button group makes the two scope buttons exclusive and gives recount one toggled signal.
    auto* scope = new QButtonGroup(this);
    scope->addButton(inSelection_);
    scope->addButton(wholeMap_);
    auto* form = new QFormLayout;
    form->addRow(tr("Layer"), layer_);
    form->addRow(tr("From"), from_);
    form->addRow(tr("To"), to_);
    form->addRow(inSelection_);
    form->addRow(wholeMap_);
    auto* hint = new QLabel(tr("Values as the map stores them (picture + 1); objects as LIBRARY:VALUE."), this);
    hint->setWordWrap(true);
    count_->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    // Replace has the accept role, but `accepted` is routed to replaceNow rather than accept. The
    // dialog therefore closes only after the replace has run.
    replace_ = buttons->addButton(tr("Replace"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &ReplaceDialog::replaceNow);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(count_);
    layout->addWidget(buttons);
    // These four connections cover every input: the count is recomputed whenever the layer, either
    // value or the scope changes.
    connect(layer_, &QComboBox::currentIndexChanged, this, &ReplaceDialog::recount);
    connect(from_, &QLineEdit::textChanged, this, &ReplaceDialog::recount);
    connect(to_, &QLineEdit::textChanged, this, &ReplaceDialog::recount);
    connect(scope, &QButtonGroup::buttonToggled, this, &ReplaceDialog::recount);
}

void ReplaceDialog::prepare(const std::optional<LayerValueAt>& start) {
    // Cleared so that a run closed without Replace does not return an earlier run's count.
    replaced_.reset();
    if (start) {
        // Without a start, the layer and FROM keep what the last run left in them.
        layer_->setCurrentIndex(layer_->findData(int(start->layer)));
        from_->setText(Q(LayerValueText(start->layer, start->value)));
    }
    to_->clear();
    // With no selection, the selection choice is disabled and the whole map is checked; otherwise
    // the selection is checked.
    const bool selected = !session_.regions().selection().empty();
    inSelection_->setEnabled(selected);
    (selected ? inSelection_ : wholeMap_)->setChecked(true);
    recount();
    (from_->text().isEmpty() ? from_ : to_)->setFocus();
}

std::optional<size_t> ReplaceDialog::run(const std::optional<LayerValueAt>& start) {
    prepare(start);
    exec();
    return replaced_;
}

std::optional<ReplaceRule> ReplaceDialog::rule() const {
    const auto layer = RegionLayer(layer_->currentData().toInt());
    const std::optional<LayerValue> from = ParseLayerValue(layer, from_->text().trimmed().toStdString());
    const std::optional<LayerValue> to = ParseLayerValue(layer, to_->text().trimmed().toStdString());
    // Nothing is returned when either text does not read, or when ReplaceMisfit finds that the
    // pair does not fit the layer.
    if (!from || !to) return std::nullopt;
    const ReplaceRule r{layer, *from, *to};
    if (ReplaceMisfit(r)) return std::nullopt;
    return r;
}

bool ReplaceDialog::inSelection() const { return inSelection_->isChecked(); }

void ReplaceDialog::recount() {
    const std::optional<ReplaceRule> r = rule();
    replace_->setEnabled(r.has_value());
    if (!r) {
        const auto layer = RegionLayer(layer_->currentData().toInt());
        const std::optional<LayerValue> from = ParseLayerValue(layer, from_->text().trimmed().toStdString());
        const std::optional<LayerValue> to = ParseLayerValue(layer, to_->text().trimmed().toStdString());
        // Values that read but that the layer cannot hold (a layer chosen
        // after they were typed): the layer's range says why.
        if (from && to) {
            count_->setText(Q(ReplaceMisfit({layer, *from, *to}).value_or(std::string())));
            return;
        }
        // Here at least one value does not read, so the message names the form the layer expects.
        const bool objects = layer == RegionLayer::Objects;
        count_->setText(objects ? tr("Type both values as LIBRARY:VALUE.") : tr("Type both values as numbers."));
        return;
    }
    const size_t n = session_.regions().countReplace(*r, inSelection());
    // One cell gets its own singular sentence; any other count, zero included, uses the plural.
    count_->setText(n == 1 ? tr("1 cell holds this value.") : tr("%1 cells hold this value.").arg(n));
}

void ReplaceDialog::replaceNow() {
    const std::optional<ReplaceRule> r = rule();
    // The rule is read again from the fields at the moment of the click.
    if (!r) return;
    // The count the session returns becomes run()'s result.
    replaced_ = session_.regions().replace(*r, inSelection());
    accept();
}

} // namespace mapedit
