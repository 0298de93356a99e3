#pragma once
// What a field of the Replace… dialog takes: a value as `dump` prints the
// layer's field, within the layer's range. A keystroke that would put the
// value outside the range is refused; text that is not a value yet (empty,
// a sign, "2:") may still be typed, and the dialog says what it lacks.

#include "core/regions/layer_values.h"

#include <QValidator>

#include <functional>

namespace mapedit {

class LayerValueValidator : public QValidator {
    Q_OBJECT
public:
    // `layer` gives the layer the dialog has chosen when a text is checked.
    LayerValueValidator(std::function<RegionLayer()> layer, QObject* parent);
    State validate(QString& input, int& pos) const override;

private:
    std::function<RegionLayer()> layer_;
};

} // namespace mapedit
