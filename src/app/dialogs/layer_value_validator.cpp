#include "app/dialogs/layer_value_validator.h"

#include <optional>

namespace mapedit {
namespace {

// Whether one number of a value (the value, or an object's library) fits
// the layer; nothing while the text is no number yet. A single-number
// layer's reading is the plain number reading the script and `dump` share.
std::optional<bool> partFits(RegionLayer layer, const QString& text, bool library) {
    const std::optional<LayerValue> read = ParseLayerValue(RegionLayer::Lights, text.toStdString());
    if (!read) return std::nullopt;
    return FitsLayer(layer, library ? LayerValue{0, read->value} : LayerValue{read->value, 0});
}

} // namespace

LayerValueValidator::LayerValueValidator(std::function<RegionLayer()> layer, QObject* parent)
    : QValidator(parent), layer_(std::move(layer)) {}

QValidator::State LayerValueValidator::validate(QString& input, int&) const {
    const RegionLayer layer = layer_();
    const QString text = input.trimmed();
    // Objects are LIBRARY:VALUE; the library alone is checked while it is typed.
    const qsizetype colon = text.indexOf(u':');
    const bool objects = layer == RegionLayer::Objects;
    const QString first = objects && colon >= 0 ? text.left(colon) : text;
    if (partFits(layer, first, objects) == false) return Invalid;
    if (objects && colon >= 0 && partFits(layer, text.mid(colon + 1), false) == false) return Invalid;
    const std::optional<LayerValue> value = ParseLayerValue(layer, text.toStdString());
    return value && FitsLayer(layer, *value) ? Acceptable : Intermediate;
}

} // namespace mapedit
