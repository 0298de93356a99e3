#pragma once
// A spin edit as the object editor uses it: free text whose value is the
// number it shows (0 when it is not a number). The arrows step within an
// optional range; typed values are used as typed, out of range or not.

#include <QAbstractSpinBox>
#include <optional>
#include <utility>

namespace mapedit {

class SpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget* parent = nullptr);

    int value() const;
    void setValue(int value);
    void setText(const QString& text);
    // The arrows stay within [low, high].
    void setStepRange(int low, int high) { range_ = {low, high}; }

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

private:
    std::optional<std::pair<int, int>> range_;
};

} // namespace mapedit
