#pragma once
// The number field under a palette: a set, a picture or an object found by
// its number, as the status bar and the Cell Inspector name it. Enter
// chooses it as a click on it would; a number the palette does not hold
// beeps and stays in the field.

#include <QLineEdit>

#include <functional>

namespace mapedit {

class PaletteFinder : public QLineEdit {
    Q_OBJECT
public:
    // `choose` chooses the numbered entry; false when there is none.
    PaletteFinder(const QString& placeholder, std::function<bool(int)> choose, QWidget* parent = nullptr);

    // What Enter does with the field's text.
    bool find();

private:
    std::function<bool(int)> choose_;
};

} // namespace mapedit
