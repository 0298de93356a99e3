#pragma once
// "ScrollMap": the number of columns and rows to shift the whole map by.
// There is no cancel; closing the window returns whatever the fields hold.

#include <QDialog>
#include <string>

class QLineEdit;

namespace mapedit {

class ScrollMapDialog : public QDialog {
    Q_OBJECT
public:
    explicit ScrollMapDialog(QWidget* parent = nullptr);

    void ask(std::string& dx, std::string& dy);
    void prepare();
    QLineEdit* xEdit() const { return edX_; }
    QLineEdit* yEdit() const { return edY_; }

private:
    QLineEdit* edX_;
    QLineEdit* edY_;
};

} // namespace mapedit
