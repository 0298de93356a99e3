#pragma once
// "Keys and Mouse": one table of what every mode, draw target, button,
// modifier and key does, grouped by where it applies. A plain window beside
// the map, not modal, so it can stay open while one tries things out.

#include <QDialog>
#include <QString>

#include <vector>

class QTableWidget;

namespace mapedit {

struct KeyHelpRow {
    QString where; // a group: "Erase (every draw target)", "Keys", …
    QString keys;  // the keys, buttons and modifiers
    QString does;  // what happens
};

class KeysHelpWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kTitle = QT_TRANSLATE_NOOP("mapedit::KeysHelpWindow", "Keys and Mouse");

    KeysHelpWindow(const std::vector<KeyHelpRow>& rows, QWidget* parent = nullptr);
    QTableWidget* table() const { return table_; }

private:
    QTableWidget* table_;
};

} // namespace mapedit
